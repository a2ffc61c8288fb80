// What an installer leaves in a Windows user account, read through the system's own
// calls: known folders, Start-menu shortcuts, registry values, a program's manifest.
#pragma once

#include <shlobj.h>
#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace install_test {

// The folder the system names `id` for the current user (empty when it names none).
std::filesystem::path KnownFolder(REFKNOWNFOLDERID id);

// The program a shortcut (.lnk) starts, or nullopt when it cannot be read.
std::optional<std::filesystem::path> ShortcutTarget(const std::filesystem::path& shortcut);

// A text value of HKEY_CURRENT_USER\`key`, or nullopt when it is missing or no text.
std::optional<std::wstring> UserRegistryText(const std::wstring& key, const std::wstring& name);
bool UserRegistryKeyExists(const std::wstring& key);

// The application manifest a program carries (resource 1 of type RT_MANIFEST), empty
// when it has none.
std::string ProgramManifest(const std::filesystem::path& program);

// Every file below `root`, as paths relative to it ("Hrefwise\Hrefwise.exe"), sorted.
std::vector<std::wstring> FilesBelow(const std::filesystem::path& root);

}  // namespace install_test
