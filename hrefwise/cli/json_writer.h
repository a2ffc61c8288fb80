// Writing JSON text for the command-line programs. Strings are the program's bytes:
// valid UTF-8 is written as it stands (with JSON's escapes for '"', '\' and control
// characters); every byte that is not part of valid UTF-8 is written as \udcXX, XX its
// value in hexadecimal, so that a reader can give back the exact bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hrefwise::cli {

// Appends `text` as a JSON string, quotes included.
void AppendJsonString(std::string& out, std::string_view text);

// A small streaming writer of pretty-printed JSON (two-space indent). The caller keeps
// the nesting right: Key only inside an object, each value once per key.
class JsonWriter {
 public:
  explicit JsonWriter(std::string& out) : out_(out) {}

  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  void Key(std::string_view name);
  void String(std::string_view text);
  void Number(std::int64_t value);
  // Writes a whole array of strings.
  void StringArray(const std::vector<std::string>& texts);
  // Objects written on one line, for long arrays of small records.
  void BeginInlineObject();
  void EndInlineObject();

 private:
  void BeforeValue();
  void NewLine();

  struct Level {
    bool first = true;
    bool inlined = false;
  };
  std::string& out_;
  std::vector<Level> levels_;
  bool afterKey_ = false;
};

}  // namespace hrefwise::cli
