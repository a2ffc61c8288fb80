// The fixture of the main window's tests: a site of backups made fresh for each test, the
// window run as the program runs it, and the wait cursor noted at each message box.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "reverto/window_test_support.h"
#include "shared/fs/file_system.h"
#include "shared/fs/temp_tree.h"

namespace reverto::testing {

using platform::testing::IsWaitCursorShown;
using platform::testing::ScriptedPrompts;
using shared::fs::TempTree;

// Passes every call on and notes whether the wait cursor showed while the walk listed
// folders.
class CursorWatchingFileSystem final : public shared::fs::FileSystem {
 public:
  explicit CursorWatchingFileSystem(shared::fs::FileSystem& wrapped) : wrapped_(wrapped) {}

  std::optional<std::vector<shared::fs::FolderEntry>> ListFolder(
      const std::string& folder) override {
    ++listings;
    waitCursorEveryTime = waitCursorEveryTime && IsWaitCursorShown();
    return wrapped_.ListFolder(folder);
  }
  std::optional<shared::fs::FileInfo> Examine(const std::string& path) override {
    return wrapped_.Examine(path);
  }
  shared::fs::ReadStatus ReadFile(const std::string& path, std::string& bytes,
                                  std::uint64_t maxSize) override {
    return wrapped_.ReadFile(path, bytes, maxSize);
  }
  bool WriteNewFile(const std::string& path, std::string_view bytes, std::uint32_t mode) override {
    return wrapped_.WriteNewFile(path, bytes, mode);
  }
  bool Rename(const std::string& from, const std::string& to) override {
    return wrapped_.Rename(from, to);
  }
  bool Delete(const std::string& path) override { return wrapped_.Delete(path); }

  int listings = 0;
  bool waitCursorEveryTime = true;

 private:
  shared::fs::FileSystem& wrapped_;
};

class MainWindowTest : public WindowTest {
 protected:
  MainWindowTest() {
    FreshSite();
    prompts_.onMessageBox = [this](const ScriptedPrompts::MessageBoxCall&) {
      waitCursorAtBox_.push_back(IsWaitCursorShown());
    };
  }

  // Puts the files of kSite into a new folder, site_.
  void FreshSite() {
    tree_ = std::make_unique<TempTree>();
    site_ = tree_->Path("site");
    for (const auto& [name, bytes] : kSite) {
      EXPECT_TRUE(tree_->Write("site/" + name, bytes));
    }
  }

  // A path below the site ("/sub/a.htm"), in the system's form.
  std::string Below(std::string relative) const {
    std::replace(relative.begin(), relative.end(), '/', shared::fs::kNativeSeparators[0]);
    return site_ + relative;
  }

  // Every file below the site, relative path to contents ('/' between the names).
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(site_)) {
      if (entry.is_regular_file()) {
        std::ifstream file(entry.path(), std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        files[std::filesystem::relative(entry.path(), site_).generic_string()] = text.str();
      }
    }
    return files;
  }

  const std::map<std::string, std::string> kSite = {
      {"page.htm", "repaired page"},    {"page.htm.bak", "old page"},
      {"style.css.BAK", "old style"},   {"sub/deep.htm", "repaired deep"},
      {"sub/deep.htm.bak", "old deep"},
  };
  std::unique_ptr<TempTree> tree_;
  std::string site_;
  std::vector<bool> waitCursorAtBox_;
};

}  // namespace reverto::testing
