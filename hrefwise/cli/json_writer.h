// Writing JSON text for the command-line programs. Strings are the program's bytes:
// valid UTF-8 is written as it stands (with JSON's escapes for '"', '\' and control
// characters); every byte that is not part of valid UTF-8 is written as \udcXX, XX its
// value in hexadecimal, so that a reader can give back the exact bytes.
#pragma once

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace hrefwise::cli {

// Appends `text` as a JSON string, quotes included.
void AppendJsonString(std::string& out, std::string_view text);

// A small streaming writer of pretty-printed JSON (two-space indent). The caller keeps
// the nesting right: Key only inside an object, each value once per key.
//
// Without a sink the whole text collects in `out`. With one, `out` is only a buffer that
// is handed to the sink whenever it holds a chunk, so that a large object never stands
// whole in memory; Flush writes what is left (write errors show in ferror(sink)).
class JsonWriter {
 public:
  explicit JsonWriter(std::string& out) : out_(out) {}
  JsonWriter(std::string& buffer, std::FILE* sink) : out_(buffer), sink_(sink) {}

  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  void Key(std::string_view name) {
    BeforeValue();
    AppendJsonString(out_, name);
    out_.append(": ", 2);
    afterKey_ = true;
  }
  void String(std::string_view text) {
    BeforeValue();
    AppendJsonString(out_, text);
  }
  void Number(std::int64_t value) {
    BeforeValue();
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out_.append(digits, static_cast<std::size_t>(end - digits));
  }
  void Null();
  // Writes a whole array of strings.
  void StringArray(const std::vector<std::string>& texts);
  // Objects written on one line, for long arrays of small records.
  void BeginInlineObject();
  void EndInlineObject();
  // Hands the buffered text to the sink (nothing without one).
  void Flush();

 private:
  // The separator and line break before a value; a value after its key needs none. Inline
  // for the long arrays of records, whose members are nearly all values after keys or keys
  // after an earlier member on the same line.
  void BeforeValue() {
    if (afterKey_) {
      afterKey_ = false;
      return;
    }
    if (!levels_.empty() && levels_.back().inlined && !levels_.back().first) {
      out_.append(", ", 2);
      return;
    }
    BeforeOtherValue();
  }
  void BeforeOtherValue();
  void NewLine();

  struct Level {
    bool first = true;
    bool inlined = false;
  };
  std::string& out_;
  std::FILE* sink_ = nullptr;
  std::vector<Level> levels_;
  bool afterKey_ = false;
};

}  // namespace hrefwise::cli
