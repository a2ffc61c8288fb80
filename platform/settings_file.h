// The per-user settings file that stands in for the registry key of the Windows design:
// $XDG_CONFIG_HOME/Hrefwise/settings.ini (else ~/.config/Hrefwise/settings.ini), one
// "Name=number" line per value, numbers unsigned 32-bit decimal.
//
// Plain C++ (no Qt): the wizard's settings store reads and writes through it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class SettingsResult {
  Ok,
  FolderFailed,  // the folder could not be created ("unable to open the key")
  FileFailed,    // the file could not be written ("unable to set a value")
};

class SettingsFile {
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
  // folder cannot be created.
  SettingsResult Open();

  // The value of `name` (exact case), or nullopt when it is missing or is not a number
  // from 0 to 4294967295. With several lines of one name the last one counts.
  std::optional<std::uint32_t> Read(std::string_view name) const;
  // Sets the value kept in memory; Save writes it.
  void Set(std::string_view name, std::uint32_t value);

  // Writes every line (the lines read that are not values of this program are kept as
  // they were) to a temporary file beside the file and renames it into place, so a failed
  // save leaves the previous file whole. Creates the folder first when it is missing.
  SettingsResult Save();

  // Why the last Open or Save failed, in the system's words ("Permission denied"); empty
  // after a success.
  const std::string& FailureReason() const { return failureReason_; }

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
