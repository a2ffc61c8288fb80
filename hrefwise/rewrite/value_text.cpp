/*
 * Prepares the text of a replaced link and writes the document out with it in place of the old
 * value. A text can be made relative to the document and escaped so that it cannot end its value
 * early; BuildValueText then puts the old delimiters round it. WriteNewValue copies the untouched
 * bytes before each value and carries the caller's writePos along, so records must come in
 * ascending order of position, and the bytes after the last one are still to be written with
 * WriteRange.
 */
#include "hrefwise/rewrite/value_text.h"

#include <algorithm>

#include "hrefwise/rewrite/value_place.h"
#include "hrefwise/scan/classify_url.h"
#include "shared/text/charset_declaration.h"
#include "shared/text/code_page.h"
#include "shared/text/url_text.h"

namespace hrefwise::rewrite {
namespace {

using shared::text::DocumentBuffer;
using shared::text::PathForm;
using shared::text::PathStyle;

constexpr std::string_view kFileScheme = "file://";

bool StartsWithNoCase(std::string_view text, std::size_t at, std::string_view prefix) {
  // Keeps text[at + i] in range; a text shorter than the prefix cannot match.
  if (text.size() < at + prefix.size()) {
    return false;
  }
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (!shared::text::SameCharNoCase(text[at + i], prefix[i])) {
      return false;
    }
  }
  return true;
}

bool QuotedAtBothEnds(std::string_view text) {
  // The size check keeps a lone quote from counting as both ends, and front() from being called on
  // an empty text.
  return text.size() >= 2 && text.front() == '"' && text.back() == '"';
}

// An absolute file path starting at `at`: "X:\" in the Windows style, "/" in the Posix one.
bool AbsolutePathAt(std::string_view text, std::size_t at, PathStyle style) {
  if (style == PathStyle::Windows) {
    return text.size() >= at + 3 && text[at + 1] == ':' && text[at + 2] == '\\';
  }
  return text.size() > at && text[at] == '/';
}

}  // namespace

std::string BuildValueText(const DocumentBuffer& document, const scan::LinkRecord& record,
                           std::string_view newText) {
  const std::size_t width = static_cast<std::size_t>(document.Width());
  const std::size_t delimiter = static_cast<std::size_t>(record.quoteWidth) * width;
  const std::size_t start = record.valuePos;
  // Where the closer would begin. For a seven-character quoted value at byte 8 of an 8-bit
  // document this is 8 + 7 - 1 = 14; in UTF-16, 18 + 14 - 2 = 30.
  const std::size_t closing =
      start + static_cast<std::size_t>(record.valueLength) * width - delimiter;
  std::string out;
  // Enough for both widths, since no byte of newText becomes more than one UTF-16 unit.
  out.reserve(2 * delimiter + newText.size() * width);
  out.append(document.bytes, start, delimiter);
  if (!document.isWide) {
    out.append(newText);
  } else {
    shared::text::AppendTextAsUtf16(newText, out);
  }
  if (ValueIsClosed(document, record)) {
    out.append(document.bytes, closing, delimiter);
  }
  return out;
}

std::string HoldableValueText(const DocumentBuffer& document, const scan::LinkRecord& record,
                              std::string_view text) {
  const scan::ValueOpening opening =
      scan::OpeningAt(document, record.valuePos, record.tagPos, record.kind);
  const bool bringsQuotes = !opening.quoted && !opening.insideAttribute && QuotedAtBothEnds(text);
  std::string inner(bringsQuotes ? text.substr(1, text.size() - 2) : text);
  // Works on the text without its own quotes, which would otherwise be escaped along with the
  // rest; they are put back at the return.
  shared::text::PercentEscapeChars(inner, opening.endsValue);
  shared::text::PercentEscapeControls(inner);
  // A text's characters outside ASCII are UTF-8; a page that a browser reads in another
  // encoding (one that declares none is read in a legacy code page) would make other
  // characters of their bytes, so there they are written as escapes, which every
  // encoding reads alike. A UTF-16 page gets them as characters.
  const bool outsideAscii = std::any_of(
      inner.begin(), inner.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  if (outsideAscii && !document.isWide && !shared::text::DeclaresUtf8(document.bytes)) {
    shared::text::PercentEscapeUtf8Characters(inner);
  }
  // For an unquoted value, a b.gif becomes a%20b.gif, but the same text in its own double quotes
  // keeps its space. Inside an attribute the space is escaped even between quotes or parentheses.
  if (opening.insideAttribute || (!opening.quotedOrParenthesized && !bringsQuotes)) {
    shared::text::PercentEscapeChars(inner, " ");
  }
  return bringsQuotes ? "\"" + inner + "\"" : inner;
}

bool WriteRange(const DocumentBuffer& document, ByteSink& output, std::int64_t from,
                std::int64_t to) {
  // An empty range is a success: it occurs when a value begins right at writePos. The check also
  // keeps a negative length out of the cast below.
  if (to <= from) {
    return true;
  }
  return output.Write(
      std::string_view(document.bytes)
          .substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
}

bool WriteNewValue(const DocumentBuffer& document, ByteSink& output, std::int64_t& writePos,
                   std::string_view newText, const scan::LinkRecord& record) {
  // On failure writePos stays where it was although some bytes may already be in the output, so
  // the call cannot simply be repeated.
  if (!WriteRange(document, output, writePos, record.valuePos) ||
      !output.Write(BuildValueText(document, record, newText))) {
    return false;
  }
  // Counts the old value's length, not the new text's: a value of 7 characters at byte 8 leads to
  // 15 in an 8-bit document.
  writePos = static_cast<std::int64_t>(record.valuePos) +
             static_cast<std::int64_t>(record.valueLength) * document.Width();
  return true;
}

std::string ApplyRelativePathRule(std::string_view documentPath, std::string_view text,
                                  PathStyle style) {
  // Must come before the test for "://", which a file URL would also meet and so be returned
  // unchanged.
  if (StartsWithNoCase(text, 0, kFileScheme) ||
      (QuotedAtBothEnds(text) && StartsWithNoCase(text, 1, kFileScheme))) {
    return shared::text::MakeRelativePath(documentPath, text, PathForm::UrlForm, style);
  }
  // Looks anywhere in the text, so in the Posix style a rooted path that carries a URL in its
  // query stays as it is too.
  if (text.find("://") != std::string_view::npos) {
    return std::string(text);
  }
  if (AbsolutePathAt(text, 0, style) ||
      (QuotedAtBothEnds(text) && AbsolutePathAt(text, 1, style))) {
    return shared::text::MakeRelativePath(documentPath, text, PathForm::FilePathForm, style);
  }
  return std::string(text);
}

}  // namespace hrefwise::rewrite
