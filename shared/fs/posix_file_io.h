// The POSIX pieces shared by the real file system's files: real_file_system_posix.cpp (listing,
// reading, writing) and real_replacement_posix.cpp (the steps of a replacement). Internal to
// shared/fs; everything else goes through FileSystem.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "shared/fs/file_system.h"

namespace shared::fs::posix {

// close(), failing where the data may not have reached the file (EINTR included).
bool CloseChecked(int fd);
// Writes all of `bytes`; on failure errno tells why.
bool WriteAll(int fd, std::string_view bytes);
// renameat(), and where `from` and `to` were two names of one file (which POSIX leaves
// both in place, reporting success) the removal of `from`, so that a rename always ends
// with the file under `to` alone. 0 on success, else -1 with errno set.
int RenameAt(int fromFolder, const char* from, int toFolder, const char* to);
// Reads the open regular file from its position to its end (FileSystem::ReadFile's rules).
ReadStatus ReadOpen(int fd, std::string& bytes, std::uint64_t maxSize, FileInfo& info);
// The open file `fd` from its start to its end in pieces (FileSystem::ReadFileInPieces).
ReadStatus ReadOpenInPieces(int fd, std::uint64_t maxSize,
                            const std::function<void(std::string_view)>& take);

// The steps of a replacement, as FileSystem declares them.
FileError LockForReplacement(const std::string& path, std::unique_ptr<LockedFile>& file);
FileError WriteReplacement(const LockedFile& original, const std::string& beside,
                           std::string_view bytes, std::string& name);
FileError LinkTemporary(const LockedFile& original, const std::string& path, std::string_view bytes,
                        std::string& name);
FileError LinkNew(const LockedFile& original, const std::string& path, const std::string& target);
FileError ExchangeNames(const std::string& first, const std::string& second);
FileError RenameOver(const std::string& from, const std::string& to);

}  // namespace shared::fs::posix
