// A FileSystem that looks names up as Windows does in a folder that holds names differing
// only in letter case (a case-sensitive folder, a share, a Linux disk under Wine): a last
// name that the folder holds is that entry, and one it does not hold leads to the first
// entry equal to it without regard to ASCII case. Tests put it over a real tree made on a
// system that matches names byte for byte, to show there what Windows does with such a
// folder. Only the last name of a path is looked up so; the folders on the way must be
// spelled as they are.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shared/fs/forwarding_file_system.h"

namespace shared::fs {

class CaseBlindFileSystem final : public ForwardingFileSystem {
 public:
  using ForwardingFileSystem::ForwardingFileSystem;

  std::optional<std::string> SpellingOf(const std::string& path) override {
    const std::string found = Lookup(path);
    if (!Wrapped().Examine(found)) {
      return std::nullopt;
    }
    return found.substr(NameStart(found));
  }
  std::optional<FileInfo> Examine(const std::string& path) override {
    return Wrapped().Examine(Lookup(path));
  }
  ReadStatus ReadFile(const std::string& path, std::string& bytes, std::uint64_t maxSize) override {
    return Wrapped().ReadFile(Lookup(path), bytes, maxSize);
  }
  ReadStatus ReadFileAndInfo(const std::string& path, std::string& bytes, std::uint64_t maxSize,
                             FileInfo& info) override {
    return Wrapped().ReadFileAndInfo(Lookup(path), bytes, maxSize, info);
  }
  bool WriteNewFile(const std::string& path, std::string_view bytes, std::uint32_t mode) override {
    return Wrapped().WriteNewFile(Lookup(path), bytes, mode);
  }
  bool Rename(const std::string& from, const std::string& to) override {
    return Wrapped().Rename(Lookup(from), Lookup(to));
  }
  bool Delete(const std::string& path) override { return Wrapped().Delete(Lookup(path)); }
  // The locked file keeps the name it was locked by, as a Windows lock does.
  FileError LockForReplacement(const std::string& path,
                               std::unique_ptr<LockedFile>& file) override {
    const std::string found = Lookup(path);
    const FileError error = Wrapped().LockForReplacement(found, file);
    if (error == FileError::None && file->Name() == found) {
      file = std::make_unique<NamedLockedFile>(std::move(file), path);
    }
    return error;
  }
  FileError WriteReplacement(const LockedFile& original, const std::string& beside,
                             std::string_view bytes, std::string& name) override {
    return Wrapped().WriteReplacement(Inner(original), beside, bytes, name);
  }
  FileError LinkTemporary(const LockedFile& original, const std::string& path,
                          std::string_view bytes, std::string& name) override {
    return Wrapped().LinkTemporary(Inner(original), Lookup(path), bytes, name);
  }
  FileError LinkNew(const LockedFile& original, const std::string& path,
                    const std::string& target) override {
    return Wrapped().LinkNew(Inner(original), Lookup(path), Lookup(target));
  }
  FileError ExchangeNames(const std::string& first, const std::string& second) override {
    return Wrapped().ExchangeNames(Lookup(first), Lookup(second));
  }
  FileError RenameOver(const std::string& from, const std::string& to) override {
    return Wrapped().RenameOver(Lookup(from), Lookup(to));
  }

 private:
  class NamedLockedFile final : public LockedFile {
   public:
    NamedLockedFile(std::unique_ptr<LockedFile> locked, std::string name)
        : locked_(std::move(locked)), name_(std::move(name)) {}
    const std::string& Name() const override { return name_; }
    ReadStatus Read(std::string& bytes, std::uint64_t maxSize) override {
      return locked_->Read(bytes, maxSize);
    }
    FileOwnership Ownership() const override { return locked_->Ownership(); }
    FileIdentity Identity() const override { return locked_->Identity(); }
    const LockedFile& Inner() const { return *locked_; }

   private:
    std::unique_ptr<LockedFile> locked_;
    std::string name_;
  };

  // The wrapped file system's own locked file, which its steps take.
  static const LockedFile& Inner(const LockedFile& file) {
    const auto* named = dynamic_cast<const NamedLockedFile*>(&file);
    return named != nullptr ? named->Inner() : file;
  }

  static std::size_t NameStart(const std::string& path) {
    const std::size_t cut = path.find_last_of(kNativeSeparators);
    return cut == std::string::npos ? 0 : cut + 1;
  }

  static bool SameWithoutCase(std::string_view a, std::string_view b) {
    const auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    if (a.size() != b.size()) {
      return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (fold(static_cast<unsigned char>(a[i])) != fold(static_cast<unsigned char>(b[i]))) {
        return false;
      }
    }
    return true;
  }

  // The path of the entry that `path`'s last name leads to: that name where the folder
  // holds it, else the first namesake that differs in case, else `path` as it is.
  std::string Lookup(const std::string& path) {
    const std::size_t start = NameStart(path);
    if (start == 0 || Wrapped().Examine(path)) {
      return path;
    }
    const std::string folder = path.substr(0, start);
    const std::string_view name = std::string_view(path).substr(start);
    for (const FolderEntry& entry :
         Wrapped().ListFolder(folder).value_or(std::vector<FolderEntry>{})) {
      if (SameWithoutCase(entry.name, name)) {
        return folder + entry.name;
      }
    }
    return path;
  }
};

}  // namespace shared::fs
