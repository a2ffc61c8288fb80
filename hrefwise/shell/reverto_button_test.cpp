// The Reverto button with both programs of this build: the frame runs from the build's
// Hrefwise folder and starts the real Reverto beside it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "hrefwise/resources/dialogs/frame_dialog.h"
#include "hrefwise/shell/reverto_marker.h"
#include "hrefwise/shell/wizard_test_support.h"
#include "platform/prompts.h"
#include "platform/testing/test_harness.h"
#include "platform/ui.h"
#include "platform/window_marker.h"

namespace hrefwise::shell {
namespace {

using platform::testing::Click;
using platform::testing::ScriptedPrompts;
using resources::kFrameRevertoButton;
using testing::TempFolder;

const std::filesystem::path kRevertoProgram =
    std::filesystem::path(REVERTO_PROGRAM_DIR) / "reverto";

// Every prompt is scripted, but programs are really started.
class RealStartPrompts final : public platform::Prompts {
 public:
  RealStartPrompts() : real_(platform::CurrentPrompts()) { platform::InstallPrompts(this); }
  ~RealStartPrompts() override { platform::InstallPrompts(&scripted_); }
  RealStartPrompts(const RealStartPrompts&) = delete;
  RealStartPrompts& operator=(const RealStartPrompts&) = delete;

  platform::Answer MessageBox(platform::Dialog* owner,
                              const platform::MessageBoxRequest& request) override {
    return scripted_.MessageBox(owner, request);
  }
  std::optional<platform::FileSelection> OpenFile(
      platform::Dialog* owner, const platform::OpenFileRequest& request) override {
    return scripted_.OpenFile(owner, request);
  }
  std::optional<std::string> BrowseForFolder(platform::Dialog* owner, std::string_view title,
                                             std::string_view startFolder) override {
    return scripted_.BrowseForFolder(owner, title, startFolder);
  }
  bool ShellOpen(platform::Dialog* owner, std::string_view target) override {
    return scripted_.ShellOpen(owner, target);
  }
  bool StartProgram(std::string_view path) override {
    starts.emplace_back(path);
    return real_.StartProgram(path);
  }
  void ShowHelp(std::string_view address) override { scripted_.ShowHelp(address); }

  std::vector<std::string> starts;

 private:
  platform::Prompts& real_;  // the backend's own, taken before the scripted one is put in
  ScriptedPrompts scripted_;
};

class RevertoButtonTest : public ::testing::Test {
 protected:
  RevertoButtonTest() : settings_("reverto_button_settings"), runtime_("reverto_button_runtime") {
    testing::UseSettingsFolder(settings_.Path().string());
    // A runtime folder of its own: the windows announced here are the ones this test
    // started, whatever else runs on the machine.
    if (const char* previous = std::getenv("XDG_RUNTIME_DIR")) {
      previousRuntime_ = previous;
    }
    chmod(runtime_.Path().c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime_.Path().c_str(), 1);
    platform::testing::EnsureApplication();
  }

  ~RevertoButtonTest() override {
    for (const pid_t pid : RunningRevertos()) {
      kill(pid, SIGTERM);
    }
    WaitFor([this] { return RunningRevertos().empty(); });
    for (const pid_t pid : RunningRevertos()) {
      kill(pid, SIGKILL);
    }
    if (previousRuntime_) {
      setenv("XDG_RUNTIME_DIR", previousRuntime_->c_str(), 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
  }

  // The Reverto processes that this test started: the build's program, running with the
  // test's runtime folder.
  std::vector<pid_t> RunningRevertos() const {
    std::vector<pid_t> found;
    std::error_code error;
    const std::filesystem::path program = std::filesystem::canonical(kRevertoProgram, error);
    const std::string mark = "XDG_RUNTIME_DIR=" + runtime_.Path().string();
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
      const std::string name = entry.path().filename().string();
      if (name.find_first_not_of("0123456789") != std::string::npos ||
          std::filesystem::read_symlink(entry.path() / "exe", error) != program) {
        continue;
      }
      std::ifstream environ(entry.path() / "environ", std::ios::binary);
      const std::string variables{std::istreambuf_iterator<char>(environ), {}};
      if (variables.find(mark + '\0') != std::string::npos) {
        found.push_back(std::stoi(name));
      }
    }
    return found;
  }

  // Polls `condition` for up to ten seconds, keeping this program's windows alive.
  static bool WaitFor(const std::function<bool()>& condition) {
    for (int i = 0; i < 1000; ++i) {
      if (condition()) {
        return true;
      }
      platform::PumpMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
  }

  TempFolder settings_;
  TempFolder runtime_;
  std::optional<std::string> previousRuntime_;
  RealStartPrompts prompts_;
};

TEST_F(RevertoButtonTest, StartsRevertoWhenNoneRunsAndBringsTheRunningOneForward) {
  ASSERT_TRUE(std::filesystem::exists(kRevertoProgram));
  testing::RunWizardWith(HREFWISE_PROGRAM_DIR, [&](platform::Dialog& frame) -> bool {
    EXPECT_TRUE(frame.IsControlEnabled(kFrameRevertoButton));
    EXPECT_TRUE(RunningRevertos().empty());

    Click(frame, kFrameRevertoButton);
    EXPECT_EQ(prompts_.starts,
              std::vector<std::string>{std::string(HREFWISE_PROGRAM_DIR) + "/../Reverto/reverto"});
    // The started Reverto's window answers with the marker that Hrefwise looks for.
    EXPECT_TRUE(WaitFor([&] {
      return platform::KnockWindow(kRevertoTitle, kRevertoMarker) ==
             platform::KnockResult::BroughtToFront;
    }));
    EXPECT_EQ(RunningRevertos().size(), 1u);

    Click(frame, kFrameRevertoButton);  // brought forward: nothing more is started
    EXPECT_EQ(prompts_.starts.size(), 1u);

    // With a second copy running, the button still starts none.
    platform::StartProgram(kRevertoProgram.string());
    EXPECT_TRUE(WaitFor([&] { return RunningRevertos().size() == 2; }));
    Click(frame, kFrameRevertoButton);
    EXPECT_EQ(prompts_.starts.size(), 2u);  // the copy this test started itself
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(RunningRevertos().size(), 2u);
    return false;
  });
}

}  // namespace
}  // namespace hrefwise::shell
