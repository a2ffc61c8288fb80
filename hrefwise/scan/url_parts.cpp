/*
 * Takes a URL value apart into path, query and fragment, and leads the path of a local link to an
 * entry of the file list. SplitUrlValueInPlace cuts the fragment, then the query, and decodes only
 * what is left; LocalLinkPath joins that path to the page's folder, and FindConvertedLink looks it
 * up. Separators are converted before escapes are decoded, since afterwards a written separator
 * and an escaped one look the same. A UrlParts may be reused from value to value, so its flags
 * tell which of its fields belong to the current one.
 */
#include "hrefwise/scan/url_parts.h"

#include <algorithm>

#include "shared/text/document_search.h"
#include "shared/text/numeric_reference.h"
#include "shared/text/split_path.h"
#include "shared/text/url_text.h"

namespace hrefwise::scan {
namespace {

constexpr std::string_view kFileScheme = "file://";
constexpr std::string_view kSchemeEnd = "://";

using shared::text::StartsWithNoCase;

bool IsLetter(char ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

}  // namespace

bool BeginsWithUriScheme(std::string_view text) {
  if (text.empty() || !IsLetter(text[0])) {
    return false;
  }
  for (std::size_t i = 1; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == ':') {
      // A colon at index 1 follows a single letter, as in "C:\x", and means a drive; in "http:" it
      // stands at index 4.
      return i >= 2;
    }
    // A character such as '/' ends the test, so the colon in "dir/a:b" makes no scheme.
    if (!IsLetter(ch) && !(ch >= '0' && ch <= '9') && ch != '+' && ch != '-' && ch != '.') {
      return false;
    }
  }
  return false;
}

void ConvertLinkSeparators(std::string& link, shared::text::PathStyle style) {
  if (!IsFileUrl(link)) {
    shared::text::ConvertSeparators(link, shared::text::PathForm::FilePathForm, style);
    return;
  }
  std::string path = link.substr(kFileScheme.size());
  shared::text::ConvertSeparators(path, shared::text::PathForm::FilePathForm, style);
  link.replace(kFileScheme.size(), std::string::npos, path);
}

void SplitUrlValue(std::string_view value, bool decode, UrlParts& parts,
                   const std::string* fileSystemValue, shared::text::PathStyle style) {
  parts.path.assign(value);
  SplitUrlValueInPlace(decode, fileSystemValue, parts, style);
}

void SplitUrlValueInPlace(bool decode, const std::string* fileSystemValue, UrlParts& parts,
                          shared::text::PathStyle style) {
  std::string& rest = parts.path;
  const std::size_t hash = shared::text::FindFragmentMark(rest);
  // A "?" after the "#" is part of the fragment.
  const std::size_t question = rest.find('?');
  if (hash == std::string::npos) {
    parts.fragment.clear();
  } else {
    parts.fragment.assign(rest, hash);
    rest.erase(hash);
  }
  // The position was found before the fragment was cut, so one at or past the new end lay in the
  // fragment. In "a.htm#b?c" the "?" is at 7 and the path now has 5 characters: no query. In
  // "a.htm?x#b" it is at 5 of 7, which gives "?x". A missing "?" is npos and fails the test too.
  if (question < rest.size()) {
    parts.query.assign(rest, question);
    rest.erase(question);
  } else {
    parts.query.clear();
  }
  // When this is false the fileSystem fields keep what an earlier value left in them, so they must
  // be read through the accessors.
  parts.pathConverted = fileSystemValue != nullptr;
  if (parts.pathConverted) {
    // "?" and "#" are ASCII: the path ends at the same character in both encodings.
    std::string& path = parts.fileSystemPath;
    const std::string_view value = *fileSystemValue;
    const std::size_t pathEnd = shared::text::FindPathEnd(value);
    path.assign(value.substr(0, pathEnd));
    const std::size_t fragmentStart = shared::text::FindFragmentMark(value);
    // Without a fragment fragmentStart is npos, and substr shortens the count to what the value
    // holds.
    parts.fileSystemQuery.assign(pathEnd < fragmentStart
                                     ? value.substr(pathEnd, fragmentStart - pathEnd)
                                     : std::string_view());
    parts.fileSystemFragment.assign(
        fragmentStart == std::string_view::npos ? std::string_view() : value.substr(fragmentStart));
    if (decode) {
      // Character references go first, because the characters they yield may be part of a percent
      // escape.
      shared::text::DecodeEntityReferences(path, /*asUtf8=*/true);
      shared::text::DecodePercentEscapes(path);
    }
  }
  // A Posix link written with '\\' or '|' (rare) is looked up with those converted
  // before its escapes are decoded; every other link's decoded path holds its separators
  // in file-path form already.
  parts.localPathApart =
      style == shared::text::PathStyle::Posix && rest.find_first_of("\\|") != std::string::npos;
  // The test above reads the path while it is undecoded, so a written '\\' counts and "%5C" does
  // not. With decoding, "a\b%5Cc" becomes "a/b%5Cc" and then "a/b\c", whose backslash belongs to
  // the name.
  if (parts.localPathApart) {
    std::string& local = parts.localPath;
    if (parts.pathConverted) {
      // Taken from the value again, because fileSystemPath may be decoded by now.
      local.assign(*fileSystemValue, 0,
                   std::min(shared::text::FindPathEnd(*fileSystemValue), fileSystemValue->size()));
    } else {
      local.assign(rest);
    }
    ConvertLinkSeparators(local, style);
    if (decode) {
      shared::text::DecodeEntityReferences(local, /*asUtf8=*/parts.pathConverted);
      shared::text::DecodePercentEscapes(local);
    }
  }
  // Must stay last: the steps above need the path as written.
  if (decode) {
    shared::text::DecodeUrlText(rest);
  }
}

std::string_view WebUrlPath(std::string_view url) {
  const std::size_t schemeEnd = url.find(kSchemeEnd);
  const std::size_t hostStart = schemeEnd == std::string_view::npos ? 0 : schemeEnd + 3;
  const std::size_t pathStart = url.find('/', hostStart);
  return pathStart == std::string_view::npos ? std::string_view() : url.substr(pathStart);
}

// LocalLinkPath appends the link directly, so the result must end in a separator; an empty folder
// becomes the separator alone. fileIndex must be a valid entry, as it is cast to an unsigned
// index.
std::string PageFolderOf(const setup::FileList& files, std::int32_t fileIndex,
                         shared::text::PathStyle style) {
  const char separator = shared::text::FileSeparator(style);
  std::string folder =
      shared::text::SplitPath(files.Entry(static_cast<std::size_t>(fileIndex)), style).dir;
  if (folder.empty() || folder.back() != separator) {
    folder.push_back(separator);
  }
  return folder;
}

// Removes every "." element that stands between two separators: "a/./b" names "a/b".
void DropDotElements(std::string& path) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    // The separator before the "." is dropped and the one after it is examined next, so "a/././b"
    // shrinks to "a/b" in one pass. ".." fails the test and stays, as does a "." at the very end.
    const bool dotElement = i + 2 < path.size() && shared::text::IsSeparator(path[i]) &&
                            path[i + 1] == '.' && shared::text::IsSeparator(path[i + 2]);
    if (dotElement) {
      ++i;  // the "." goes, the next separator stays
      continue;
    }
    path[kept++] = path[i];
  }
  path.resize(kept);
}

bool IsFileUrl(std::string_view text) {
  return StartsWithNoCase(text, kFileScheme);
}

// out is overwritten before linkPath is read, so neither view may point into it. With fileUrl set,
// linkPath must really begin with the scheme, whose length is cut unchecked.
void LocalLinkPath(std::string_view pageFolder, std::string_view linkPath, bool fileUrl,
                   shared::text::PathStyle style, std::string& out) {
  if (fileUrl) {
    out.assign(linkPath.substr(kFileScheme.size()));
  } else {
    out.assign(pageFolder);
    out.append(linkPath);
  }
  if (style != shared::text::PathStyle::Posix) {
    shared::text::ConvertSeparators(out, shared::text::PathForm::FilePathForm, style);
  }
  if (out.find('.') != std::string::npos) {
    DropDotElements(out);
  }
}

namespace {

// FindLinkedFile of a link whose separators are in file-path form already.
LinkedFile FindConvertedLink(const setup::FileList& files, std::int32_t pageIndex,
                             std::string_view linkPath, shared::text::PathStyle style) {
  std::string path;
  LocalLinkPath(PageFolderOf(files, pageIndex, style), linkPath, IsFileUrl(linkPath), style, path);
  LinkedFile linked;
  linked.index = files.FindInFileList(path, files.Count());
  if (linked.index >= 0) {
    // The list is searched without regard to case, so the spelling is compared separately, with
    // ".." elements resolved first. From folder "/s/a/" the link "../B.htm" resolves to
    // "/s/B.htm", which is not exact for an entry "/s/b.htm". A path that cannot be resolved
    // counts as not exact.
    const std::optional<std::string> resolved = setup::ResolveParentElements(path);
    linked.exactCase = resolved && *resolved == files.Entry(static_cast<std::size_t>(linked.index));
  }
  return linked;
}

}  // namespace

LinkedFile FindLinkedFile(const setup::FileList& files, std::int32_t pageIndex,
                          std::string_view linkPath, shared::text::PathStyle style) {
  std::string link(linkPath);
  ConvertLinkSeparators(link, style);
  return FindConvertedLink(files, pageIndex, link, style);
}

LinkedFile FindLinkedFileOfValue(const setup::FileList& files, std::int32_t pageIndex,
                                 std::string_view value, bool decode,
                                 shared::text::PathStyle style) {
  UrlParts parts;
  SplitUrlValue(value, decode, parts, nullptr, style);
  // A value such as "#top" leaves an empty path, which would otherwise be looked up as the page's
  // folder.
  if (parts.path.empty() ||
      (BeginsWithUriScheme(parts.path) && !StartsWithNoCase(parts.path, kFileScheme))) {
    return {};
  }
  // Goes past FindLinkedFile on purpose: converting the decoded path again would turn a backslash
  // that came from "%5C" into a separator in the Posix style.
  return FindConvertedLink(files, pageIndex, parts.LocalLookupPath(), style);
}

}  // namespace hrefwise::scan
