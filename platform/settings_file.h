// The per-user settings file that stands in for the registry key of the Windows design:
// $XDG_CONFIG_HOME/Hrefwise/settings.ini (else ~/.config/Hrefwise/settings.ini), one
// "Name=number" line per value, numbers unsigned 32-bit decimal.
//
// The settings storage of POSIX systems (settings_storage.h); plain C++, no Qt.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/settings_storage.h"

namespace platform {

class SettingsFile final : public SettingsStorage {
 public:
  // The default location above; `home` and `xdgConfigHome` are the environment's values
  // (nullptr when unset). An empty or relative $XDG_CONFIG_HOME is ignored, as the XDG
  // rules ask. Empty path when neither gives a folder.
  static std::filesystem::path DefaultPath(const char* xdgConfigHome, const char* home);
  static std::filesystem::path DefaultPath();  // from the process environment

  explicit SettingsFile(std::filesystem::path path) : path_(std::move(path)) {}

  const std::filesystem::path& Path() const { return path_; }

  // Creates the folder when it is missing and reads the file when there is one. A file
  // that is missing or cannot be read leaves every value missing. FolderFailed when the
  // folder cannot be created, or when the path is empty (no folder to keep it in).
  SettingsResult Open() override;

  // The value of `name` (exact case), or nullopt when it is missing or is not a number
  // from 0 to 4294967295. With several lines of one name the last one counts.
  std::optional<std::uint32_t> Read(std::string_view name) const override;
  // Sets the value kept in memory; Save writes it.
  void Set(std::string_view name, std::uint32_t value) override;

  // Writes every line (the lines read that are not values of this program are kept as
  // they were) to a temporary file beside the file and renames it into place, so a failed
  // save leaves the previous file whole. Creates the folder first when it is missing.
  SettingsResult Save() override;

  // Why the last Open or Save failed, in the system's words ("Permission denied"); empty
  // after a success.
  std::string FailureReason() const override { return failureReason_; }
  // "settings file " and the path ("(none)" when there is no path).
  std::string Location() const override;

  // The parsing and formatting, apart from any file.
  void Parse(std::string_view text);
  std::string Format() const;

 private:
  struct Line {
    std::string name;  // empty for lines that are not "Name=value"
    std::string text;  // the whole line as read, or the value's "Name=number"
  };
  std::filesystem::path path_;
  std::vector<Line> lines_;
  std::string failureReason_;
  SettingsResult Fail(SettingsResult result, std::string reason);
  SettingsResult MakeFolder();
};

}  // namespace platform
