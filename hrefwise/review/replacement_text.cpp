/*
 * Builds the proposal stored for a record from the edit text, deciding on the marker by the text
 * and on the quotes by the record's present proposal.
 */
#include "hrefwise/review/replacement_text.h"

#include "hrefwise/review/new_text.h"
#include "shared/text/url_text.h"

namespace hrefwise::review {
namespace {

constexpr std::string_view kMailtoScheme = "mailto:";
constexpr std::string_view kFileScheme = "file://";
constexpr std::string_view kSchemeSeparator = "://";

bool IsAbsoluteFilePath(std::string_view text, shared::text::PathStyle style) {
  // The size test must come first, as it guards the indexing. "c:/web" is refused for its forward
  // slash.
  if (style == shared::text::PathStyle::Windows) {
    return text.size() >= 3 && text[1] == ':' && text[2] == '\\';
  }
  return !text.empty() && text[0] == '/';
}

}  // namespace

bool TakesRelativeMarker(std::string_view editText, shared::text::PathStyle style) {
  if (editText.empty() || editText.starts_with(kMailtoScheme)) {
    return false;
  }
  if (editText.starts_with(kFileScheme)) {
    return true;
  }
  return editText.find(kSchemeSeparator) == std::string_view::npos &&
         IsAbsoluteFilePath(editText, style);
}

std::string ReplacementNewText(std::string_view currentNewText, std::string_view editText,
                               bool relativeWanted, shared::text::PathStyle style) {
  // Just the quoting is carried over; a marker in the present proposal is dropped unless the new
  // text earns one.
  const bool quoted = ParseNewText(currentNewText).quoted;
  std::string text;
  // The marker goes outside the quotes because ParseNewText strips it before it looks for them.
  if (relativeWanted && TakesRelativeMarker(editText, style)) {
    text += kRelativeMarker;
  }
  if (quoted) {
    text += '"';
  }
  text += editText;
  if (quoted) {
    text += '"';
  }
  return text;
}

std::string BrowsedFileText(std::string_view fullPath, shared::text::PathStyle style) {
  return shared::text::FileUrlOfPath(fullPath, style);
}

}  // namespace hrefwise::review
