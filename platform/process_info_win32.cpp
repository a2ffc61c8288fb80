#include <windows.h>

#include <sddl.h>

#include <string>

#include "platform/process_info.h"
#include "shared/text/wide_text.h"

namespace platform {
namespace {

std::string Narrow(std::wstring_view wide) {
  return shared::text::NarrowName(std::u16string(wide.begin(), wide.end()));
}

}  // namespace

std::string ProgramFilePath() {
  // Paths may pass MAX_PATH: grow the buffer until the name fits.
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) {
      return {};
    }
    if (length < buffer.size()) {
      buffer.resize(length);
      return Narrow(buffer);
    }
    if (buffer.size() >= 32768) {
      return {};
    }
    buffer.resize(buffer.size() * 2);
  }
}

std::string CurrentUserTag() {
  // The user's security identifier ("S-1-5-21-..."): unique, and letters, digits and '-'.
  HANDLE token = nullptr;
  if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token) == 0) {
    return "user";
  }
  std::string tag = "user";
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::string bytes(size, '\0');
  if (size > 0 && GetTokenInformation(token, TokenUser, bytes.data(), size, &size) != 0) {
    const auto* user = reinterpret_cast<const TOKEN_USER*>(bytes.data());
    wchar_t* text = nullptr;
    if (ConvertSidToStringSidW(user->User.Sid, &text) != 0) {
      tag = Narrow(text);
      LocalFree(text);
    }
  }
  CloseHandle(token);
  return tag;
}

std::optional<std::string> TakeEnvironmentVariable(const std::string& name) {
  // The system's block, which programs started from here inherit; the C library's
  // copy is read once at start and left alone.
  const std::u16string units = shared::text::WidenName(name);
  const std::wstring wideName(units.begin(), units.end());
  const DWORD size = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
  if (size == 0) {
    return std::nullopt;
  }
  std::wstring value(size, L'\0');
  const DWORD length = GetEnvironmentVariableW(wideName.c_str(), value.data(), size);
  if (length >= size) {
    return std::nullopt;
  }
  value.resize(length);
  SetEnvironmentVariableW(wideName.c_str(), nullptr);
  return Narrow(value);
}

}  // namespace platform
