// Loads arbitrary bytes as a document, as it stands and as a UTF-16 one, and runs every
// search from every position; then feeds the bytes as text to the path and URL helpers.
// Besides the sanitizers it checks the promises the callers build on: results stay inside
// the document, and a value's length covers what was taken.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "shared/text/document_search.h"
#include "shared/text/split_path.h"
#include "shared/text/url_text.h"

namespace {

using namespace shared::text;

void Check(bool condition) {
  if (!condition) {
    std::abort();
  }
}

void SearchEverywhere(const DocumentBuffer& document, std::string_view fuzzedKeyword) {
  const std::int64_t limit = SearchLimit(document);
  const int w = document.Width();
  const std::string_view keywords[] = {"", "a", "href", "url(", "!--", "SCRIPT", fuzzedKeyword};
  std::string value;
  for (std::int64_t p = -1; p <= limit + 1; ++p) {
    for (std::string_view keyword : keywords) {
      const std::int64_t tag = FindTag(document, keyword, p);
      Check(tag == -1 || (tag >= p && tag < limit));
      for (StopRule rule : {StopRule::StopAtTagStart, StopRule::StopAtTagEnd, StopRule::NoStop}) {
        const std::int64_t found = FindInBlock(document, keyword, p, rule);
        Check(found == -1 || (found >= p && found < limit));
      }
      std::int64_t valuePos = -1;
      const std::int64_t taken = FindAttribute(document, keyword, p, &value, &valuePos);
      Check(taken >= 0 && static_cast<std::int64_t>(value.size()) <= taken);
      Check(taken == 0 || (valuePos > p && valuePos + (taken - 1) * w < limit));
    }
    for (ValueMode mode : {ValueMode::TagValue, ValueMode::StyleValue, ValueMode::TagEndValue}) {
      std::int64_t length = 0;
      std::int64_t quoteWidth = 0;
      const std::int64_t stored = ExtractValue(document, p, &value, mode, &length, &quoteWidth);
      Check(stored == static_cast<std::int64_t>(value.size()));
      Check(stored == 0 || (length >= stored + quoteWidth && p + (length - 1) * w < limit));
      Check(quoteWidth >= 0 && quoteWidth <= 2);
    }
    const std::int64_t end = FindTagEnd(document, p);
    Check(end == -1 || (end > p && end <= limit));
  }
}

void UseAsText(std::string_view text) {
  for (PathStyle style : {PathStyle::Windows, PathStyle::Posix}) {
    const PathParts parts = SplitPath(text, style);
    Check(parts.name.size() <= text.size());
    for (PathForm form : {PathForm::FilePathForm, PathForm::UrlForm}) {
      std::string converted(text);
      ConvertSeparators(converted, form, style);
      Check(converted.size() == text.size());
      const std::size_t half = text.size() / 2;
      MakeRelativePath(text.substr(0, half), text.substr(half), form, style);
    }
  }
  std::string before;
  std::string fragment;
  SplitFragment(text, &before, &fragment);
  Check(before.size() + fragment.size() == text.size());
  std::string decoded(text);
  DecodeUrlText(decoded);
  Check(decoded.size() <= text.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string_view keyword = std::string_view(bytes).substr(0, size % 5);
  if (auto document = DocumentFromBytes(bytes)) {
    SearchEverywhere(*document, keyword);
  }
  if (auto wide = DocumentFromBytes("\xFF\xFE" + bytes)) {
    SearchEverywhere(*wide, keyword);
  }
  UseAsText(bytes);
  return 0;
}
