// Loads arbitrary bytes as a document, as it stands and as a UTF-16 one, and runs every
// search from a bounded spread of positions (the edges and the places where searches
// begin in use) and stepped from find to find, so that a run stays linear in the input;
// then feeds the bytes as text to the path and URL helpers.
// Besides the sanitizers it checks the promises the callers build on: results stay inside
// the document, and a value's length covers what was taken.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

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

// The positions from which the searches start: the edges of the text and a spread of
// the places where searches begin in real use (tag starts, value openings, the character
// after "=" or "("), at most kStarts of them. Each search is linear, so a run is too.
constexpr std::size_t kStarts = 16;
constexpr std::size_t kRawUnitBytes = 512;

std::vector<std::int64_t> Starts(const DocumentBuffer& document, bool edgesOnly) {
  const std::int64_t limit = SearchLimit(document);
  const int w = document.Width();
  std::vector<std::int64_t> places;
  for (std::int64_t p = 0; p < limit && !edgesOnly; p += w) {
    const char c = CharAt(document, p);
    if (c == '<' || c == '"' || c == '\'' || c == '\\') {
      places.push_back(p);
    } else if (c == '=' || c == '(') {
      places.push_back(p + w);
    }
  }
  if (edgesOnly) {
    return {-1, 0, 1, limit - w, limit};
  }
  std::vector<std::int64_t> starts = {-1, 0, 1, limit - w, limit - 1, limit, limit + 1};
  const std::size_t stride = places.size() / kStarts + 1;
  for (std::size_t i = 0; i < places.size(); i += stride) {
    starts.push_back(places[i]);
  }
  return starts;
}

// Every search from p: the tag search for every keyword; the block and attribute searches,
// which may run far, for the keywords their callers use and the fuzzed one.
void SearchFrom(const DocumentBuffer& document, std::int64_t p,
                const std::string_view (&keywords)[7], std::string& value) {
  const std::int64_t limit = SearchLimit(document);
  const int w = document.Width();
  for (std::string_view keyword : keywords) {
    const std::int64_t tag = FindTag(document, keyword, p);
    Check(tag == -1 || (tag >= p && tag < limit));
  }
  const std::string_view fuzzed = keywords[6];
  for (std::string_view keyword : {std::string_view("url("), fuzzed}) {
    // NoStop runs to the end of the text; it is stepped from find to find below.
    for (StopRule rule : {StopRule::StopAtTagStart, StopRule::StopAtTagEnd}) {
      const std::int64_t found = FindInBlock(document, keyword, p, rule);
      Check(found == -1 || (found >= p && found < limit));
    }
  }
  for (std::string_view keyword : {std::string_view("href"), std::string_view("a"), fuzzed}) {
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
    const std::int64_t opening = ValueOpeningWidth(document, p, mode);
    Check(stored == 0 || opening == quoteWidth);
  }
  const std::int64_t end = FindTagEnd(document, p);
  Check(end == -1 || (end > p && end <= limit));
}

void SearchEverywhere(const DocumentBuffer& document, std::string_view fuzzedKeyword,
                      bool edgesOnly) {
  const std::int64_t limit = SearchLimit(document);
  const int w = document.Width();
  const std::string_view keywords[] = {"", "a", "href", "url(", "!--", "SCRIPT", fuzzedKeyword};
  std::string value;
  for (std::int64_t p : Starts(document, edgesOnly)) {
    SearchFrom(document, p, keywords, value);
  }
  // Each search stepped from one find to the next, as the scanners step: every find is
  // met once, in order.
  for (std::string_view keyword : keywords) {
    std::int64_t last = -1;
    for (std::int64_t p = FindTag(document, keyword, 0); p != -1;
         p = FindTag(document, keyword, p + w)) {
      Check(p > last && p < limit);
      last = p;
    }
    last = -1;
    for (std::int64_t p = FindInBlock(document, keyword, 0, StopRule::NoStop); p != -1;
         p = FindInBlock(document, keyword, p + w, StopRule::NoStop)) {
      Check(p > last && p < limit);
      last = p;
    }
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
    SearchEverywhere(*document, keyword, false);
  }
  // The same text as UTF-16, one unit per byte, and the first bytes read as UTF-16 units
  // as they stand, which gives units of every kind (each one read through the code page
  // the slow way) but seldom a tag: searched from its edges only.
  std::string widened = "\xFF\xFE";
  for (char c : bytes) {
    widened.push_back(c);
    widened.push_back('\0');
  }
  if (auto wide = DocumentFromBytes(widened)) {
    SearchEverywhere(*wide, keyword, false);
  }
  if (auto wide = DocumentFromBytes("\xFF\xFE" + bytes.substr(0, kRawUnitBytes))) {
    SearchEverywhere(*wide, keyword, true);
  }
  UseAsText(bytes);
  return 0;
}
