// The file list over the real disk, where Windows names one file in two ways of its own.
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "hrefwise/setup/file_list.h"
#include "hrefwise/setup/recording_add_observer.h"
#include "shared/fs/long_path_win32.h"
#include "shared/fs/temp_tree.h"
#include "shared/text/wide_text.h"

namespace hrefwise::setup {
namespace {

// The short (8.3) form of an existing path; empty where the volume keeps none.
std::string ShortPathOf(const std::string& path) {
  const std::wstring wide = shared::fs::WidePath(path);
  wchar_t found[1024] = {};
  const DWORD length = GetShortPathNameW(wide.c_str(), found, 1024);
  if (length == 0 || length >= 1024) {
    return {};
  }
  return shared::text::NarrowName(std::u16string(found, found + length));
}

// A page picked by its short name and then found again in its folder by its long one is
// the same file: listed once, the second told as left out, as a link beside its file is.
TEST(AddWithShortNames, APageByItsShortNameAndByItsLongNameIsListedOnce) {
  shared::fs::TempTree tree;
  ASSERT_TRUE(tree.Write("long folder name/a very long page name.htm", "p"));
  const std::string longPath = tree.Path("long folder name/a very long page name.htm");
  const std::string shortPath = ShortPathOf(longPath);
  if (shortPath.empty() || shortPath == longPath) {
    GTEST_SKIP() << "no short names on this volume";
  }
  shared::fs::FileSystem& fs = shared::fs::RealFileSystem();
  RecordingObserver observer;
  FileList list;
  AddSelectedFiles(list, fs, FileSelection{shortPath, {}}, shared::text::PathStyle::Windows,
                   observer);
  AddFolder(list, fs, true, tree.Path("long folder name"), shared::text::PathStyle::Windows,
            observer);
  EXPECT_EQ(list.Entries(), std::vector<std::string>{shortPath});
  EXPECT_EQ(observer.sameFiles, (std::vector<std::pair<std::string, std::size_t>>{{longPath, 0}}));
}

}  // namespace
}  // namespace hrefwise::setup
