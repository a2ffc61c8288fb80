/*
 * Turns byte paths into the wide form that Windows file calls accept, and the last system error
 * into text. A path is widened, given '\' separators and, once it reaches kShortLimit, made full
 * and prefixed. When the full path cannot be had, the unprefixed one is returned, so the file call
 * that follows reports the failure.
 */
#include "shared/fs/long_path_win32.h"

#include <windows.h>

#include "shared/text/wide_text.h"

namespace shared::fs {
namespace {

// Below MAX_PATH with room for the 8.3 name that CreateDirectoryW insists on leaving.
constexpr std::size_t kShortLimit = MAX_PATH - 12;

std::wstring Widened(const std::string& path) {
  const std::u16string units = shared::text::WidenName(path);
  return std::wstring(units.begin(), units.end());
}

bool IsPrefixed(const std::wstring& path) {
  return path.rfind(L"\\\\?\\", 0) == 0;
}

}  // namespace

std::wstring WidePath(const std::string& path) {
  std::wstring wide = Widened(path);
  // Must come before the separators are changed, since the system does not parse a prefixed path.
  if (IsPrefixed(wide)) {
    return wide;  // already the system's literal form: kept exactly
  }
  for (wchar_t& c : wide) {
    if (c == L'/') {
      c = L'\\';
    }
  }
  if (wide.size() < kShortLimit) {
    // Short paths may stay relative; 248 characters (260 - 12) is the first length that goes on.
    return wide;
  }
  // The full path, with "." and ".." resolved, as the short form would have named it.
  const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (needed == 0) {
    return wide;
  }
  // `needed` counts the terminating zero; the second call's `length` does not.
  std::wstring full(needed, L'\0');
  const DWORD length = GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) {
    return wide;
  }
  full.resize(length);
  if (full.rfind(L"\\\\", 0) == 0) {
    // A share such as \\server\share\a becomes \\?\UNC\server\share\a: its two leading backslashes
    // are dropped.
    return L"\\\\?\\UNC\\" + full.substr(2);
  }
  return L"\\\\?\\" + full;
}

std::string LastErrorText() {
  // Read first, because later calls may overwrite the thread's error code.
  const DWORD code = GetLastError();
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
      reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::u16string units;
  for (DWORD i = 0; i < length; ++i) {
    units += static_cast<char16_t>(text[i]);
  }
  if (text != nullptr) {
    LocalFree(text);
  }
  std::string message = shared::text::NarrowName(units);
  // System messages usually end in a full stop and a line break, which would spoil a message built
  // around them.
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                              message.back() == ' ' || message.back() == '.')) {
    message.pop_back();
  }
  return message.empty() ? "error " + std::to_string(code) : message;
}

}  // namespace shared::fs
