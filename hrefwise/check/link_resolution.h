// Where a link leads, as a web server serving the site's folders would take it: relative
// links against the page's folder, root-relative ones ("/x/y.htm") against the site's
// root, "file://" links as absolute paths; folder links to the folder's index file;
// queries and fragments apart from the path. The file list is the only truth: a target
// counts as present only when it is listed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hrefwise/check/listed_paths.h"
#include "hrefwise/check/local_paths.h"
#include "hrefwise/check/target_cache.h"
#include "hrefwise/scan/link_table.h"
#include "hrefwise/scan/scan_options.h"
#include "hrefwise/setup/file_list.h"
#include "shared/text/charset_declaration.h"
#include "shared/text/path_style.h"

namespace hrefwise::check {

// What a check takes as its site.
struct Site {
  // The folders a link may lead into: the folder PATHs, and the folder of each file
  // PATH; absolute and lexically normal, without a trailing separator but a root's.
  std::vector<std::string> trees;
  std::string root;                     // what root-relative links start from
  std::vector<std::string> indexNames;  // the index files of a folder, in order of preference
};

struct ResolvedLink {
  LinkTarget target;             // its path valid until the next Resolve
  std::string_view writtenPath;  // the part of the URL before its query and fragment
  bool hasFragment = false;
  std::string_view fragment;  // as written, without '#'
};

// A fragment as written with its character references and percent escapes decoded: the
// fragment itself when it has none, else the decoded text kept in `room`.
std::string_view DecodeFragment(std::string_view fragment, std::string& room);

// One resolver per thread: it keeps the answers of the folder it is in. The saved-from
// index is only read (the scan fills it before the pages are scanned).
class LinkResolver {
 public:
  LinkResolver(const setup::FileList& files, const scan::ScanOptions& options,
               const scan::SavedFromIndex& savedFrom, const Site& site,
               shared::text::PathStyle style = shared::text::NativePathStyle());

  // Resolves `url` (as written, surrounding white space removed) of page `fileIndex`,
  // its path read in the page's declared `charset`. The views of the answer look into
  // `url`.
  ResolvedLink Resolve(std::string_view url, std::int32_t fileIndex,
                       shared::text::DeclaredCharset charset = shared::text::DeclaredCharset::None);
  // The folder relative links were last resolved against: that of the page of the last
  // Resolve of a value with a path.
  const std::string& Folder() const { return folder_; }

 private:
  // Works out the target, its path into `path_`.
  LinkTarget ResolveTarget(std::string_view beforeFragment, std::string_view writtenPath);
  // The target of the file path in `path_`.
  void ResolveLocal(LinkTarget& target);

  const setup::FileList& files_;
  const scan::ScanOptions& options_;
  const scan::SavedFromIndex& savedFrom_;
  const Site& site_;
  shared::text::PathStyle style_;
  // The targets of the values met on the pages of one folder (consecutive in the list).
  std::int32_t folderOf_ = -1;  // the page whose folder `folder_` is
  std::string folder_;
  TargetCache targets_;
  std::string path_;       // room for a target's path
  std::string candidate_;  // room for an index file's path
  std::string decoded_;    // room for a decoded value
  std::string read_;       // room for a value read in its page's character set
};

}  // namespace hrefwise::check
