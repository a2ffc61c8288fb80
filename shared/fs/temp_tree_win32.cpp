#include <windows.h>

#include <algorithm>
#include <vector>

#include "shared/fs/file_system.h"
#include "shared/fs/long_path_win32.h"
#include "shared/fs/temp_tree.h"
#include "shared/text/wide_text.h"

namespace shared::fs {

namespace {

// '/' in a test's relative path stands for the native separator.
std::string Native(std::string path) {
  for (char& c : path) {
    if (c == '/') {
      c = '\\';
    }
  }
  return path;
}

bool IsLinkOrFile(DWORD attributes) {
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
         (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// Removes what `wide` names: a file or link at once, a folder after its contents. An
// explicit stack of folders, so that trees thousands of levels deep do not exhaust the
// call stack.
bool RemoveWide(const std::wstring& top) {
  const DWORD topAttributes = GetFileAttributesW(top.c_str());
  if (topAttributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
  }
  SetFileAttributesW(top.c_str(), topAttributes & ~FILE_ATTRIBUTE_READONLY);
  if (IsLinkOrFile(topAttributes)) {
    return (topAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? RemoveDirectoryW(top.c_str()) != 0
                                                           : DeleteFileW(top.c_str()) != 0;
  }
  bool ok = true;
  std::vector<std::pair<std::wstring, bool>> stack{{top, false}};  // folder, emptied
  while (!stack.empty()) {
    auto [folder, emptied] = stack.back();
    if (emptied) {
      stack.pop_back();
      ok = RemoveDirectoryW(folder.c_str()) != 0 && ok;
      continue;
    }
    stack.back().second = true;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
      continue;
    }
    do {
      const std::wstring name = found.cFileName;
      if (name == L"." || name == L"..") {
        continue;
      }
      const std::wstring path = folder + L"\\" + name;
      SetFileAttributesW(path.c_str(), found.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY);
      if (!IsLinkOrFile(found.dwFileAttributes)) {
        stack.push_back({path, false});
      } else if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        ok = RemoveDirectoryW(path.c_str()) != 0 && ok;  // a link to a folder: not entered
      } else {
        ok = DeleteFileW(path.c_str()) != 0 && ok;
      }
    } while (FindNextFileW(search, &found) != 0);
    FindClose(search);
  }
  return ok;
}

// The full form of a folder path, so that WidePath can lengthen it however deep a test
// goes.
std::wstring Prefixed(const std::string& path) {
  const std::wstring wide = WidePath(path);
  return wide.rfind(L"\\\\?\\", 0) == 0 ? wide : L"\\\\?\\" + wide;
}

}  // namespace

bool RemoveTree(const std::string& path) {
  return RemoveWide(Prefixed(Native(path)));
}

TempTree::TempTree() {
  wchar_t base[MAX_PATH + 1] = {};
  const DWORD length = GetTempPathW(MAX_PATH + 1, base);
  if (length == 0 || length > MAX_PATH) {
    return;
  }
  // The long form of the temporary folder, so that the root reads as the folder's names
  // do when listed (no 8.3 short names).
  wchar_t full[32768] = {};
  const DWORD fullLength = GetLongPathNameW(base, full, 32768);
  std::wstring folder = fullLength > 0 && fullLength < 32768 ? full : base;
  if (!folder.empty() && folder.back() == L'\\') {
    folder.pop_back();
  }
  static unsigned serial = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::wstring candidate = folder + L"\\hrefwise-test-" +
                                   std::to_wstring(GetCurrentProcessId()) + L"-" +
                                   std::to_wstring(++serial);
    if (CreateDirectoryW(candidate.c_str(), nullptr) != 0) {
      root_ = shared::text::NarrowName(std::u16string(candidate.begin(), candidate.end()));
      return;
    }
  }
}

TempTree::~TempTree() {
  if (!root_.empty()) {
    RemoveTree(root_);
  }
}

std::string TempTree::Path(const std::string& relative) const {
  return root_ + "\\" + Native(relative);
}

std::string TempTree::Relative(const std::string& path) const {
  std::string relative = path.substr(std::min(path.size(), root_.size() + 1));
  std::replace(relative.begin(), relative.end(), '\\', '/');
  return relative;
}

bool TempTree::MakeFolder(const std::string& relative) const {
  std::size_t pos = 0;
  while (pos != std::string::npos) {
    pos = relative.find('/', pos + 1);
    const std::wstring part = Prefixed(Path(relative.substr(0, pos)));
    if (CreateDirectoryW(part.c_str(), nullptr) == 0 && GetLastError() != ERROR_ALREADY_EXISTS) {
      return false;
    }
  }
  return true;
}

bool TempTree::Link(const std::string& relative, const std::string& target) const {
  const std::wstring link = Prefixed(Path(relative));
  const std::wstring to = WidePath(Native(target));
  const DWORD targetAttributes = GetFileAttributesW(to.c_str());
  DWORD flags = SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE;
  if (targetAttributes != INVALID_FILE_ATTRIBUTES &&
      (targetAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    flags |= SYMBOLIC_LINK_FLAG_DIRECTORY;
  }
  return CreateSymbolicLinkW(link.c_str(), to.c_str(), flags) != 0;
}

bool TempTree::Exists(const std::string& relative) const {
  return GetFileAttributesW(Prefixed(Path(relative)).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::optional<std::string> TempTree::MakeChain(const std::string& relative, int depth,
                                               const std::string& name) const {
  std::wstring folder = Prefixed(Path(relative));
  while (!folder.empty() && folder.back() == L'\\') {
    folder.pop_back();  // the literal form takes no doubled separator
  }
  const std::wstring wideName = WidePath(name);
  std::string deepest = relative;
  for (int level = 0; level < depth; ++level) {
    folder += L"\\" + wideName;
    if (CreateDirectoryW(folder.c_str(), nullptr) == 0) {
      return std::nullopt;
    }
    deepest += deepest.empty() ? name : "/" + name;
  }
  return deepest;
}

}  // namespace shared::fs
