#include "shared/fs/file_system.h"

#include <random>
#include <utility>

namespace shared::fs {

namespace {

// The open folder of the plain forms: nothing held but the path.
class PathFolder final : public OpenFolder {
 public:
  explicit PathFolder(std::string path) : path_(std::move(path)) {}
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// Hidden, short and unlikely to be a name the user chose: a long page name plus a suffix
// could pass the system's limit on the length of one name.
std::string TemporaryName(const std::string& folder, std::uint32_t seed, std::uint64_t serial) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string name = folder + ".~hw";
  for (int shift = 28; shift >= 0; shift -= 4) {
    name += kDigits[(seed >> shift) & 0xF];
  }
  name += '-';
  name += std::to_string(serial);
  name += ".tmp";
  return name;
}

}  // namespace

ReadStatus FileSystem::ReadFileAndInfo(const std::string& path, std::string& bytes,
                                       std::uint64_t maxSize, FileInfo& info) {
  const std::optional<FileInfo> examined = Examine(path);
  if (!examined) {
    bytes.clear();
    return ReadStatus::NotFound;
  }
  if (examined->kind != EntryKind::File) {
    bytes.clear();
    return ReadStatus::NotAFile;
  }
  const ReadStatus status = ReadFile(path, bytes, maxSize);
  if (status == ReadStatus::Ok) {
    info = *examined;
  }
  return status;
}

std::optional<std::string> FileSystem::WriteTemporaryFile(const std::string& beside,
                                                          std::string_view bytes,
                                                          std::uint32_t mode) {
  static const std::uint32_t seed = std::random_device{}();
  static std::uint64_t serial = 0;

  const std::size_t slash = beside.find_last_of('/');
  const std::string folder =
      slash == std::string::npos ? std::string() : beside.substr(0, slash + 1);
  // A bounded number of tries: names are only taken when another process raced us.
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = TemporaryName(folder, seed, ++serial);
    if (Examine(candidate)) {
      continue;
    }
    if (WriteNewFile(candidate, bytes, mode)) {
      return candidate;
    }
    // Failed for another reason than a name taken in between: give up, nothing is left.
    if (!Examine(candidate)) {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

std::unique_ptr<OpenFolder> FileSystem::OpenFolderAt(const std::string& path) {
  return std::make_unique<PathFolder>(path);
}

std::unique_ptr<OpenFolder> FileSystem::OpenSubfolder(OpenFolder& /*parent*/,
                                                      const std::string& /*name*/,
                                                      const std::string& path) {
  return std::make_unique<PathFolder>(path);
}

std::unique_ptr<OpenFolder> FileSystem::OpenAncestor(OpenFolder& /*from*/, std::size_t /*levels*/,
                                                     const std::string& path) {
  return std::make_unique<PathFolder>(path);
}

std::optional<std::vector<FolderEntry>> FileSystem::ListOpenFolder(OpenFolder& /*folder*/,
                                                                   const std::string& path) {
  return ListFolder(path);
}

FileIdentity FileSystem::IdentityOf(OpenFolder& folder) {
  const auto* byPath = dynamic_cast<const PathFolder*>(&folder);
  if (byPath == nullptr) {
    return {};
  }
  const std::optional<FileInfo> info = Examine(byPath->Path());
  return info && info->kind == EntryKind::Folder ? info->identity : FileIdentity{};
}

}  // namespace shared::fs
