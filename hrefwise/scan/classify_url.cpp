#include "hrefwise/scan/classify_url.h"

#include <algorithm>

#include "shared/text/code_page.h"
#include "shared/text/document_search.h"
#include "shared/text/split_path.h"
#include "shared/text/url_text.h"
#include "shared/text/wide_text.h"

namespace hrefwise::scan {
namespace {

using shared::text::CharAt;
using shared::text::PathForm;

constexpr std::string_view kWebSchemes[] = {"http://", "https://", "ftp://", "gopher://"};
constexpr std::string_view kFileScheme = "file://";
constexpr std::string_view kWebAddressStart = "www.";
constexpr std::string_view kHttpScheme = "http://";
constexpr std::string_view kMailtoScheme = "mailto:";

using shared::text::StartsWithNoCase;

// What ends a value as the scanners read it, by how it opens: its closing quote, ")"
// for a style argument in parentheses, either quote for a value without quotes or one
// inside an attribute value of its own (whose quote is not known here); "<" and ">" end
// a tag's value whatever its quotes, and "{" and "}" a style argument's.
constexpr std::string_view kEndsDoubleQuoted = "\"<>";
constexpr std::string_view kEndsSingleQuoted = "'<>";
constexpr std::string_view kEndsUnquoted = "\"'<>";
constexpr std::string_view kEndsStyleDoubleQuoted = "\"<>{}";
constexpr std::string_view kEndsStyleSingleQuoted = "'<>{}";
constexpr std::string_view kEndsStyleUnquoted = "\"'<>{}";
constexpr std::string_view kEndsParenthesized = "\"'()<>{}";

std::int32_t FindListed(const ScanContext& context, const std::string& path) {
  return context.files.FindInFileList(path, context.files.Count());
}

// The folder of file `fileIndex` with a separator after it.
const std::string& PageFolder(const ScanContext& context, std::int32_t fileIndex) {
  ClassifyCache& cache = *context.scratch;
  if (cache.folderOf != fileIndex) {
    cache.folder = PageFolderOf(context.files, fileIndex, context.style);
    cache.folderOf = fileIndex;
  }
  return cache.folder;
}

// The path from file `fileIndex` to file `target` in URL form, its names escaped as a
// link holds them (EscapeFileUrlPath). The two paths are escaped before they are
// compared, so that nothing of a name counts as a separator or a drive's colon.
const std::string& RelativeUrl(const ScanContext& context, std::int32_t fileIndex,
                               std::int32_t target) {
  ClassifyCache& cache = *context.scratch;
  if (cache.relativeFrom != fileIndex) {
    cache.relative.clear();
    cache.relativeFrom = fileIndex;
    cache.relativePage = shared::text::EscapeFileUrlPath(
        context.files.Entry(static_cast<std::size_t>(fileIndex)), context.style);
  }
  const auto it = cache.relative.find(target);
  if (it != cache.relative.end()) {
    return it->second;
  }
  std::string relative = shared::text::MakeRelativePath(
      cache.relativePage,
      shared::text::EscapeFileUrlPath(context.files.Entry(static_cast<std::size_t>(target)),
                                      context.style),
      PathForm::UrlForm, context.style);
  shared::text::ConvertSeparators(relative, PathForm::UrlForm, context.style);
  return cache.relative.emplace(target, std::move(relative)).first->second;
}

// The file path that the "file://" URL `urlText` names, into `path`, and its file list
// entry or -1.
std::int32_t ListedFileUrl(const ScanContext& context, std::string_view urlText,
                           std::string& path) {
  LocalLinkPath(std::string_view(), urlText, /*fileUrl=*/true, context.style, path);
  return FindListed(context, path);
}

// The file path that the relative link `urlText` of file `fileIndex` names, into `path`,
// and its file list entry or -1. The pages of one folder link to the same few files
// again and again (menus, style sheets, pictures), so the answers are kept for the
// folder of the pages being scanned; they depend on the folder and the link alone.
std::int32_t ListedRelativeLink(const ScanContext& context, std::int32_t fileIndex,
                                std::string_view urlText, std::string& path) {
  ClassifyCache& cache = *context.scratch;
  const std::string& folder = PageFolder(context, fileIndex);
  if (cache.linksFolder != folder) {
    cache.linksFolder = folder;
    cache.links.Clear();
  }
  std::int32_t listed = -1;
  if (cache.links.Find(urlText, path, listed)) {
    return listed;
  }
  LocalLinkPath(folder, urlText, /*fileUrl=*/false, context.style, path);
  listed = FindListed(context, path);
  cache.links.Keep(urlText, path, listed);
  return listed;
}

// A space of a path written inside an attribute value of its own would split it.
void EscapeSpaces(std::string& text) {
  for (std::size_t at = text.find(' '); at != std::string::npos; at = text.find(' ', at)) {
    text.replace(at, 1, "%20");
  }
}

int ClassifyTakenValue(const ScanContext& context, const shared::text::DocumentBuffer& document,
                       std::int32_t fileIndex, std::int32_t tagPos, std::uint32_t valuePos,
                       std::int32_t valueLength, std::int32_t quoteWidth, LinkKind kind);

// The value that `cache.parts.path` holds as UTF-8, the file system's encoding, where the
// page's text is not: a UTF-16 page is seen through Windows-1252, in which a character
// outside ASCII is another byte or '_', and a character reference is decoded to one.
// Null for every other value (8-bit pages keep their bytes), which costs a look at the
// value and nothing more.
const std::string* FileSystemValue(const shared::text::DocumentBuffer& document,
                                   std::uint32_t valuePos, std::int32_t quoteWidth,
                                   ClassifyCache& cache) {
  const std::string& seen = cache.parts.path;
  if (!document.isWide || std::none_of(seen.begin(), seen.end(), [](char ch) {
        return static_cast<unsigned char>(ch) >= 0x80 || ch == shared::text::kUnmappedChar ||
               ch == '&';
      })) {
    return nullptr;
  }
  // The value is read again from its units, so that a character without a Windows-1252
  // byte names its file too.
  std::string& value = cache.fileSystemValue;
  shared::text::SeenTextAsUtf8(
      document, valuePos + static_cast<std::int64_t>(quoteWidth) * document.Width(), seen, value);
  return &value;
}

}  // namespace

std::int32_t FindByFileName(const setup::FileList& files, std::string_view text,
                            std::int32_t first) {
  if (first < 0) {
    first = 0;
  }
  return files.FindByFileName(text, static_cast<std::size_t>(first));
}

void ProposalText(const ScanContext& context, std::int32_t fileIndex, std::int32_t target,
                  const ValueOpening& opening, std::string_view query, std::string_view fragment,
                  std::string& newText) {
  newText.clear();
  if (target >= 0) {
    const std::string& targetPath = context.files.Entry(static_cast<std::size_t>(target));
    std::string& pathText = context.scratch->pathText;
    const bool addQuotes = !opening.insideAttribute && targetPath.find(' ') != std::string::npos &&
                           !opening.quotedOrParenthesized;
    const std::string_view quote = addQuotes ? "\"" : "";
    newText += quote;
    // The path as the value can hold it: escapes for what would change the URL's meaning
    // or end the value (the writer writes the name's characters as they are).
    if (context.options.relativePaths) {
      pathText = RelativeUrl(context, fileIndex, target);
    } else {
      pathText = shared::text::EscapeFileUrlPath(targetPath, context.style);
    }
    shared::text::PercentEscapeChars(pathText, opening.endsValue);
    shared::text::PercentEscapeControls(pathText);
    if (context.options.relativePaths) {
      newText += pathText;
      newText += query;
      newText += fragment;
      newText += quote;
    } else {
      newText += kFileScheme;
      newText += pathText;
      newText += fragment;
      newText += quote;
      shared::text::ConvertSeparators(newText, PathForm::UrlForm, context.style);
      // The query goes in as written, after the converted path (conversion keeps lengths).
      newText.insert(quote.size() + kFileScheme.size() + pathText.size(), query);
    }
    if (opening.insideAttribute) {
      EscapeSpaces(newText);
    }
  } else if (!opening.insideAttribute && !opening.quoted) {
    newText.assign("\"\"");
  }
}

bool StandsInsideAttributeValue(LinkKind kind) {
  return kind == LinkKind::Srcset || kind == LinkKind::StyleAttribute || kind == LinkKind::Refresh;
}

ValueOpening OpeningAt(const shared::text::DocumentBuffer& document, std::uint32_t valuePos,
                       std::int32_t tagPos, LinkKind kind) {
  ValueOpening opening;
  const char first = CharAt(document, valuePos);
  const bool doubleQuoted =
      first == '"' || (first == '\\' && CharAt(document, valuePos + document.Width()) == '"');
  opening.quoted = doubleQuoted || first == '\'';
  opening.quotedOrParenthesized = opening.quoted || first == '(';
  opening.insideAttribute = StandsInsideAttributeValue(kind);
  const bool styleArgument = tagPos == kStyleUrlTag || kind == LinkKind::StyleAttribute;
  if (first == '(') {
    opening.endsValue = kEndsParenthesized;
  } else if (opening.insideAttribute || !opening.quoted) {
    opening.endsValue = styleArgument ? kEndsStyleUnquoted : kEndsUnquoted;
  } else if (doubleQuoted) {
    opening.endsValue = styleArgument ? kEndsStyleDoubleQuoted : kEndsDoubleQuoted;
  } else {
    opening.endsValue = styleArgument ? kEndsStyleSingleQuoted : kEndsSingleQuoted;
  }
  return opening;
}

void MakeLinkRecord(const ScanContext& context, const shared::text::DocumentBuffer& document,
                    std::int32_t fileIndex, std::int32_t tagPos, std::uint32_t valuePos,
                    std::int32_t valueLength, std::int32_t quoteWidth, std::int32_t target,
                    const UrlParts& parts, LinkKind kind) {
  std::string& foundText = context.scratch->foundText;
  foundText.assign(parts.path);
  foundText += parts.query;
  foundText += parts.fragment;
  std::string& newText = context.scratch->newText;
  ProposalText(context, fileIndex, target, OpeningAt(document, valuePos, tagPos, kind),
               parts.ProposalQuery(), parts.ProposalFragment(), newText);
  AddLinkRecord(context.table, newText, foundText, fileIndex, tagPos, valuePos, valueLength,
                quoteWidth, kind);
}

void SettlePageProposals(const ScanContext& context, std::int32_t fileIndex) {
  PageVotes& votes = context.scratch->votes;
  if (votes.fileIndex != fileIndex) {
    return;
  }
  const std::string* folder = votes.WinningFolder();
  if (folder != nullptr) {
    std::string candidate;
    for (const PageVotes::Pending& pending : votes.pending) {
      candidate.assign(*folder);
      candidate += pending.linkText;
      // The tied namesake at exactly F + link text, else the first the duplicate rule finds.
      const auto exact =
          std::find_if(pending.tied.begin(), pending.tied.end(), [&](std::int32_t index) {
            return context.files.Entry(static_cast<std::size_t>(index)) == candidate;
          });
      const std::int32_t at = exact != pending.tied.end() ? *exact : FindListed(context, candidate);
      if (at < 0 || at == pending.tied.front() ||
          std::find(pending.tied.begin(), pending.tied.end(), at) == pending.tied.end()) {
        continue;  // rule 3 stands
      }
      std::string& newText = context.scratch->newText;
      ProposalText(context, fileIndex, at, pending.opening, pending.query, pending.fragment,
                   newText);
      SetNewText(context.table, pending.record, newText);
    }
  }
  votes.fileIndex = -1;
  votes.votes.clear();
  votes.pending.clear();
}

int ClassifyUrl(const ScanContext& context, const shared::text::DocumentBuffer& document,
                std::int32_t fileIndex, std::int32_t tagPos, std::uint32_t valuePos) {
  std::string& value = context.scratch->parts.path;  // taken apart in place later
  std::int64_t valueLength = 0;
  std::int64_t quoteWidth = 0;
  const auto mode = tagPos == kStyleUrlTag ? shared::text::ValueMode::StyleValue
                                           : shared::text::ValueMode::TagValue;
  if (shared::text::ExtractValue(document, valuePos, &value, mode, &valueLength, &quoteWidth) ==
          0 ||
      value.empty()) {
    return 0;
  }
  return ClassifyTakenValue(context, document, fileIndex, tagPos, valuePos,
                            static_cast<std::int32_t>(valueLength),
                            static_cast<std::int32_t>(quoteWidth), LinkKind::Tag);
}

int ClassifyFoundValue(const ScanContext& context, const shared::text::DocumentBuffer& document,
                       std::int32_t fileIndex, std::int32_t tagPos, const FoundValue& found) {
  if (found.text.empty()) {
    return 0;
  }
  context.scratch->parts.path.assign(found.text);
  return ClassifyTakenValue(context, document, fileIndex, tagPos, found.valuePos, found.valueLength,
                            found.quoteWidth, found.kind);
}

namespace {

// The rules of ClassifyUrl for the value that the cache's `parts.path` holds.
int ClassifyTakenValue(const ScanContext& context, const shared::text::DocumentBuffer& document,
                       std::int32_t fileIndex, std::int32_t tagPos, std::uint32_t valuePos,
                       std::int32_t valueLength, std::int32_t quoteWidth, LinkKind kind) {
  ClassifyCache& cache = *context.scratch;
  cache.votes.StartPage(fileIndex);
  UrlParts& parts = cache.parts;
  context.observer.UrlTaken(document, TakenUrl{fileIndex, tagPos, valuePos, valueLength, quoteWidth,
                                               parts.path, context.table.recordCount()});
  const ScanOptions& options = context.options;
  SplitUrlValueInPlace(options.decode, FileSystemValue(document, valuePos, quoteWidth, cache),
                       parts, context.style);
  const std::string_view urlText = parts.path;
  // What is looked up among the listed files: the path in the file system's encoding.
  const std::string_view lookupPath = parts.LookupPath();
  const std::string_view query = parts.query;
  const std::string_view fragment = parts.fragment;
  if (urlText.empty()) {
    return 0;  // only a fragment or a query: the page itself
  }
  const std::int32_t length = valueLength;
  const std::int32_t width = quoteWidth;
  const auto record = [&](std::int32_t target) {
    MakeLinkRecord(context, document, fileIndex, tagPos, valuePos, length, width, target, parts,
                   kind);
  };
  // Saved pages may differ by their query alone: the saved-from addresses are compared
  // with it (and for a "www." address with the fragment), decoded as the addresses were.
  std::string& lookup = cache.lookup;
  const auto setLookup = [&](std::string_view before, std::string_view after) {
    lookup.assign(query);
    lookup += after;
    if (options.decode) {
      shared::text::DecodeUrlText(lookup);
    }
    lookup.insert(0, before);
  };
  const auto webTarget = [&](std::string_view nameOf) {
    const SavedFromIndex& savedFrom =
        context.savedFrom != nullptr ? *context.savedFrom : context.table.savedFromIndex();
    const std::int32_t saved = savedFrom.Find(lookup);
    if (saved >= 0) {
      return savedFrom.entry(saved).fileIndex;
    }
    if (!options.findReplacements) {
      return -1;
    }
    RankNamesakes(context.files, nameOf, WebUrlPath(nameOf), cache.choice);
    return cache.choice.target;
  };
  std::string& path = cache.path;

  for (std::string_view scheme : kWebSchemes) {
    if (StartsWithNoCase(urlText, scheme)) {
      setLookup(urlText, "");
      record(webTarget(lookupPath));
      return 1;
    }
  }

  if (options.addHttp && StartsWithNoCase(urlText, kWebAddressStart)) {
    // The found text with "http://" before it; the saved-from comparison keeps the
    // fragment, the same-name search looks at the path alone.
    std::string& foundText = cache.foundText;
    foundText.assign(urlText);
    foundText += query;
    foundText += fragment;
    // The proposal in the program's encoding, as every proposal is.
    const std::string web = std::string(kHttpScheme) + std::string(lookupPath) +
                            std::string(parts.ProposalQuery()) +
                            std::string(parts.ProposalFragment());
    AddLinkRecord(context.table, web, foundText, fileIndex, tagPos, valuePos, length, width, kind);
    path.assign(kHttpScheme);
    path += urlText;
    setLookup(path, fragment);
    path.assign(kHttpScheme);
    path += lookupPath;
    record(webTarget(path));
    return 2;
  }

  const bool fileUrl = IsFileUrl(urlText);
  if (!fileUrl && (StartsWithNoCase(urlText, kMailtoScheme) || BeginsWithUriScheme(urlText))) {
    return 0;
  }

  const std::size_t at = urlText.find('@');
  if (!fileUrl && options.addMailto && at != std::string::npos) {
    const std::size_t dot = urlText.find('.');
    if (dot != std::string::npos && dot > at) {
      std::string& foundText = cache.foundText;
      foundText.assign(urlText);
      foundText += query;
      foundText += fragment;
      const std::string mail = std::string(kMailtoScheme) + std::string(lookupPath) +
                               std::string(parts.ProposalQuery()) +
                               std::string(parts.ProposalFragment());
      AddLinkRecord(context.table, mail, foundText, fileIndex, tagPos, valuePos, length, width,
                    kind);
      return 1;
    }
  }

  // A local link: a "file://" URL or a path relative to the page.
  const auto listedLocal = [&](std::string_view text, std::string& named) {
    return fileUrl ? ListedFileUrl(context, text, named)
                   : ListedRelativeLink(context, fileIndex, text, named);
  };
  const std::string_view localPath = parts.LocalLookupPath();
  std::int32_t listed = listedLocal(localPath, path);
  // Bytes that are no UTF-8 (a page in Windows-1252 or Latin-1 naming "caf\xE9.htm") are
  // read as Windows-1252, as a browser reads a page that names no other character set
  // and as Windows names files in its ANSI code page: where the bytes as they stand lead
  // to no listed file, "caf\xE9.htm" finds "café.htm", and its namesakes are sought by
  // that name when the bytes have none.
  if (listed < 0 && !shared::text::IsNameUtf8(localPath)) {
    std::string& reading = cache.codePageLookup;
    reading.clear();
    shared::text::AppendCodePageAsUtf8(localPath, reading);
    const std::int32_t read = listedLocal(reading, cache.codePagePath);
    if (read >= 0 || context.files.EntriesNamed(path).empty()) {
      listed = read;
      path.swap(cache.codePagePath);
    }
  }
  if (listed >= 0) {
    // Sound; a record only where its form is to change between absolute and relative.
    if (fileUrl != options.relativePaths) {
      return 0;
    }
    record(listed);
    return 1;
  }
  RankNamesakes(context.files, path, path, cache.choice);
  const std::int32_t recordIndex = context.table.recordCount();
  record(cache.choice.target);
  if (fileUrl) {
    return 1;
  }
  PageVotes& votes = cache.votes;
  std::string& linkText = cache.linkText;
  linkText.assign(path, PageFolder(context, fileIndex).size());
  if (!cache.choice.tied.empty()) {
    votes.pending.push_back(
        {recordIndex, cache.choice.tied, WithoutDotElements(linkText, context.style),
         OpeningAt(document, valuePos, tagPos, kind), std::string(parts.ProposalQuery()),
         std::string(parts.ProposalFragment())});
  }
  if (cache.choice.namesakes > 0 && MayVote(linkText)) {
    const std::string_view folder = VotedFolder(context.files, linkText);
    if (!folder.empty()) {
      votes.AddVote(folder);
    }
  }
  return 1;
}

}  // namespace

}  // namespace hrefwise::scan
