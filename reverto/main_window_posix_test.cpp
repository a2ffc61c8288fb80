// The main window's tests that need a POSIX system: $HOME as the browser's first folder,
// and a second process (posix_spawn) that knocks on the window's marker.
#include "reverto/main_window.h"

#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

#include "platform/ui.h"
#include "platform/window_marker.h"
#include "reverto/main_window_test_fixture.h"
#include "reverto/resources/main_dialog.h"
#include "reverto/reverto_marker.h"

extern char** environ;

namespace reverto {
namespace {

using namespace reverto::resources;
using platform::testing::Click;
using platform::testing::IsWaitCursorShown;
using platform::testing::ScriptedPrompts;
using platform::testing::TypeText;
using shared::fs::RealFileSystem;
using shared::fs::TempTree;
using testing::MainWindowTest;

TEST_F(MainWindowTest, BrowseOpensAtTheNearestExistingFolderOfTheFieldElseAtHome) {
  const std::string home = tree_->Path("home");
  ASSERT_TRUE(tree_->Write("home/.profile", ""));
  setenv("HOME", home.c_str(), 1);
  RunWindow(RealFileSystem(), [&](platform::Dialog& window) {
    Click(window, kBrowseButton);  // an empty field
    TypeText(window, kFolderEdit, site_);
    Click(window, kBrowseButton);
    TypeText(window, kFolderEdit, site_ + "/sub/mistyped/deeper");
    Click(window, kBrowseButton);
    TypeText(window, kFolderEdit, site_ + "/page.htm");
    Click(window, kBrowseButton);
  });
  ASSERT_EQ(prompts_.folderDialogs.size(), 4u);
  EXPECT_EQ(prompts_.folderDialogs[0].startFolder, home);
  EXPECT_EQ(prompts_.folderDialogs[1].startFolder, site_);
  EXPECT_EQ(prompts_.folderDialogs[2].startFolder, site_ + "/sub");
  EXPECT_EQ(prompts_.folderDialogs[3].startFolder, site_);
}

// ---- the marker that Hrefwise's Reverto button knocks on

constexpr const char* kKnockResults = "REVERTO_KNOCK_RESULTS";

// Runs in a process of its own, as Hrefwise would: knocks with a foreign title, a foreign
// marker and Reverto's marker, and writes down the answers.
TEST(RevertoKnockerProcess, DISABLED_Knock) {
  const char* results = std::getenv(kKnockResults);
  if (results == nullptr) {
    GTEST_SKIP() << "runs only as the knocking process";
  }
  platform::testing::EnsureApplication();
  std::ofstream out(results);
  for (const auto& [title, marker] : std::array<std::pair<std::string_view, std::uint32_t>, 3>{
           {{"Reverto 2", kRevertoMarker},
            {kRevertoTitle, kRevertoMarker ^ 1u},
            {kRevertoTitle, kRevertoMarker}}}) {
    out << static_cast<int>(platform::KnockWindow(title, marker)) << ' ';
  }
}

TEST_F(MainWindowTest, TheWindowAnswersAKnockWithItsMarker) {
  const std::string results = tree_->Path("knocks");
  std::string answers;
  RunWindow(RealFileSystem(), [&](platform::Dialog&) {
    setenv(kKnockResults, results.c_str(), 1);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=RevertoKnockerProcess.DISABLED_Knock";
    std::string disabled = "--gtest_also_run_disabled_tests";
    std::array<char*, 4> argv = {self.data(), filter.data(), disabled.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), environ), 0);
    unsetenv(kKnockResults);
    // The window answers from this thread's messages while the other process knocks.
    int status = 0;
    for (int i = 0; i < 3000 && waitpid(pid, &status, WNOHANG) == 0; ++i) {
      platform::PumpMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::ifstream file(results);
    std::getline(file, answers);
  });
  std::ostringstream expected;
  expected << static_cast<int>(platform::KnockResult::NoWindow) << ' '
           << static_cast<int>(platform::KnockResult::OtherMarker) << ' '
           << static_cast<int>(platform::KnockResult::BroughtToFront) << ' ';
  EXPECT_EQ(answers, expected.str());
}

}  // namespace
}  // namespace reverto
