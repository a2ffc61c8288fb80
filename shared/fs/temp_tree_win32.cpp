#include <windows.h>

#include <algorithm>
#include <optional>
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

// Wine's own calls between its two kinds of names, which Windows has not: a test under
// Wine reaches the Unix side through them for what Wine cannot do itself.
struct WineNames {
  using UnixNameCall = char* (*)(const wchar_t*);
  using DosNameCall = wchar_t* (*)(const char*);
  UnixNameCall unixName = nullptr;
  DosNameCall dosName = nullptr;

  static std::optional<WineNames> Find() {
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    if (kernel == nullptr) {
      return std::nullopt;
    }
    WineNames calls;
    calls.unixName = reinterpret_cast<UnixNameCall>(
        reinterpret_cast<void*>(GetProcAddress(kernel, "wine_get_unix_file_name")));
    calls.dosName = reinterpret_cast<DosNameCall>(
        reinterpret_cast<void*>(GetProcAddress(kernel, "wine_get_dos_file_name")));
    if (calls.unixName == nullptr || calls.dosName == nullptr) {
      return std::nullopt;
    }
    return calls;
  }

  // The Unix path of a Windows path; empty where there is none.
  std::string UnixPath(const std::string& path) const {
    const std::wstring wide = WidePath(path);
    char* name = unixName(wide.c_str());
    std::string result = name != nullptr ? name : "";
    HeapFree(GetProcessHeap(), 0, name);
    return result;
  }

  // Starts the Unix program at `program` with `arguments` (none holding a '"'). Wine
  // starts it like any program but does not wait for it: the caller waits for its effect.
  bool Start(const char* program, const std::vector<std::string>& arguments) const {
    wchar_t* dos = dosName(program);
    if (dos == nullptr) {
      return false;
    }
    const std::wstring path = dos;
    HeapFree(GetProcessHeap(), 0, dos);
    std::string command = program;
    for (const std::string& argument : arguments) {
      if (argument.empty() || argument.find('"') != std::string::npos) {
        return false;
      }
      command += " \"" + argument + "\"";
    }
    std::u16string wide = shared::text::WidenName(command);
    wide.push_back(u'\0');
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (CreateProcessW(path.c_str(), reinterpret_cast<wchar_t*>(wide.data()), nullptr, nullptr,
                       FALSE, 0, nullptr, nullptr, &startup, &started) == 0) {
      return false;
    }
    for (HANDLE handle : {started.hProcess, started.hThread}) {
      if (handle != nullptr) {
        CloseHandle(handle);
      }
    }
    return true;
  }
};

// Whether `wide` exists (or, with `gone`, no longer does) within a few seconds.
bool AwaitPath(const std::wstring& wide, bool gone) {
  for (int waited = 0; waited < 500; ++waited) {
    if ((GetFileAttributesW(wide.c_str()) == INVALID_FILE_ATTRIBUTES) == gone) {
      return true;
    }
    Sleep(10);
  }
  return false;
}

// Under Wine, a symbolic link made by `ln -s` on the Unix side of the drive (Wine takes
// CreateSymbolicLinkW and makes nothing): Wine shows such a link to the program as
// Windows shows one, a link to a file as the file it leads to, a link to a folder as a
// reparse point, which is what a test of links needs. A link that leads nowhere Wine
// never shows, and it is reported as not made. False outside Wine.
bool MakeUnixLink(const std::string& link, const std::string& target) {
  const std::optional<WineNames> wine = WineNames::Find();
  if (!wine) {
    return false;
  }
  const std::string native = Native(target);
  const bool absolute = native.size() > 1 && (native[1] == ':' || native.rfind("\\\\", 0) == 0);
  std::string unixTarget = absolute ? wine->UnixPath(native) : native;
  std::replace(unixTarget.begin(), unixTarget.end(), '\\', '/');
  return wine->Start("/bin/ln", {"-s", "--", unixTarget, wine->UnixPath(link)}) &&
         AwaitPath(Prefixed(link), false);
}

// Under Wine, what RemoveTree left of the tree at `root` (the links of the Unix side: Wine
// deletes the file a link leads to in its place, and cannot see a link that leads
// nowhere), removed on the Unix side.
void RemoveUnixTree(const std::string& root) {
  const std::optional<WineNames> wine = WineNames::Find();
  if (wine && wine->Start("/bin/rm", {"-rf", "--", wine->UnixPath(root)})) {
    AwaitPath(Prefixed(root), true);
  }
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
  if (!root_.empty() && !RemoveTree(root_)) {
    RemoveUnixTree(root_);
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
  // Wine accepts the call and makes nothing: the link is checked, and made there on the
  // Unix side instead.
  if (CreateSymbolicLinkW(link.c_str(), to.c_str(), flags) != 0 &&
      GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES) {
    return true;
  }
  return MakeUnixLink(Path(relative), target);
}

bool TempTree::WriteNamesake(const std::string& relative, const std::string& bytes) const {
  const std::optional<WineNames> wine = WineNames::Find();
  const std::size_t slash = relative.rfind('/');
  const std::string folder = slash == std::string::npos ? root_ : Path(relative.substr(0, slash));
  const std::string staged =
      (slash == std::string::npos ? "" : relative.substr(0, slash + 1)) + ".namesake.tmp";
  if (!wine || !Write(staged, bytes)) {
    return false;
  }
  // Written under a name of its own, then renamed to the namesake where Wine does not look.
  const std::string name = relative.substr(slash == std::string::npos ? 0 : slash + 1);
  return wine->Start("/bin/mv", {"-f", "--", wine->UnixPath(Path(staged)),
                                 wine->UnixPath(folder) + "/" + name}) &&
         AwaitPath(Prefixed(Path(staged)), true);
}

std::optional<std::uint32_t> TempTree::WineUnixMode(const std::string& path) {
  const std::optional<WineNames> wine = WineNames::Find();
  if (!wine) {
    return std::nullopt;
  }
  // `stat` writes the bits (in octal) to a file beside the one asked about, which is read
  // once it has its name. (Paths with spaces are not asked about: the tests' have none.)
  const std::string told = path + ".mode";
  const std::string unixPath = wine->UnixPath(path);
  const std::string unixTold = wine->UnixPath(told);
  if (unixPath.empty() || unixTold.empty() ||
      !wine->Start("/bin/sh",
                   {"-c", "stat -c %a -- $0 > $1.part && mv -- $1.part $1", unixPath, unixTold}) ||
      !AwaitPath(Prefixed(told), false)) {
    return std::nullopt;
  }
  std::string text;
  const ReadStatus status = RealFileSystem().ReadFile(told, text, 64);
  RealFileSystem().Delete(told);
  if (status != ReadStatus::Ok || text.empty()) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(std::stoul(text, nullptr, 8));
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
