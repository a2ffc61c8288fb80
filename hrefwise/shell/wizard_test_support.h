// For window tests: runs the real wizard offscreen with a test body inside its modal
// loop, in a settings folder and a program folder of the test's own.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "hrefwise/scan/run_model.h"
#include "hrefwise/shell/wizard_frame.h"
#include "platform/dialog.h"
#include "platform/testing/test_environment.h"
#include "platform/testing/test_harness.h"

namespace hrefwise::shell::testing {

// A fresh folder under the system's temporary folder, removed again at the end.
// The folder is named after the test program that made it first: the child of a death
// test, which starts the program again and never returns from it (the program's end
// unwinds nothing), uses its parent's folders, which the parent removes.
class TempFolder {
 public:
  explicit TempFolder(const std::string& name)
      : path_(std::filesystem::temp_directory_path() / ("hrefwise_" + name + "_" + ProgramId())) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  const std::filesystem::path& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

  void WriteFile(const std::string& relative, const std::string& text) const {
    const std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

 private:
  // The process id of the first test program of this run, kept in the environment that
  // a death test's child inherits.
  static std::string ProgramId() {
    static const std::string id = [] {
      constexpr const char* kVariable = "HREFWISE_TEST_FOLDER_ID";
      if (const char* inherited = std::getenv(kVariable)) {
        return std::string(inherited);
      }
      const std::string own = std::to_string(platform::testing::CurrentProcessId());
      platform::testing::SetEnvironmentValue(kVariable, own);
      return own;
    }();
    return id;
  }

  std::filesystem::path path_;
};

// The lines of list box `id` of `page`, top to bottom.
inline std::vector<std::string> ListLines(platform::Dialog& page, int id) {
  std::vector<std::string> lines;
  for (int i = 0; i < page.ListCount(id); ++i) {
    lines.push_back(page.ListText(id, i));
  }
  return lines;
}

// The settings of `folder` for the rest of the test: its "Hrefwise/settings.ini" (on
// Windows a registry key of the test's own for it), never the user's.
using platform::testing::UseSettingsFolder;

// Runs the wizard from `programDirectory`; `body` runs once the frame is shown and its
// loop runs. When `body` returns false the frame is ended for it; a body that ended the
// program itself (Exit, close box) returns true.
inline void RunWizardWith(const std::string& programDirectory,
                          std::function<bool(platform::Dialog& frame)> body) {
  platform::testing::EnsureApplication();
  platform::testing::WhenModalShown([body](platform::Dialog& frame) {
    if (!body(frame)) {
      frame.End(0);
    }
  });
  RunWizard(programDirectory);
}

}  // namespace hrefwise::shell::testing
