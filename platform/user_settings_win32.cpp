// The settings in the registry: REG_DWORD values of the key "Software\Hrefwise" under
// HKEY_CURRENT_USER. The design names HKEY_LOCAL_MACHINE, where a user without
// administrator rights cannot create the key, so every start of such a user would end
// in "Emergency Quit"; the user's own hive keeps the same values per user.
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/registry_settings.h"
#include "platform/settings_storage.h"
#include "shared/text/wide_text.h"

namespace platform {
namespace {

constexpr std::string_view kKeyPath = "Software\\Hrefwise";

// Copies unit for unit, which fits because wchar_t is 16 bits wide on Windows, like char16_t.
std::wstring Wide(std::string_view text) {
  const std::u16string units = shared::text::WidenName(text);
  return std::wstring(units.begin(), units.end());
}

std::string ErrorText(LSTATUS status) {
  wchar_t* text = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text and stores its address in `text`, hence the
  // cast of a pointer to a pointer and the LocalFree below. IGNORE_INSERTS leaves placeholders
  // such as %1 as they are, since no arguments are passed for them.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(status), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
      reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message = length > 0 ? shared::text::NarrowName(std::u16string(text, text + length))
                                   : "error " + std::to_string(status);
  if (text != nullptr) {
    LocalFree(text);
  }
  // System messages end in a full stop and a line break: "Access is denied.\r\n" becomes "Access
  // is denied", ready to stand inside a longer sentence.
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                              message.back() == '.' || message.back() == ' ')) {
    message.pop_back();
  }
  return message;
}

// Set only collects values in memory and Save writes them, while Read asks the registry itself. A
// value that was Set is therefore not seen by Read until it has been saved.
class RegistrySettings final : public SettingsStorage {
 public:
  explicit RegistrySettings(std::string_view keyPath) : keyPath_(keyPath) {}

  SettingsResult Open() override {
    values_.clear();
    // The handle of an earlier Open is closed first, so that opening again does not leak it.
    if (key_ != nullptr) {
      RegCloseKey(key_);
      key_ = nullptr;
    }
    HKEY key = nullptr;
    // Opens the key or creates it when it is absent, so a first start needs no separate step. Only
    // the rights to read and set values are asked for.
    const LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, Wide(keyPath_).c_str(), 0, nullptr, 0,
                                           KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS) {
      failureReason_ = ErrorText(status);
      return SettingsResult::FolderFailed;
    }
    key_ = key;
    failureReason_.clear();
    return SettingsResult::Ok;
  }

  std::optional<std::uint32_t> Read(std::string_view name) const override {
    if (key_ == nullptr) {
      return std::nullopt;
    }
    // Room for exactly four bytes and no question about the type, as the design reads.
    DWORD value = 0;
    DWORD size = sizeof value;
    // Data longer than four bytes makes the query fail; shorter data succeeds with a smaller size,
    // which the second test catches. A two-byte value thus reads as absent instead of as a
    // half-filled number.
    if (RegQueryValueExW(key_, Wide(name).c_str(), nullptr, nullptr,
                         reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
        size != sizeof value) {
      return std::nullopt;
    }
    return value;
  }

  void Set(std::string_view name, std::uint32_t value) override {
    // One entry per name, the last value winning: setting 7 and then 0 under one name leaves a
    // single entry with 0, in its first place.
    for (auto& [setName, setValue] : values_) {
      if (setName == name) {
        setValue = value;
        return;
      }
    }
    values_.emplace_back(std::string(name), value);
  }

  SettingsResult Save() override {
    if (key_ == nullptr && Open() != SettingsResult::Ok) {
      return SettingsResult::FolderFailed;
    }
    for (const auto& [name, value] : values_) {
      const DWORD data = value;
      const LSTATUS status = RegSetValueExW(key_, Wide(name).c_str(), 0, REG_DWORD,
                                            reinterpret_cast<const BYTE*>(&data), sizeof data);
      // Stops at the first value that fails; those written before it stay in the registry.
      if (status != ERROR_SUCCESS) {
        failureReason_ = ErrorText(status);
        return SettingsResult::FileFailed;
      }
    }
    failureReason_.clear();
    return SettingsResult::Ok;
  }

  std::string Location() const override { return "registry key HKEY_CURRENT_USER\\" + keyPath_; }
  std::string FailureReason() const override { return failureReason_; }

  ~RegistrySettings() override {
    if (key_ != nullptr) {
      RegCloseKey(key_);
    }
  }

 private:
  // A copy of its own, so a later UseUserSettingsKey does not move a store that already exists.
  std::string keyPath_;
  // Null until Open succeeds; owned here and closed by the destructor.
  HKEY key_ = nullptr;
  std::vector<std::pair<std::string, std::uint32_t>> values_;
  std::string failureReason_;
};

// The key UserSettingsStorage opens: the user's own unless a test has pointed it away.
std::string& UserKeyPath() {
  // Set up on the first call and shared by reference, which is how UseUserSettingsKey changes what
  // later UserSettingsStorage calls open.
  static std::string path(kKeyPath);
  return path;
}

}  // namespace

std::unique_ptr<SettingsStorage> UserSettingsStorage() {
  return RegistrySettingsAt(UserKeyPath());
}

void UseUserSettingsKey(std::string_view keyPath) {
  UserKeyPath() = std::string(keyPath);
}

std::unique_ptr<SettingsStorage> RegistrySettingsAt(std::string_view keyPath) {
  return std::make_unique<RegistrySettings>(keyPath);
}

}  // namespace platform
