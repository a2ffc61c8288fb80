// Reading JSON text back into values, the reverse of json_writer.h: strings are the
// program's bytes, so "\udcXX" (a lone low surrogate DC80-DCFF) gives back the byte XX
// that the writer could not write as UTF-8; other escapes and raw UTF-8 are decoded as
// JSON defines them. Numbers are integers (the plan holds nothing else).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hrefwise::cli {

struct JsonMember;

class JsonValue {
 public:
  enum class Kind { Null, Bool, Number, String, Array, Object };

  Kind kind = Kind::Null;
  bool boolean = false;
  std::int64_t number = 0;
  std::string text;
  std::vector<JsonValue> items;  // Array
  // Object, in the text's order. (A vector of a pair would need JsonValue complete here;
  // a vector of a struct declared ahead does not.)
  std::vector<JsonMember> members;

  // The member named `name` (the first of that name), or null when there is none or
  // this is not an object.
  const JsonValue* Find(std::string_view name) const;
};

struct JsonMember {
  std::string name;
  JsonValue value;
};

// Parses a whole JSON text (white space around it allowed). On failure returns
// std::nullopt and, when `error` is given, says what is wrong and where (a byte offset).
std::optional<JsonValue> ParseJson(std::string_view text, std::string* error = nullptr);

}  // namespace hrefwise::cli
