// The steps of a replacement over Win32, where they keep what Windows has and POSIX has not.
#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "shared/fs/file_system.h"
#include "shared/fs/long_path_win32.h"
#include "shared/fs/temp_tree.h"

namespace shared::fs {
namespace {

// The access list of the file at `path` in the system's text form; empty when unreadable.
std::wstring AccessListText(const std::string& path) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  PACL dacl = nullptr;
  if (GetNamedSecurityInfoW(WidePath(path).c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                            nullptr, nullptr, &dacl, nullptr, &descriptor) != ERROR_SUCCESS) {
    return {};
  }
  wchar_t* text = nullptr;
  std::wstring result;
  if (ConvertSecurityDescriptorToStringSecurityDescriptorW(
          descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr) != 0) {
    result = text;
    LocalFree(text);
  }
  LocalFree(descriptor);
  return result;
}

// The new text of a page gets the page's access list. (Under Wine, which makes Unix
// permission bits from an access list that is set, setting the one the new file has anyway
// made a page of 0644 one of 0775.)
TEST(RealReplacementWin32Test, TheNewTextHasTheOriginalsAccessList) {
  TempTree tree;
  ASSERT_TRUE(tree.Write("page.htm", "<p>old</p>"));
  FileSystem& fs = RealFileSystem();
  std::unique_ptr<LockedFile> locked;
  ASSERT_EQ(fs.LockForReplacement(tree.Path("page.htm"), locked), FileError::None);
  std::string written;
  ASSERT_EQ(fs.WriteReplacement(*locked, tree.Path("page.htm"), "<p>new</p>", written),
            FileError::None);
  const std::wstring original = AccessListText(tree.Path("page.htm"));
  EXPECT_FALSE(original.empty());
  EXPECT_EQ(AccessListText(written), original);
  // Under Wine the Unix side tells the bits themselves.
  const std::optional<std::uint32_t> mode = TempTree::WineUnixMode(tree.Path("page.htm"));
  if (mode) {
    EXPECT_EQ(TempTree::WineUnixMode(written), mode);
  }
  locked.reset();
  fs.Delete(written);
}

}  // namespace
}  // namespace shared::fs
