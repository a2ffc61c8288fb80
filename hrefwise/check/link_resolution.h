// Where a link leads, as a web server serving the site's folders would take it: relative
// links against the page's folder, root-relative ones ("/x/y.htm") against the site's
// root, "file://" links as absolute paths; folder links to the folder's index file;
// queries and fragments apart from the path. The file list is the only truth: a target
// counts as present only when it is listed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "hrefwise/scan/link_table.h"
#include "hrefwise/scan/scan_options.h"
#include "hrefwise/setup/file_list.h"
#include "shared/text/path_style.h"

namespace hrefwise::check {

// What a check takes as its site.
struct Site {
  // The folders a link may lead into: the folder PATHs, and the folder of each file
  // PATH; absolute and lexically normal, without a trailing separator.
  std::vector<std::string> trees;
  std::string root;                     // what root-relative links start from
  std::vector<std::string> indexNames;  // the index files of a folder, in order of preference
};

enum class LinkKind {
  Unchecked,  // another scheme (mailto:, javascript:, data:, ...), or nothing to follow
  Web,        // http, https, ftp, gopher, "www." and "//host" addresses
  Local,      // leads into the file system
};

// Where the part of a URL before its fragment leads from one folder.
struct LinkTarget {
  LinkKind kind = LinkKind::Unchecked;
  std::string path;              // Local: the absolute normal path it leads to
  bool leavesSite = false;       // outside every tree (or above the file system's root)
  bool folderLink = false;       // leads to a folder, that is to its index file
  std::int32_t listed = -1;      // the listed file it leads to, letter case as written
  std::int32_t caseListed = -1;  // else the one it leads to without regard to letter case
};

struct ResolvedLink {
  const LinkTarget* target = nullptr;  // valid until the next Resolve
  std::string_view writtenPath;        // the part of the URL before its query and fragment
  bool hasFragment = false;
  std::string_view fragment;  // as written, without '#'
};

// A fragment as written with its character references and percent escapes decoded: the
// fragment itself when it has none, else the decoded text kept in `room`.
std::string_view DecodeFragment(std::string_view fragment, std::string& room);

// The listed files by path, with letter case and without regard to ASCII letter case (as
// the file list's duplicate rule compares): made once, then only read, by every
// resolver at once.
class ListedPaths {
 public:
  explicit ListedPaths(const setup::FileList& files);
  // The listed file at exactly `path`, or -1.
  std::int32_t FindExactly(const std::string& path) const;
  // The listed file at exactly `path` (`listed`), else the first listed without regard
  // to letter case (`caseListed`); `room` holds the folded path.
  void FindListed(const std::string& path, std::string& room, std::int32_t& listed,
                  std::int32_t& caseListed) const;

 private:
  const setup::FileList& files_;
  std::unordered_map<std::string, std::int32_t> exact_;   // path -> first index
  std::unordered_map<std::string, std::int32_t> folded_;  // path, A-Z folded -> first index
};

// The first tree of `site` that holds `path` (compared with letter case, as the server's
// file system does), or nullptr.
const std::string* TreeOf(const Site& site, std::string_view path);

// One resolver per thread: it keeps the answers of the folder it is in. The saved-from
// index is only read (the scan fills it before the pages are scanned).
class LinkResolver {
 public:
  LinkResolver(const setup::FileList& files, const ListedPaths& listed,
               const scan::ScanOptions& options, const scan::SavedFromIndex& savedFrom,
               const Site& site, shared::text::PathStyle style = shared::text::NativePathStyle());

  // Resolves `url` (as written, surrounding white space removed) of page `fileIndex`.
  // The views of the answer look into `url`.
  ResolvedLink Resolve(std::string_view url, std::int32_t fileIndex);

 private:
  LinkTarget ResolveTarget(std::string_view beforeFragment, std::string_view writtenPath);
  void ResolveLocal(std::string path, LinkTarget& target);

  const setup::FileList& files_;
  const ListedPaths& listed_;
  const scan::ScanOptions& options_;
  const scan::SavedFromIndex& savedFrom_;
  const Site& site_;
  shared::text::PathStyle style_;
  std::string foldedPath_;  // room for a lookup
  // The targets of the values met on the pages of one folder (consecutive in the list),
  // by the value before its fragment: the same values recur from page to page.
  std::int32_t folderOf_ = -1;  // the page whose folder `folder_` is
  std::string folder_;
  std::unordered_map<std::string, LinkTarget> targets_;
  std::string key_;      // room for the lookups
  std::string decoded_;  // room for a decoded value
  LinkTarget self_;      // "#name": the page itself (kept for the page's next such link)
  LinkTarget nothing_;   // what leads nowhere
};

// Makes the absolute `path` lexically normal in place: "." and ".." elements resolved,
// separators ('/' and '\' both count) made single '/'s, none at the end. False when a
// ".." climbs above the root (the path is then left half made).
bool MakeNormal(std::string& path);

// The URL's path as written with the letter case of the listed file it leads to: its
// last names replaced, one by one from the end, by those of `listedPath` (less its index
// file name for a folder link).
std::string SpelledAsListed(std::string_view writtenPath, std::string_view listedPath,
                            bool folderLink);

}  // namespace hrefwise::check
