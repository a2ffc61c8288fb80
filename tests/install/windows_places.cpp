/*
 * Reads a user account's folders, shortcuts, registry values, program manifests and file lists
 * through system calls, and copies each result into a standard C++ type. The functions share no
 * state, and each gives back the memory, interfaces or handles it obtained. ShortcutTarget creates
 * a COM object, so the calling thread must have initialised COM beforehand.
 */
#include "tests/install/windows_places.h"

#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <algorithm>
#include <system_error>

namespace install_test {

namespace fs = std::filesystem;

fs::path KnownFolder(REFKNOWNFOLDERID id) {
  wchar_t* path = nullptr;
  fs::path folder;
  if (SHGetKnownFolderPath(id, 0, nullptr, &path) == S_OK) {
    folder = path;
  }
  // The buffer has to be freed whether or not the call succeeded; null is accepted.
  CoTaskMemFree(path);
  return folder;
}

std::optional<fs::path> ShortcutTarget(const fs::path& shortcut) {
  IShellLinkW* link = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(&link)))) {
    return std::nullopt;
  }
  std::optional<fs::path> target;
  IPersistFile* file = nullptr;
  if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
    wchar_t path[MAX_PATH] = {};
    // GetPath answers S_FALSE, which SUCCEEDED would accept, when the link holds no path, hence
    // the comparison with S_OK.
    if (SUCCEEDED(file->Load(shortcut.c_str(), STGM_READ)) &&
        link->GetPath(path, MAX_PATH, nullptr, SLGP_RAWPATH) == S_OK) {
      target = fs::path(path);
    }
    file->Release();
  }
  link->Release();
  return target;
}

std::optional<std::wstring> UserRegistryText(const std::wstring& key, const std::wstring& name) {
  // The first call only asks for the size, in bytes and with the terminator: "abc" gives 8, so
  // text gets 4 characters and is cut back to 3 after the second call.
  DWORD size = 0;
  if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, nullptr,
                   &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  std::wstring text(size / sizeof(wchar_t), L'\0');
  if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr,
                   text.data(), &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  text.resize(wcsnlen(text.c_str(), text.size()));
  return text;
}

bool UserRegistryKeyExists(const std::wstring& key) {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(opened);
  return true;
}

std::string ProgramManifest(const fs::path& program) {
  // Loaded as data, the program is mapped without running any of its code.
  HMODULE module = LoadLibraryExW(program.c_str(), nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (module == nullptr) {
    return {};
  }
  std::string manifest;
  if (HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
    if (HGLOBAL loaded = LoadResource(module, found)) {
      const char* bytes = static_cast<const char*>(LockResource(loaded));
      // The bytes belong to the module, so they are copied before FreeLibrary.
      manifest.assign(bytes, SizeofResource(module, found));
    }
  }
  FreeLibrary(module);
  return manifest;
}

std::vector<std::wstring> FilesBelow(const fs::path& root) {
  std::vector<std::wstring> files;
  std::error_code error;
  // An error ends the walk without throwing; a missing root gives an empty list.
  for (fs::recursive_directory_iterator it(root, error), end; !error && it != end;
       it.increment(error)) {
    if (it->is_regular_file()) {
      files.push_back(it->path().lexically_relative(root).wstring());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace install_test
