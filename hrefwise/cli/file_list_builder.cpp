#include "hrefwise/cli/file_list_builder.h"

#include <filesystem>
#include <iostream>
#include <system_error>

#include "shared/text/path_style.h"
#include "shared/text/printable_text.h"

namespace hrefwise::cli {
namespace {

// Says on standard error which folders could not be listed, so that no one takes a run
// for one over the whole tree when a part of it was never read, and which files were
// left out as the same file as one listed (only the listed name is read and written).
class QuietAdd : public setup::AddObserver {
 public:
  QuietAdd(const setup::FileList& list, std::string_view command)
      : list_(list), command_(command) {}
  bool StopRequested() override { return false; }
  void FolderNotListed(const std::string& path) override {
    std::cerr << "hrefwise-cli: cannot list the folder " << shared::text::PrintableText(path)
              << "; its files are left out\n";
  }
  void SameFileLeftOut(const std::string& path, std::size_t listed) override {
    std::cerr << command_ << shared::text::PrintableText(path) << " is the same file as "
              << shared::text::PrintableText(list_.Entry(listed)) << "; listed once\n";
  }

 private:
  const setup::FileList& list_;
  std::string_view command_;
};

// On Windows, a path in the system's literal form ("\\?\C:\...", "\\?\UNC\server\...", as
// users write paths too long for the usual form) as the usual form names it; the file calls
// give it the literal form again where it is long. Elsewhere the prefix is no prefix.
std::string WithoutLiteralPrefix(const std::string& path) {
  if (std::filesystem::path::preferred_separator != '\\') {
    return path;
  }
  constexpr std::string_view kLiteral = "\\\\?\\";
  constexpr std::string_view kLiteralShare = "\\\\?\\UNC\\";
  if (path.size() > kLiteralShare.size() &&
      path.compare(0, kLiteralShare.size(), kLiteralShare) == 0) {
    return "\\\\" + path.substr(kLiteralShare.size());
  }
  const bool drive = path.size() >= kLiteral.size() + 2 && path[kLiteral.size() + 1] == ':';
  if (drive && path.compare(0, kLiteral.size(), kLiteral) == 0) {
    return path.substr(kLiteral.size());
  }
  return path;
}

}  // namespace

std::string AbsoluteNormalPath(const std::string& given) {
  const std::string path = WithoutLiteralPrefix(given);
  const char native = static_cast<char>(std::filesystem::path::preferred_separator);
  const auto isSeparator = [&](char c) { return c == '/' || c == native; };
  std::string text;
  const std::size_t serverEnd = path.find_first_of("/\\", 2);
  if (native == '\\' && path.size() > 2 && isSeparator(path[0]) && isSeparator(path[1]) &&
      serverEnd != std::string::npos) {
    // A share's path ("\\server\share\web") is absolute, though this library takes the
    // server for a folder of the current drive: the part after the server is made normal
    // alone.
    text = "\\\\" + path.substr(2, serverEnd - 2) +
           std::filesystem::path(path.substr(serverEnd)).lexically_normal().string();
  } else {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error) {
      absolute = path;
    }
    text = absolute.lexically_normal().string();
  }
  // No separator at the end but a root's ("/", "C:\"): "site\" on Windows is the folder
  // "site", as "site/" is elsewhere.
  const auto isRoot = [&] {
    return text.size() == 1 || (native == '\\' && text.size() == 3 && text[1] == ':');
  };
  while (text.size() > 1 && (text.back() == '/' || text.back() == native) && !isRoot()) {
    text.pop_back();
  }
  return text;
}

std::optional<std::string> BuildFileList(const std::vector<std::string>& paths,
                                         bool includeSubfolders, shared::fs::FileSystem& fs,
                                         setup::FileList& list, std::string_view command) {
  QuietAdd observer(list, command);
  const auto style = shared::text::NativePathStyle();
  for (const std::string& given : paths) {
    const std::string path = AbsoluteNormalPath(given);
    const auto info = fs.Examine(path);
    if (!info) {
      return "no such file or folder: " + given;
    }
    if (info->kind == shared::fs::EntryKind::Folder ||
        info->kind == shared::fs::EntryKind::FolderLink) {
      setup::AddFolder(list, fs, includeSubfolders, path, style, observer);
    } else {
      setup::AddSelectedFiles(list, fs, setup::FileSelection{path, {}}, style, observer);
    }
  }
  return std::nullopt;
}

}  // namespace hrefwise::cli
