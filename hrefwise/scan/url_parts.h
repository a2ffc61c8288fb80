// A URL value taken apart for resolution: the path, which alone is looked up in the file
// list, and what rides along with it into every proposal, the query and the fragment.
//
// The query is the part from the first "?" that stands before any "#", and the fragment
// the part from the first "#", both as written: a server or a browser reads them, not the
// file system, and an escaped "?" or "#" ("%3F", "%23") belongs to the path. The path
// alone is decoded when asked.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "hrefwise/setup/file_list.h"
#include "shared/text/path_style.h"

namespace hrefwise::scan {

struct UrlParts {
  std::string path;      // decoded when asked, without query and fragment
  std::string query;     // from its "?" on, as written; empty when there is none
  std::string fragment;  // from its "#" on, as written; empty when there is none
  // The path, query and fragment in the file system's encoding (UTF-8), for a value of a
  // UTF-16 page, which is seen through Windows-1252: used only when `pathConverted`.
  std::string fileSystemPath;
  std::string fileSystemQuery;
  std::string fileSystemFragment;
  bool pathConverted = false;
  // The path of a local link to look up where its separators are not those of the
  // decoded path: in the Posix style a '\\' or '|' written in the link is a separator or
  // a drive's colon, one that an escape gives ("%5C", "%7C") a character of the name.
  // Used only when `localPathApart`.
  std::string localPath;
  bool localPathApart = false;

  // The path to look up among the listed files.
  std::string_view LookupPath() const {
    return pathConverted ? std::string_view(fileSystemPath) : std::string_view(path);
  }
  // The path of a local link to look up, its separators in file-path form in the Posix
  // style (LocalLinkPath).
  std::string_view LocalLookupPath() const {
    return localPathApart ? std::string_view(localPath) : LookupPath();
  }
  // The query and the fragment as a proposal writes them, in the program's encoding
  // (UTF-8 for a UTF-16 page, whose characters Windows-1252 may not have).
  std::string_view ProposalQuery() const {
    return pathConverted ? std::string_view(fileSystemQuery) : std::string_view(query);
  }
  std::string_view ProposalFragment() const {
    return pathConverted ? std::string_view(fileSystemFragment) : std::string_view(fragment);
  }
};

// How the value opens in the document, which decides the quotes of its proposals.
struct ValueOpening {
  bool quoted = false;                 // a double or single quote, or a backslash and '"'
  bool quotedOrParenthesized = false;  // the same, or the "(" of a style argument
  bool insideAttribute = false;        // inside an attribute value of its own (a srcset, ...)
  // The characters that would end the value where it stands: a proposal writes them as
  // escapes.
  std::string_view endsValue;
};

// Splits `value` into `parts` (whose room is reused); `decode` applies DecodeUrlText to
// the path. `fileSystemValue`, when given, is the same value in the file system's
// encoding (UTF-8) where the page's text is not (a UTF-16 page seen through
// Windows-1252); its path becomes `fileSystemPath`, decoded the same way, its character
// references as UTF-8, and its query and fragment `fileSystemQuery` and `fileSystemFragment`.
// `style` decides `localPath`.
void SplitUrlValue(std::string_view value, bool decode, UrlParts& parts,
                   const std::string* fileSystemValue = nullptr,
                   shared::text::PathStyle style = shared::text::NativePathStyle());
// The same for a value that `parts.path` holds on entry, taken apart in place.
void SplitUrlValueInPlace(bool decode, const std::string* fileSystemValue, UrlParts& parts,
                          shared::text::PathStyle style = shared::text::NativePathStyle());

// Converts the separators of a local link as it is written (not yet decoded) into
// file-path form, of a "file://" URL the part behind the scheme.
void ConvertLinkSeparators(std::string& link, shared::text::PathStyle style);

// The path of a web URL after its host ("/3/library/os.html" of
// "http://docs.example.org/3/library/os.html"); empty when it has none. `url` holds no
// query or fragment.
std::string_view WebUrlPath(std::string_view url);

// True when `text` begins with a URI scheme of two or more characters and ':' (a letter,
// then letters, digits, '+', '-' or '.'). A drive path ("C:\x") is not one.
bool BeginsWithUriScheme(std::string_view text);

// The folder of file `fileIndex` with the style's separator after it.
std::string PageFolderOf(const setup::FileList& files, std::int32_t fileIndex,
                         shared::text::PathStyle style);

// True for a "file://" URL (the scheme in any ASCII case).
bool IsFileUrl(std::string_view text);

// Into `out`, the file path that a local link names: for a "file://" URL (`fileUrl`,
// IsFileUrl of the link) the path after the scheme, for anything else the link after
// `pageFolder` (a folder with its separator), in file-path form, without "." elements
// between separators ("./x.htm" is "x.htm", as a browser reads it). In the Posix style
// the link's separators are in file-path form already (UrlParts::LocalLookupPath), and
// the folder's names are file names: neither is converted.
void LocalLinkPath(std::string_view pageFolder, std::string_view linkPath, bool fileUrl,
                   shared::text::PathStyle style, std::string& out);

// The listed file that the local link `linkPath` of page `pageIndex` leads to: a
// "file://" URL names its file, anything else is relative to the page's folder. The
// query and the fragment must be split off already (SplitUrlValue).
struct LinkedFile {
  std::int32_t index = -1;  // the listed file without regard to ASCII case, or -1
  bool exactCase = false;   // the link names it with the very letter case of its entry
};
LinkedFile FindLinkedFile(const setup::FileList& files, std::int32_t pageIndex,
                          std::string_view linkPath, shared::text::PathStyle style);

// The same for a value as written in page `pageIndex` (its query and fragment split off,
// decoded when asked, as the scan reads it). A value without a path (the page itself), a
// web URL or a URI of another scheme leads to no listed file here.
LinkedFile FindLinkedFileOfValue(const setup::FileList& files, std::int32_t pageIndex,
                                 std::string_view value, bool decode,
                                 shared::text::PathStyle style);

}  // namespace hrefwise::scan
