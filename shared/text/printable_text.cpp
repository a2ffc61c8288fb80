#include "shared/text/printable_text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "shared/text/utf8.h"

namespace shared::text {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// The escape of a C0 control character or DEL: its C name where it has a short one.
void AppendControlEscape(std::string& out, unsigned char ch) {
  switch (ch) {
    case '\a':
      out += "\\a";
      return;
    case '\b':
      out += "\\b";
      return;
    case '\t':
      out += "\\t";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\v':
      out += "\\v";
      return;
    case '\f':
      out += "\\f";
      return;
    case '\r':
      out += "\\r";
      return;
    default:
      out += "\\x";
      out += kHexDigits[ch >> 4];
      out += kHexDigits[ch & 0xF];
  }
}

}  // namespace

bool IsPlainPrintable(std::string_view text) {
  std::size_t i = 0;
#if defined(__SSE2__)
  // Sixteen bytes at a time (a report writes every line it prints through this): as
  // signed bytes, the printable ones are those from 0x20 to 0x7E.
  const __m128i belowSpace = _mm_set1_epi8(0x1F);
  const __m128i del = _mm_set1_epi8(0x7F);
  for (; i + 16 <= text.size(); i += 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
    const __m128i printable =
        _mm_and_si128(_mm_cmpgt_epi8(chunk, belowSpace), _mm_cmplt_epi8(chunk, del));
    if (_mm_movemask_epi8(printable) != 0xFFFF) {
      return false;
    }
  }
#endif
  for (; i < text.size(); ++i) {
    const auto ch = static_cast<unsigned char>(text[i]);
    if (ch < 0x20 || ch >= 0x7F) {
      return false;  // a control character, or a byte outside ASCII to look at closely
    }
  }
  return true;
}

void AppendPrintable(std::string& out, std::string_view text) {
  if (IsPlainPrintable(text)) {
    out += text;  // the common case: plain ASCII
    return;
  }
  for (std::size_t i = 0; i < text.size();) {
    const auto ch = static_cast<unsigned char>(text[i]);
    if (ch < 0x20 || ch == 0x7F) {
      AppendControlEscape(out, ch);
      ++i;
      continue;
    }
    if (ch < 0x80) {
      out += static_cast<char>(ch);
      ++i;
      continue;
    }
    const std::size_t length = Utf8SequenceLength(text, i);
    if (length == 0) {
      if (ch <= 0x9F) {
        AppendControlEscape(out, ch);  // C1 of an 8-bit terminal: "\x9B"
      } else {
        out += static_cast<char>(ch);
      }
      ++i;
      continue;
    }
    const std::uint32_t code = Utf8CodePoint(text, i, length);
    if (code <= 0x9F) {
      out += "\\u00";
      out += kHexDigits[code >> 4];
      out += kHexDigits[code & 0xF];
    } else {
      out.append(text, i, length);
    }
    i += length;
  }
}

std::string PrintableText(std::string_view text) {
  std::string out;
  AppendPrintable(out, text);
  return out;
}

}  // namespace shared::text
