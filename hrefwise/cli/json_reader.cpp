/*
 * Turns JSON text into a tree of JsonValue by recursive descent. ParseJson runs a Parser over the
 * text; ParseValue picks a method by the first character, and objects and arrays call it again for
 * what they hold. The methods share one cursor, which moves forward as text is accepted, and one
 * error record. A method that fails returns false, and its callers pass that straight up, so a
 * half-built tree is dropped and only the message and offset get out.
 */
#include "hrefwise/cli/json_reader.h"

#include <limits>

#include "shared/text/hex_digit.h"
#include "shared/text/utf8.h"

namespace hrefwise::cli {
namespace {

// Deeper nesting than any plan needs is refused rather than risking the stack.
constexpr int kMaxDepth = 64;

// Good for one text only, since neither the cursor nor the error is reset. It holds a view, so the
// text must outlive the parser; the values it builds own their strings.
class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  std::optional<JsonValue> ParseDocument(std::string* error) {
    JsonValue value;
    SkipSpace();
    if (ParseValue(value, 0)) {
      SkipSpace();
      // A value followed by more text is a failure too: "{} []" stops here at offset 3.
      if (pos_ == text_.size()) {
        return value;
      }
      Fail("unexpected text after the value");
    }
    if (error != nullptr) {
      *error = error_ + " at offset " + std::to_string(errorPos_);
    }
    return std::nullopt;
  }

 private:
  // Returns false so that callers can write `return Fail(...)`. The first failure wins, and an
  // empty error_ means there was none yet, so a message must not be empty. The offset is the
  // cursor at the time of the call.
  bool Fail(const char* message) {
    if (error_.empty()) {
      error_ = message;
      errorPos_ = pos_;
    }
    return false;
  }

  void SkipSpace() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' ||
                                   text_[pos_] == '\n' || text_[pos_] == '\r')) {
      ++pos_;
    }
  }

  bool Literal(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) {
      return Fail("unknown literal");
    }
    pos_ += word.size();
    return true;
  }

  // Expects a freshly made `value`: "false" leaves `boolean` at its default and ParseString
  // appends to `text`. The outermost value has depth 0, so 65 arrays inside one another pass and
  // the 66th is refused.
  bool ParseValue(JsonValue& value, int depth) {
    if (depth > kMaxDepth) {
      return Fail("nested too deeply");
    }
    if (pos_ >= text_.size()) {
      return Fail("unexpected end of text");
    }
    switch (text_[pos_]) {
      case '{':
        return ParseObject(value, depth);
      case '[':
        return ParseArray(value, depth);
      case '"':
        value.kind = JsonValue::Kind::String;
        return ParseString(value.text);
      case 't':
        value.kind = JsonValue::Kind::Bool;
        value.boolean = true;
        return Literal("true");
      case 'f':
        value.kind = JsonValue::Kind::Bool;
        return Literal("false");
      case 'n':
        value.kind = JsonValue::Kind::Null;
        return Literal("null");
      // Whatever starts no other value lands here, so a stray character, or the ']' after the
      // comma in "[1,]", is reported by ParseNumber as "expected a value".
      default:
        value.kind = JsonValue::Kind::Number;
        return ParseNumber(value.number);
    }
  }

  bool ParseObject(JsonValue& value, int depth) {
    value.kind = JsonValue::Kind::Object;
    ++pos_;
    SkipSpace();
    if (pos_ < text_.size() && text_[pos_] == '}') {
      ++pos_;
      return true;
    }
    // A comma leads back to the check for a quote, which is why "{\"a\": 1,}" fails; the empty
    // object had to be handled before the loop. Repeated names are all kept, in order.
    for (;;) {
      SkipSpace();
      if (pos_ >= text_.size() || text_[pos_] != '"') {
        return Fail("expected a member name");
      }
      JsonMember member;
      if (!ParseString(member.name)) {
        return false;
      }
      SkipSpace();
      if (pos_ >= text_.size() || text_[pos_] != ':') {
        return Fail("expected ':'");
      }
      ++pos_;
      SkipSpace();
      if (!ParseValue(member.value, depth + 1)) {
        return false;
      }
      value.members.push_back(std::move(member));
      SkipSpace();
      if (pos_ < text_.size() && text_[pos_] == ',') {
        ++pos_;
        continue;
      }
      if (pos_ < text_.size() && text_[pos_] == '}') {
        ++pos_;
        return true;
      }
      return Fail("expected ',' or '}'");
    }
  }

  bool ParseArray(JsonValue& value, int depth) {
    value.kind = JsonValue::Kind::Array;
    ++pos_;
    SkipSpace();
    if (pos_ < text_.size() && text_[pos_] == ']') {
      ++pos_;
      return true;
    }
    for (;;) {
      SkipSpace();
      JsonValue item;
      if (!ParseValue(item, depth + 1)) {
        return false;
      }
      value.items.push_back(std::move(item));
      SkipSpace();
      if (pos_ < text_.size() && text_[pos_] == ',') {
        ++pos_;
        continue;
      }
      if (pos_ < text_.size() && text_[pos_] == ']') {
        ++pos_;
        return true;
      }
      return Fail("expected ',' or ']'");
    }
  }

  // Collects the digits unsigned and applies the sign at the end, because the smallest int64 has a
  // magnitude one above the largest.
  bool ParseNumber(std::int64_t& number) {
    bool negative = false;
    if (pos_ < text_.size() && text_[pos_] == '-') {
      negative = true;
      ++pos_;
    }
    if (pos_ >= text_.size() || text_[pos_] < '0' || text_[pos_] > '9') {
      return Fail("expected a value");
    }
    if (text_[pos_] == '0' && pos_ + 1 < text_.size() && text_[pos_ + 1] >= '0' &&
        text_[pos_ + 1] <= '9') {
      return Fail("leading zero in a number");
    }
    std::uint64_t magnitude = 0;
    const std::uint64_t limit =
        static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0);
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
      const auto digit = static_cast<std::uint64_t>(text_[pos_] - '0');
      // Tests magnitude * 10 + digit > limit without overflowing. For the last digit of
      // 9223372036854775808, (limit - 8) / 10 is 922337203685477579, below the 922337203685477580
      // read so far, so it is refused; with a minus sign the limit is one higher and it fits.
      if (magnitude > (limit - digit) / 10) {
        return Fail("number out of range");
      }
      magnitude = magnitude * 10 + digit;
      ++pos_;
    }
    if (pos_ < text_.size() && (text_[pos_] == '.' || text_[pos_] == 'e' || text_[pos_] == 'E')) {
      return Fail("only whole numbers are expected");
    }
    // Negating while still unsigned wraps instead of overflowing, so a magnitude of 2^63 becomes
    // INT64_MIN.
    number =
        negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
    return true;
  }

  bool Hex4(std::uint32_t& unit) {
    if (pos_ + 4 > text_.size()) {
      return Fail("short \\u escape");
    }
    unit = 0;
    for (int i = 0; i < 4; ++i) {
      const int digit = shared::text::HexDigitValue(text_[pos_ + i]);
      if (digit < 0) {
        return Fail("bad \\u escape");
      }
      unit = (unit << 4) | static_cast<std::uint32_t>(digit);
    }
    pos_ += 4;
    return true;
  }

  // Entered with the cursor just past the backslash; appends the decoded bytes to `out`.
  bool Escape(std::string& out) {
    if (pos_ >= text_.size()) {
      return Fail("unterminated string");
    }
    const char c = text_[pos_++];
    switch (c) {
      case '"':
      case '\\':
      case '/':
        out.push_back(c);
        return true;
      case 'b':
        out.push_back('\b');
        return true;
      case 'f':
        out.push_back('\f');
        return true;
      case 'n':
        out.push_back('\n');
        return true;
      case 'r':
        out.push_back('\r');
        return true;
      case 't':
        out.push_back('\t');
        return true;
      case 'u':
        break;
      default:
        return Fail("unknown escape");
    }
    std::uint32_t unit = 0;
    if (!Hex4(unit)) {
      return false;
    }
    if (unit >= 0xDC80 && unit <= 0xDCFF) {
      out.push_back(static_cast<char>(unit & 0xFF));  // a byte that was not UTF-8
      return true;
    }
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      std::uint32_t low = 0;
      if (text_.substr(pos_, 2) != "\\u") {
        return Fail("lone high surrogate");
      }
      pos_ += 2;
      if (!Hex4(low)) {
        return false;
      }
      if (low < 0xDC00 || low > 0xDFFF) {
        return Fail("bad surrogate pair");
      }
      // Each half carries ten bits: D83D DE00 gives 10000 + F400 + 200 = 1F600 (hexadecimal).
      shared::text::AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
      return true;
    }
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
      return Fail("lone low surrogate");
    }
    shared::text::AppendUtf8(out, unit);
    return true;
  }

  bool ParseString(std::string& out) {
    ++pos_;  // the opening quote
    for (;;) {
      if (pos_ >= text_.size()) {
        return Fail("unterminated string");
      }
      // Unsigned, because bytes from 0x80 up would be negative in a signed char and be taken for
      // control characters below.
      const auto c = static_cast<unsigned char>(text_[pos_]);
      if (c == '"') {
        ++pos_;
        return true;
      }
      if (c < 0x20) {
        return Fail("control character in a string");
      }
      ++pos_;
      if (c == '\\') {
        if (!Escape(out)) {
          return false;
        }
      } else {
        out.push_back(static_cast<char>(c));
      }
    }
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::string error_;
  std::size_t errorPos_ = 0;
};

}  // namespace

// Searches in text order. The pointer leads into `members`, so it holds only while this value
// lives and that vector is unchanged.
const JsonValue* JsonValue::Find(std::string_view name) const {
  for (const auto& [key, value] : members) {
    if (key == name) {
      return &value;
    }
  }
  return nullptr;
}

std::optional<JsonValue> ParseJson(std::string_view text, std::string* error) {
  return Parser(text).ParseDocument(error);
}

}  // namespace hrefwise::cli
