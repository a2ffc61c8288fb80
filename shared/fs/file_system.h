// The file operations of the engine: list a folder, read, write, rename, delete.
//
// Every engine routine that touches the disk takes a FileSystem&, so that tests can put a
// fault-injecting one (fault_injecting_file_system.h) in place of the real one
// (RealFileSystem()) and reach every failure path. Paths are native paths as bytes.
// No call throws; failures come back as values. Not thread-safe; the programs use one
// thread.
//
// Replacing a file goes through the operations below LockForReplacement, which report
// why they failed (FileError), so that the caller can tell a full disk (which ends a run)
// from a folder that refuses one file (which passes that file over).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shared::fs {

// The characters that end a folder's name in a native path.
#ifdef _WIN32
inline constexpr std::string_view kNativeSeparators = "\\/";
#else
inline constexpr std::string_view kNativeSeparators = "/";
#endif

enum class EntryKind {
  File,        // a regular file, or a symbolic link that leads to one
  Folder,      // a real folder (never a symbolic link)
  FolderLink,  // a symbolic link that leads to a folder: walks do not enter it
  Other,       // anything else: devices, sockets, dangling links
};

// Which file a path leads to: two paths with one identity name the same file (a folder
// reached through a link, a link beside its target). An inode of 0 means not known, and
// an unknown identity equals nothing.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;

  bool Known() const { return inode != 0; }
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

struct FileIdentityHash {
  std::size_t operator()(const FileIdentity& identity) const noexcept {
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15u;
    std::uint64_t hash = (identity.device * kMultiplier) ^ identity.inode;
    hash *= kMultiplier;
    return static_cast<std::size_t>(hash ^ (hash >> 32));
  }
};

struct FolderEntry {
  std::string name;  // the name inside the folder, never "." or ".."
  EntryKind kind = EntryKind::Other;
  FileIdentity identity = {};  // of what the entry leads to, where the listing tells it
};

struct FileInfo {
  EntryKind kind = EntryKind::Other;  // follows a final symbolic link, as opening would
  std::uint64_t size = 0;
  std::uint32_t mode = 0;      // permission bits (07777)
  FileIdentity identity = {};  // of the file reached, links followed
};

// A folder held open by a walk (folder_walk.h): what each file system keeps to reach it
// again without looking up its whole path.
class OpenFolder {
 public:
  virtual ~OpenFolder() = default;
};

enum class ReadStatus {
  Ok,
  NotFound,
  NotAFile,  // a folder or anything else that is not a regular file
  TooLarge,  // larger than the caller's limit; nothing was read
  Failed,    // could not be opened or read
};

// Why an operation of a replacement failed.
enum class FileError {
  None,
  NotFound,      // nothing at the path, or a folder on the way is missing
  NotAFile,      // a folder, a device or anything else that is not a regular file
  IsAFolder,     // a folder stands where a file is to take a name
  NameTooLong,   // a name longer than the file system takes
  Exists,        // the name to be made is taken
  NoHardLinks,   // the file system makes no hard links here
  Unsupported,   // the file system cannot do this operation; the caller has another way
  NoSpace,       // writing the content: the disk or the quota is full, or the file too big
  IoError,       // writing the content: the device reported an error
  InUse,         // another process holds the file's lock
  HeldOpen,      // another program holds the file open without the sharing a replacement needs
  Moved,         // the name no longer leads to the file that was opened
  OwnerNotKept,  // the new file cannot be given the original's owner and group
  NotWritable,   // this process may not write the file (its bits, its access list)
  Refused,       // any other refusal: permissions, a read-only folder, no such feature
};

// What a replacement copies from the file it replaces.
struct FileOwnership {
  std::uint32_t mode = 0;  // permission bits (07777)
  std::uint32_t owner = 0;
  std::uint32_t group = 0;
};

// A regular file held open under an exclusive advisory lock for its replacement; the
// lock is released when the object goes.
class LockedFile {
 public:
  virtual ~LockedFile() = default;
  // The file's own name, which its replacement takes: the path it was locked by, with the
  // symbolic links of its last element followed, so that a link is never replaced by a
  // file (the file it leads to is).
  virtual const std::string& Name() const = 0;
  // Reads the whole file through the locked handle (the rules of FileSystem::ReadFile).
  virtual ReadStatus Read(std::string& bytes, std::uint64_t maxSize) = 0;
  virtual FileOwnership Ownership() const = 0;
  // Which file is locked; unknown where the file system cannot tell.
  virtual FileIdentity Identity() const { return {}; }
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // The entries of `folder` in the order the system lists them; std::nullopt when the
  // folder cannot be listed (missing, not a folder, no access).
  virtual std::optional<std::vector<FolderEntry>> ListFolder(const std::string& folder) = 0;

  // What is at `path`; std::nullopt when nothing is there or it cannot be examined.
  virtual std::optional<FileInfo> Examine(const std::string& path) = 0;

  // The name of the entry that the last name of `path` leads to in its folder, as the
  // folder spells it; std::nullopt when nothing is there. Where names are matched byte for
  // byte it is that last name itself (the plain form gives it wherever Examine finds
  // something). Windows matches them without regard to letter case: in a folder that
  // holds names differing only in case (a case-sensitive folder, a share, a Linux disk
  // under Wine) a name the folder does not hold leads to one that differs from it in case.
  virtual std::optional<std::string> SpellingOf(const std::string& path);

  // Reads the whole file into `bytes` (replacing its contents). A file larger than
  // `maxSize` bytes is refused with TooLarge. On any failure `bytes` is left empty.
  virtual ReadStatus ReadFile(const std::string& path, std::string& bytes,
                              std::uint64_t maxSize) = 0;

  // ReadFile, and what the file is (as Examine tells it) in `info`: for a loop that needs
  // both, one open of the file instead of two lookups of its path. Only when the result
  // is Ok is `info` set. The plain form examines and then reads, so a wrapping file
  // system sees (and may fail) both calls.
  virtual ReadStatus ReadFileAndInfo(const std::string& path, std::string& bytes,
                                     std::uint64_t maxSize, FileInfo& info);

  // Reads the file at `path` from start to end in pieces, handing each to `take` in
  // order, so that work which needs each byte once (a digest) holds no more than a piece
  // of it. The rules of ReadFile hold; on any failure the pieces handed on so far are
  // not the file and are to be dropped. The plain form reads the file whole (ReadFile)
  // and hands it on as one piece, so a wrapping file system sees (and may fail) that call.
  virtual ReadStatus ReadFileInPieces(const std::string& path, std::uint64_t maxSize,
                                      const std::function<void(std::string_view)>& take);

  // Creates `path`, which must not exist yet, writes all of `bytes` and closes it, every
  // step checked; the new file gets permission bits `mode`. On failure nothing is left
  // at `path` and false is returned.
  virtual bool WriteNewFile(const std::string& path, std::string_view bytes,
                            std::uint32_t mode) = 0;

  // Renames `from` to `to` in one step, replacing a file already at `to`.
  virtual bool Rename(const std::string& from, const std::string& to) = 0;

  // Removes the file at `path` (never a folder).
  virtual bool Delete(const std::string& path) = 0;

  // Writes `bytes` to a new file under a temporary name of its own in the folder of
  // `beside` (NextTemporaryName), with permission bits `mode`, and returns that name;
  // std::nullopt when no such file could be written (then nothing is left behind). The
  // folder is the same so that a later Rename onto `beside` is one step. Built on
  // WriteNewFile, so a wrapping file system sees (and may fail) the calls it makes.
  virtual std::optional<std::string> WriteTemporaryFile(const std::string& beside,
                                                        std::string_view bytes, std::uint32_t mode);

  // Open folders, for walks (folder_walk.h). Each call is also given the path of the folder
  // it reaches, so that a file system that works by paths, or that records or fails calls
  // by path, can serve them; the plain forms below do exactly that, and a file system that
  // can hold folders open does it with no lookup of the whole path. nullptr or
  // std::nullopt where the folder cannot be reached or listed.
  //
  // The folder at `path`, a final symbolic link followed as ListFolder follows it.
  virtual std::unique_ptr<OpenFolder> OpenFolderAt(const std::string& path);
  // The real folder `name` of `parent` (never through a symbolic link), which is `path`.
  virtual std::unique_ptr<OpenFolder> OpenSubfolder(OpenFolder& parent, const std::string& name,
                                                    const std::string& path);
  // The folder `levels` levels above `from` (by its ".." entries), which is `path`. The
  // caller checks its identity: a folder moved meanwhile has another parent.
  virtual std::unique_ptr<OpenFolder> OpenAncestor(OpenFolder& from, std::size_t levels,
                                                   const std::string& path);
  // The entries of `folder` (which is `path`), as ListFolder gives them.
  virtual std::optional<std::vector<FolderEntry>> ListOpenFolder(OpenFolder& folder,
                                                                 const std::string& path);
  // The identity of `folder`; unknown where the file system cannot tell it.
  virtual FileIdentity IdentityOf(OpenFolder& folder);

  // The identities of the folders that really hold the file at `path`, as the system
  // resolves the path (every symbolic link on the way followed, ".." taken from the folder
  // reached): its own folder first, then each one above it, up to the root. Empty where
  // that cannot be told; the plain form, for file systems whose replacements never follow
  // a link, always says so.
  virtual std::vector<FileIdentity> FoldersHolding(const std::string& /*path*/) { return {}; }

  // The steps of a replacement. The forms here are built on the operations above, without
  // a lock and with coarse reasons, for file systems that have nothing better; the real
  // one and the test ones give each step its own call.

  // Opens the regular file at `path` (final symbolic links followed to the file's own
  // name, LockedFile::Name), takes an exclusive advisory lock on it without waiting and
  // checks that that name still is the locked file. InUse when another holds the lock,
  // Moved when the name leads elsewhere now, NotWritable when this process may not write
  // the file (as a program that opened it for writing would be refused).
  virtual FileError LockForReplacement(const std::string& path, std::unique_ptr<LockedFile>& file);

  // Writes `bytes` completely to a new temporary file (NextTemporaryName) in the folder of
  // `beside`, with the owner, group and permission bits of `original` (set in that order)
  // and, best effort, its extended attributes, and returns its name in `name`. Only a
  // failed write of the bytes gives NoSpace or IoError; a temporary file that cannot be
  // made gives another reason. On failure nothing is left behind.
  virtual FileError WriteReplacement(const LockedFile& original, const std::string& beside,
                                     std::string_view bytes, std::string& name);

  // Gives the locked file at `path` a second, temporary name in its folder: a hard link,
  // or, where the file system refuses hard links, a copy of `bytes` (the file's content)
  // made as WriteReplacement makes one.
  virtual FileError LinkTemporary(const LockedFile& original, const std::string& path,
                                  std::string_view bytes, std::string& name);

  // Makes `target`, which must not exist (Exists), a hard link of the locked file at
  // `path`; NoHardLinks where the file system refuses one (the plain form always does).
  // Never a copy: a name made this way holds the whole file from its first instant.
  virtual FileError LinkNew(const LockedFile& original, const std::string& path,
                            const std::string& target);

  // Swaps what the names `first` and `second` lead to, in one step; Unsupported where the
  // file system cannot (the plain form).
  virtual FileError ExchangeNames(const std::string& first, const std::string& second);

  // Rename, telling why it failed. Where `from` and `to` are two names of one file the
  // system may leave both (POSIX does); Rename removes `from` then, RenameOver need not.
  virtual FileError RenameOver(const std::string& from, const std::string& to);

  // Whether the temporary file at `path`, named as one of process `pid`, was left by a
  // process that has ended, so that it may go: no process `pid` runs, or the one that runs
  // under that number (systems give ended processes' numbers again) started after the
  // file was made. A file whose age cannot be told, or that may be a running process's,
  // is not left over. No file system knows of processes it did not see end, so the plain
  // form says no.
  virtual bool TemporaryFileLeftOver(const std::string& /*path*/, std::int64_t /*pid*/) {
    return false;
  }
};

// The file system of the machine.
FileSystem& RealFileSystem();

}  // namespace shared::fs
