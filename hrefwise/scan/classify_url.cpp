#include "hrefwise/scan/classify_url.h"

#include "shared/text/document_search.h"
#include "shared/text/split_path.h"
#include "shared/text/url_text.h"

namespace hrefwise::scan {
namespace {

using shared::text::CharAt;
using shared::text::PathForm;

constexpr std::string_view kWebSchemes[] = {"http://", "https://", "ftp://", "gopher://"};
constexpr std::string_view kFileScheme = "file://";
constexpr std::string_view kWebAddressStart = "www.";
constexpr std::string_view kHttpScheme = "http://";
constexpr std::string_view kMailtoScheme = "mailto:";

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) {
    return false;
  }
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (!shared::text::SameCharNoCase(text[i], prefix[i])) {
      return false;
    }
  }
  return true;
}

bool IsLetter(char ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

// The value in the document opens with a quote (or, for the parenthesis test, "(").
bool OpensQuoted(const shared::text::DocumentBuffer& document, std::uint32_t valuePos,
                 bool parenthesisCounts) {
  const char first = CharAt(document, valuePos);
  if (first == '"' || first == '\'' || (parenthesisCounts && first == '(')) {
    return true;
  }
  return first == '\\' && CharAt(document, valuePos + document.Width()) == '"';
}

std::int32_t FindListed(const ScanContext& context, const std::string& path) {
  return context.files.FindInFileList(path, context.files.Count());
}

// FindByFileName from the first entry.
std::int32_t FindByName(const ScanContext& context, std::string_view text) {
  return FindByFileName(context.files, text, 0);
}

// The folder of file `fileIndex` with a separator after it.
const std::string& PageFolder(const ScanContext& context, std::int32_t fileIndex) {
  ClassifyCache& cache = *context.cache;
  if (cache.folderOf != fileIndex) {
    const auto separator = shared::text::FileSeparator(context.style);
    cache.folder = shared::text::SplitPath(context.files.Entry(static_cast<std::size_t>(fileIndex)),
                                           context.style)
                       .dir;
    if (cache.folder.empty() || cache.folder.back() != separator) {
      cache.folder.push_back(separator);
    }
    cache.folderOf = fileIndex;
  }
  return cache.folder;
}

// The path from file `fileIndex` to file `target` in URL form.
const std::string& RelativeUrl(const ScanContext& context, std::int32_t fileIndex,
                               std::int32_t target) {
  ClassifyCache& cache = *context.cache;
  if (cache.relativeFrom != fileIndex) {
    cache.relative.clear();
    cache.relativeFrom = fileIndex;
  }
  const auto it = cache.relative.find(target);
  if (it != cache.relative.end()) {
    return it->second;
  }
  std::string relative = shared::text::MakeRelativePath(
      context.files.Entry(static_cast<std::size_t>(fileIndex)),
      context.files.Entry(static_cast<std::size_t>(target)), PathForm::UrlForm, context.style);
  shared::text::ConvertSeparators(relative, PathForm::UrlForm, context.style);
  return cache.relative.emplace(target, std::move(relative)).first->second;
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

}  // namespace

bool BeginsWithUriScheme(std::string_view text) {
  if (text.empty() || !IsLetter(text[0])) {
    return false;
  }
  for (std::size_t i = 1; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == ':') {
      return i >= 2;
    }
    if (!IsLetter(ch) && !(ch >= '0' && ch <= '9') && ch != '+' && ch != '-' && ch != '.') {
      return false;
    }
  }
  return false;
}

std::int32_t FindByFileName(const setup::FileList& files, std::string_view text,
                            std::int32_t first) {
  if (first < 0) {
    first = 0;
  }
  return files.FindByFileName(text, static_cast<std::size_t>(first));
}

bool StandsInsideAttributeValue(LinkKind kind) {
  return kind == LinkKind::Srcset || kind == LinkKind::StyleAttribute || kind == LinkKind::Refresh;
}

void MakeLinkRecord(const ScanContext& context, const shared::text::DocumentBuffer& document,
                    std::int32_t fileIndex, std::int32_t tagPos, std::uint32_t valuePos,
                    std::int32_t valueLength, std::int32_t quoteWidth, std::int32_t target,
                    std::string_view urlText, std::string_view fragment, LinkKind kind) {
  std::string& foundText = context.cache->foundText;
  foundText.assign(urlText);
  foundText += fragment;
  std::string& newText = context.cache->newText;
  newText.clear();
  const bool insideAttribute = StandsInsideAttributeValue(kind);
  if (target >= 0) {
    const std::string& targetPath = context.files.Entry(static_cast<std::size_t>(target));
    const bool addQuotes = !insideAttribute && targetPath.find(' ') != std::string::npos &&
                           !OpensQuoted(document, valuePos, /*parenthesisCounts=*/true);
    const std::string_view quote = addQuotes ? "\"" : "";
    if (context.options.relativePaths) {
      const std::string& relative = RelativeUrl(context, fileIndex, target);
      newText += quote;
      newText += relative;
      newText += fragment;
      newText += quote;
    } else {
      newText += quote;
      newText += kFileScheme;
      newText += shared::text::EscapeFileUrlPath(targetPath, context.style);
      newText += fragment;
      newText += quote;
      shared::text::ConvertSeparators(newText, PathForm::UrlForm, context.style);
    }
    if (insideAttribute) {
      EscapeSpaces(newText);
    }
  } else if (!insideAttribute && !OpensQuoted(document, valuePos, /*parenthesisCounts=*/false)) {
    newText.assign("\"\"");
  }
  AddLinkRecord(context.table, newText, foundText, fileIndex, tagPos, valuePos, valueLength,
                quoteWidth, kind);
}

int ClassifyUrl(const ScanContext& context, const shared::text::DocumentBuffer& document,
                std::int32_t fileIndex, std::int32_t tagPos, std::uint32_t valuePos) {
  std::string& value = context.cache->value;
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
  context.cache->value.assign(found.text);
  return ClassifyTakenValue(context, document, fileIndex, tagPos, found.valuePos, found.valueLength,
                            found.quoteWidth, found.kind);
}

namespace {

// The rules of ClassifyUrl for the value now held in the cache's `value`.
int ClassifyTakenValue(const ScanContext& context, const shared::text::DocumentBuffer& document,
                       std::int32_t fileIndex, std::int32_t tagPos, std::uint32_t valuePos,
                       std::int32_t valueLength, std::int32_t quoteWidth, LinkKind kind) {
  std::string& value = context.cache->value;
  if (context.options.decode) {
    shared::text::DecodeUrlText(value);
  }
  // The part before the first '#' and the fragment from it on (as SplitFragment).
  const std::size_t hash = value.find('#');
  const std::string_view urlText = std::string_view(value).substr(0, hash);
  const std::string_view fragment =
      hash == std::string::npos ? std::string_view() : std::string_view(value).substr(hash);
  if (urlText.empty()) {
    return 0;
  }
  const std::int32_t length = valueLength;
  const std::int32_t width = quoteWidth;
  const auto record = [&](std::int32_t target) {
    MakeLinkRecord(context, document, fileIndex, tagPos, valuePos, length, width, target, urlText,
                   fragment, kind);
  };
  const ScanOptions& options = context.options;

  for (std::string_view scheme : kWebSchemes) {
    if (StartsWithNoCase(urlText, scheme)) {
      std::int32_t target = -1;
      const std::int32_t saved = FindSavedFrom(context.table, urlText);
      if (saved >= 0) {
        target = context.table.savedFrom(saved).fileIndex;
      } else if (options.findReplacements) {
        target = FindByName(context, urlText);
      }
      record(target);
      return 1;
    }
  }

  if (StartsWithNoCase(urlText, kFileScheme)) {
    std::string& path = context.cache->path;
    path.assign(urlText.substr(kFileScheme.size()));
    shared::text::ConvertSeparators(path, PathForm::FilePathForm, context.style);
    const std::int32_t listed = FindListed(context, path);
    if (listed >= 0) {
      if (!options.relativePaths) {
        return 0;  // sound and already absolute
      }
      record(listed);
      return 1;
    }
    record(FindByName(context, path));
    return 1;
  }

  if (options.addHttp && StartsWithNoCase(urlText, kWebAddressStart)) {
    const std::string web = std::string(kHttpScheme) + value;
    AddLinkRecord(context.table, web, value, fileIndex, tagPos, valuePos, length, width, kind);
    std::int32_t target = -1;
    const std::int32_t saved = FindSavedFrom(context.table, web);
    if (saved >= 0) {
      target = context.table.savedFrom(saved).fileIndex;
    } else if (options.findReplacements) {
      target = FindByName(context, web);
    }
    record(target);
    return 2;
  }

  if (StartsWithNoCase(urlText, kMailtoScheme) || BeginsWithUriScheme(urlText)) {
    return 0;
  }

  const std::size_t at = urlText.find('@');
  if (options.addMailto && at != std::string::npos) {
    const std::size_t dot = urlText.find('.');
    if (dot != std::string::npos && dot > at) {
      AddLinkRecord(context.table, std::string(kMailtoScheme) + value, value, fileIndex, tagPos,
                    valuePos, length, width, kind);
      return 1;
    }
  }

  const std::string& folder = PageFolder(context, fileIndex);
  std::string& path = context.cache->path;
  path.assign(folder);
  path += urlText;
  shared::text::ConvertSeparators(path, PathForm::FilePathForm, context.style);
  const std::int32_t listed = FindListed(context, path);
  if (listed >= 0) {
    if (options.relativePaths) {
      return 0;  // sound and already relative
    }
    record(listed);
    return 1;
  }
  record(FindByName(context, path));
  return 1;
}

}  // namespace

}  // namespace hrefwise::scan
