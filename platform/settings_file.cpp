/*
 * Keeps named numbers in a text file by holding the whole file in memory as lines. Open makes the
 * folder and parses the file into lines_, Read and Set look through those lines, and Save formats
 * them all and swaps the result in by a rename. Open drops whatever is in memory, so it has to
 * come before Set. MakeFolder starts both Open and Save and resets the failure reason they share.
 */
#include "platform/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "shared/fs/temporary_files.h"

namespace platform {
namespace {

constexpr std::string_view kFolderName = "Hrefwise";
constexpr std::string_view kFileName = "settings.ini";

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) {
    return {};
  }
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// The name of a "Name=value" line, or empty.
std::string_view NameOf(std::string_view line) {
  const auto equals = line.find('=');
  if (equals == std::string_view::npos) {
    return {};
  }
  return Trimmed(line.substr(0, equals));
}

// Needs a line with an equals sign, which Read ensures by passing only lines that have a name. The
// whole trimmed text must be digits that fit 32 bits: "7" gives 7, while "1x" stops early and
// 4294967296 is out of range, so both give nullopt.
std::optional<std::uint32_t> NumberOf(std::string_view line) {
  const std::string_view value = Trimmed(line.substr(line.find('=') + 1));
  if (value.empty() || value.front() < '0' || value.front() > '9') {
    return std::nullopt;  // from_chars would take a sign
  }
  std::uint32_t number = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  if (error != std::errc() || end != value.data() + value.size()) {
    return std::nullopt;
  }
  return number;
}

// A single write may take only part of the bytes, so the loop drops what was taken and goes on
// with the rest. A call interrupted by a signal is simply tried again.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// The bytes of a regular file, or nullopt when it is missing, not a file or unreadable.
std::optional<std::string> ReadWhole(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return std::nullopt;
  }
  struct stat info {};
  // A folder can be opened for reading too, so the open alone does not prove that this is a file.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::string text;
  char block[4096];
  for (;;) {
    const ssize_t got = ::read(fd, block, sizeof block);
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      ::close(fd);
      return std::nullopt;
    }
    if (got == 0) {
      break;
    }
    text.append(block, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return text;
}

// The file the settings are saved into. A symbolic link in the settings file's place (a
// user's collection of dotfiles) is followed, so that the rename replaces the file it names
// and the link stays.
std::filesystem::path FileBehindLinks(const std::filesystem::path& path) {
  constexpr int kMaxLinks = 40;  // as the system follows at most, against loops
  std::filesystem::path file = path;
  std::error_code error;
  // A link to a file not made yet ends the loop at that missing file, which Save then creates.
  for (int links = 0; links < kMaxLinks && std::filesystem::is_symlink(file, error); ++links) {
    const std::filesystem::path target = std::filesystem::read_symlink(file, error);
    if (error) {
      break;
    }
    // A relative target counts from the link's own folder: /a/b/s.ini pointing to ../c.ini gives
    // /a/b/../c.ini.
    file = target.is_absolute() ? target : file.parent_path() / target;
  }
  return file;
}

}  // namespace

std::filesystem::path SettingsFile::DefaultPath(const char* xdgConfigHome, const char* home) {
  std::filesystem::path base;
  if (xdgConfigHome != nullptr && *xdgConfigHome != '\0' &&
      std::filesystem::path(xdgConfigHome).is_absolute()) {
    base = xdgConfigHome;
  } else if (home != nullptr && *home != '\0') {
    base = std::filesystem::path(home) / ".config";
  } else {
    return {};
  }
  return base / kFolderName / kFileName;
}

std::filesystem::path SettingsFile::DefaultPath() {
  return DefaultPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

SettingsResult SettingsFile::Fail(SettingsResult result, std::string reason) {
  failureReason_ = std::move(reason);
  return result;
}

SettingsResult SettingsFile::MakeFolder() {
  failureReason_.clear();
  if (path_.empty()) {
    return Fail(SettingsResult::FolderFailed, "neither XDG_CONFIG_HOME nor HOME names a folder");
  }
  std::error_code error;
  const std::filesystem::path folder = path_.parent_path();
  if (!folder.empty()) {
    std::filesystem::create_directories(folder, error);
    if (error) {
      return Fail(SettingsResult::FolderFailed, error.message());
    }
    if (!std::filesystem::is_directory(folder, error)) {
      return Fail(SettingsResult::FolderFailed,
                  std::make_error_code(std::errc::not_a_directory).message());
    }
  }
  return SettingsResult::Ok;
}

std::string SettingsFile::Location() const {
  return "settings file " + (path_.empty() ? std::string("(none)") : path_.string());
}

SettingsResult SettingsFile::Open() {
  lines_.clear();
  if (const SettingsResult made = MakeFolder(); made != SettingsResult::Ok) {
    return made;
  }
  if (std::optional<std::string> text = ReadWhole(path_)) {
    Parse(*text);
  }
  return SettingsResult::Ok;
}

std::optional<std::uint32_t> SettingsFile::Read(std::string_view name) const {
  // Searching from the end makes the last of several lines count. If that one holds no valid
  // number the result is nullopt; an earlier good line is not used instead.
  for (auto line = lines_.rbegin(); line != lines_.rend(); ++line) {
    if (!line->name.empty() && line->name == name) {
      return NumberOf(line->text);
    }
  }
  return std::nullopt;
}

void SettingsFile::Set(std::string_view name, std::uint32_t value) {
  std::string text = std::string(name) + "=" + std::to_string(value);
  // The same search from the end as in Read, so the line changed is the one Read will find.
  for (auto line = lines_.rbegin(); line != lines_.rend(); ++line) {
    if (line->name == name) {
      line->text = std::move(text);
      return;
    }
  }
  lines_.push_back(Line{std::string(name), std::move(text)});
}

void SettingsFile::Parse(std::string_view text) {
  lines_.clear();
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // NumberOf trims only spaces and tabs, so a carriage return left here would spoil the number.
    // Format ends lines with a bare newline, so a CRLF file is saved without its carriage returns.
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    lines_.push_back(Line{std::string(NameOf(line)), std::string(line)});
  }
}

std::string SettingsFile::Format() const {
  std::string text;
  for (const Line& line : lines_) {
    text += line.text;
    text += '\n';
  }
  return text;
}

SettingsResult SettingsFile::Save() {
  if (const SettingsResult made = MakeFolder(); made != SettingsResult::Ok) {
    return made;
  }
  std::error_code error;
  // The program's one form of temporary names (its process and a serial), so that two
  // copies saving at once do not share one, and one that a killed copy left is known.
  const std::filesystem::path file = FileBehindLinks(path_);
  // The temporary file goes beside the target, not beside a link to it, because a rename cannot
  // cross file systems.
  const std::string folder = shared::fs::FolderOf(file.string());
  std::filesystem::path temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = shared::fs::NextTemporaryName(folder);
    // O_EXCL refuses a name already in use with EEXIST, and only that error leads to another name.
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) {
      break;
    }
  }
  if (fd < 0) {
    return Fail(SettingsResult::FileFailed, std::strerror(errno));
  }
  // The new file takes the old one's permission bits: settings a user made private stay so.
  struct stat old {};
  if (::stat(file.c_str(), &old) == 0) {
    ::fchmod(fd, old.st_mode & 07777);
  }
  bool written = WriteAll(fd, Format());
  // The data is flushed to disk before the rename makes it the settings file. The call stands left
  // of && so that it runs even after a failed write, as does close below, which must release the
  // descriptor either way.
  written = ::fsync(fd) == 0 && written;
  // Taken before close can change errno.
  int writeError = written ? 0 : errno;
  written = ::close(fd) == 0 && written;
  if (!written && writeError == 0) {
    writeError = errno;
  }
  std::string reason = written ? std::string() : std::string(std::strerror(writeError));
  if (written) {
    std::filesystem::rename(temporary, file, error);
    written = !error;
    if (error) {
      reason = error.message();
    }
  }
  if (!written) {
    // The reason is already copied to a string, so reusing error here does not lose it.
    std::filesystem::remove(temporary, error);
    return Fail(SettingsResult::FileFailed, reason);
  }
  return SettingsResult::Ok;
}

}  // namespace platform
