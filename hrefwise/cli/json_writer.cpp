#include "hrefwise/cli/json_writer.h"

#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "shared/text/utf8.h"

namespace hrefwise::cli {
namespace {

constexpr char kHex[] = "0123456789abcdef";

// Bytes that go into a JSON string as they are: printable ASCII but '"' and '\\'.
constexpr auto kPlainInString = [] {
  std::array<bool, 256> table{};
  for (int c = 0x20; c < 0x80; ++c) {
    table[c] = c != '"' && c != '\\';
  }
  return table;
}();

// The buffered text that a writer with a sink collects before handing it on.
constexpr std::size_t kSinkChunk = 1 << 16;

// The end of the run of bytes from `from` on that go in as they are (kPlainInString).
std::size_t PlainRunEnd(std::string_view text, std::size_t from) {
  std::size_t i = from;
#if defined(__SSE2__)
  // Sixteen at a time: as signed bytes, the plain ones are those above 0x1F (0x80 and up
  // are negative) but the quote and the backslash.
  const __m128i belowSpace = _mm_set1_epi8(0x20);
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i backslash = _mm_set1_epi8('\\');
  for (; i + 16 <= text.size(); i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
    const __m128i escaped =
        _mm_or_si128(_mm_cmpgt_epi8(belowSpace, bytes),
                     _mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)));
    const auto mask = static_cast<unsigned>(_mm_movemask_epi8(escaped));
    if (mask != 0) {
      return i + static_cast<std::size_t>(__builtin_ctz(mask));
    }
  }
#endif
  while (i < text.size() && kPlainInString[static_cast<unsigned char>(text[i])]) {
    ++i;
  }
  return i;
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
  std::size_t i = PlainRunEnd(text, 0);
  if (i == text.size()) {
    // Most texts (every key, most paths and URLs) need no escape: one append, the
    // quotes around the text as it is.
    const std::size_t at = out.size();
    out.append(text.size() + 2, '"');
    if (!text.empty()) {
      std::memcpy(out.data() + at + 1, text.data(), text.size());
    }
    return;
  }
  out.push_back('"');
  out.append(text.data(), i);
  while (i < text.size()) {
    // A run of printable ASCII that needs no escape goes in whole.
    const std::size_t plain = PlainRunEnd(text, i);
    if (plain > i) {
      out.append(text.data() + i, plain - i);
      i = plain;
      continue;
    }
    const auto ch = static_cast<unsigned char>(text[i]);
    if (ch >= 0x80) {
      const std::size_t length = shared::text::Utf8SequenceLength(text, i);
      if (length == 0) {
        out += "\\udc";
        out.push_back(kHex[ch >> 4]);
        out.push_back(kHex[ch & 15]);
        ++i;
      } else {
        out.append(text.substr(i, length));
        i += length;
      }
      continue;
    }
    switch (ch) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      default:
        if (ch < 0x20) {
          out += "\\u00";
          out.push_back(kHex[ch >> 4]);
          out.push_back(kHex[ch & 15]);
        } else {
          out.push_back(static_cast<char>(ch));
        }
    }
    ++i;
  }
  out.push_back('"');
}

void JsonWriter::NewLine() {
  out_.push_back('\n');
  out_.append(2 * levels_.size(), ' ');
}

void JsonWriter::Flush() {
  if (sink_ != nullptr && !out_.empty()) {
    std::fwrite(out_.data(), 1, out_.size(), sink_);
    out_.clear();
  }
}

void JsonWriter::BeforeOtherValue() {
  if (sink_ != nullptr && out_.size() >= kSinkChunk) {
    Flush();
  }
  if (levels_.empty()) {
    return;
  }
  Level& level = levels_.back();
  const bool first = level.first;
  level.first = false;
  if (!first) {
    out_.push_back(',');
  }
  if (level.inlined) {
    if (!first)
      out_.push_back(' ');
  } else {
    NewLine();
  }
}

void JsonWriter::BeginObject() {
  BeforeValue();
  out_.push_back('{');
  levels_.push_back(Level{});
}

void JsonWriter::BeginInlineObject() {
  BeforeValue();
  out_.push_back('{');
  levels_.push_back(Level{true, true});
}

void JsonWriter::EndInlineObject() {
  levels_.pop_back();
  out_.push_back('}');
}

void JsonWriter::EndObject() {
  const bool empty = levels_.back().first;
  levels_.pop_back();
  if (!empty) {
    NewLine();
  }
  out_.push_back('}');
  if (levels_.empty()) {
    out_.push_back('\n');
  }
}

void JsonWriter::BeginArray() {
  BeforeValue();
  out_.push_back('[');
  levels_.push_back(Level{});
}

void JsonWriter::EndArray() {
  const bool empty = levels_.back().first;
  levels_.pop_back();
  if (!empty) {
    NewLine();
  }
  out_.push_back(']');
}

void JsonWriter::Null() {
  BeforeValue();
  out_ += "null";
}

void JsonWriter::StringArray(const std::vector<std::string>& texts) {
  BeginArray();
  for (const std::string& text : texts) {
    String(text);
  }
  EndArray();
}

}  // namespace hrefwise::cli
