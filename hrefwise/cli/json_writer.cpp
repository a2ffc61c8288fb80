#include "hrefwise/cli/json_writer.h"

#include <array>
#include <charconv>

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


}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
  out.push_back('"');
  std::size_t i = 0;
  while (i < text.size()) {
    // A run of printable ASCII that needs no escape goes in whole.
    std::size_t plain = i;
    while (plain < text.size() && kPlainInString[static_cast<unsigned char>(text[plain])]) {
      ++plain;
    }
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

void JsonWriter::BeforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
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

void JsonWriter::Key(std::string_view name) {
  BeforeValue();
  AppendJsonString(out_, name);
  out_ += ": ";
  afterKey_ = true;
}

void JsonWriter::String(std::string_view text) {
  BeforeValue();
  AppendJsonString(out_, text);
}

void JsonWriter::Number(std::int64_t value) {
  BeforeValue();
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out_.append(digits, end);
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
