// The targets a resolver has worked out for the pages of one folder, by the value before
// its fragment: menus, style sheets and pictures recur from page to page. A flat table
// over one text buffer: an answer costs no allocation of its own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hrefwise::check {

enum class LinkKind {
  Unchecked,  // another scheme (mailto:, javascript:, data:, ...), or nothing to follow
  Web,        // http, https, ftp, gopher, "www." and "//host" addresses
  Local,      // leads into the file system
};

// Where the part of a URL before its fragment leads from one folder.
struct LinkTarget {
  LinkKind kind = LinkKind::Unchecked;
  std::string_view path;         // Local: the absolute normal path it leads to
  bool leavesSite = false;       // outside every tree (or above the file system's root)
  bool folderLink = false;       // leads to a folder, that is to its index file
  std::int32_t listed = -1;      // the listed file it leads to, letter case as written
  std::int32_t caseListed = -1;  // else the one it leads to without regard to letter case
};

class TargetCache {
 public:
  // Forgets every answer.
  void Clear();
  // The answer kept for `key` (its path valid until the next Keep), or false.
  bool Find(std::string_view key, std::uint64_t digest, LinkTarget& target) const;
  // Keeps `target` for `key`; forgets all once the table holds kMaxKept answers.
  void Keep(std::string_view key, std::uint64_t digest, const LinkTarget& target);

 private:
  struct Kept {
    std::uint64_t digest;
    std::uint32_t keyStart, keyLength;
    std::uint32_t pathStart, pathLength;
    std::int32_t listed, caseListed;
    std::uint32_t slot;  // where the table names it
    LinkKind kind;
    bool leavesSite, folderLink;
  };
  // Open addressing, linear probes. A slot holds the high half of its answer's digest, so
  // that most slots of other values are passed over without a look at their answers.
  struct Slot {
    std::uint32_t digestHigh = 0;
    std::uint32_t kept = 0;  // index into kept_ + 1; 0 for an empty slot
  };
  static constexpr std::size_t kMaxKept = std::size_t{1} << 11;

  LinkTarget TargetOf(const Kept& kept) const;

  void Place(std::size_t index);

  std::vector<Slot> slots_ = std::vector<Slot>(64);
  std::vector<Kept> kept_;
  std::string text_;  // keys and paths
};

}  // namespace hrefwise::check
