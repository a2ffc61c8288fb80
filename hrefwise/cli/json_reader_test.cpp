/*
 * Checks the reader in three ways: against the output of AppendJsonString, which it must undo byte
 * for byte, on a hand-written document whose tree is inspected, and on texts that it must refuse
 * with a message.
 */
#include "hrefwise/cli/json_reader.h"

#include <gtest/gtest.h>

#include "hrefwise/cli/json_writer.h"

namespace hrefwise::cli {
namespace {

TEST(JsonReaderTest, GivesBackExactlyTheBytesTheWriterWrote) {
  // The text with a NUL gives its length, 12, since a plain literal would end at the NUL.
  const std::string texts[] = {
      "",
      "plain/a.htm",
      "quote \" backslash \\ slash /",
      std::string("controls \x01\x1f\t\r\n\b\f end"),
      std::string("nul \0 inside", 12),
      "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",      // valid UTF-8 of 2, 3 and 4 bytes
      "latin1 caf\xE9, lone \x80, cut \xE2\x82, \xFF",  // bytes that are not UTF-8
      "surrogate in UTF-8 form \xED\xA0\x80, overlong \xC0\xAF",
  };
  for (const std::string& text : texts) {
    std::string json;
    AppendJsonString(json, text);
    std::string error;
    const auto value = ParseJson(json, &error);
    ASSERT_TRUE(value.has_value()) << json << ": " << error;
    EXPECT_EQ(value->kind, JsonValue::Kind::String);
    EXPECT_EQ(value->text, text) << json;
  }
}

// The name "b" appears twice, so the object has five members, and Find must return the array and
// not the later 0. The array holds both ends of the int64 range.
TEST(JsonReaderTest, ReadsObjectsArraysAndNumbersInOrder) {
  const auto value = ParseJson(
      " {\"b\": [1, -2, 9223372036854775807, -9223372036854775808], \"a\": {\"x\": true},"
      " \"n\": null, \"s\": \"\\u00e9\\ud83d\\ude00\\/\", \"b\": 0} ");
  ASSERT_TRUE(value.has_value());
  ASSERT_EQ(value->members.size(), 5u);
  EXPECT_EQ(value->members[0].name, "b");
  EXPECT_EQ(value->members[1].name, "a");
  const JsonValue* numbers = value->Find("b");  // the first of two
  ASSERT_EQ(numbers->items.size(), 4u);
  EXPECT_EQ(numbers->items[1].number, -2);
  EXPECT_EQ(numbers->items[2].number, INT64_MAX);
  EXPECT_EQ(numbers->items[3].number, INT64_MIN);
  EXPECT_TRUE(value->Find("a")->Find("x")->boolean);
  EXPECT_EQ(value->Find("n")->kind, JsonValue::Kind::Null);
  // Covers an escape below the surrogates (two bytes), a surrogate pair (four bytes) and an
  // escaped slash.
  EXPECT_EQ(value->Find("s")->text, "\xC3\xA9\xF0\x9F\x98\x80/");
  EXPECT_EQ(value->Find("missing"), nullptr);
}

TEST(JsonReaderTest, RefusesWhatIsNotJsonOrNotWholeNumbers) {
  // One hundred nested arrays are well-formed JSON, so only the depth limit can refuse them.
  std::string deep(100, '[');
  deep += std::string(100, ']');
  // "1.5" and "1e3" are valid JSON too, but the reader takes whole numbers only.
  // 9223372036854775808 is one more than INT64_MAX.
  const std::string bad[] = {
      "",
      "{",
      "[1,]",
      "{\"a\" 1}",
      "{\"a\": 1,}",
      "01",
      "1.5",
      "1e3",
      "-",
      "9223372036854775808",
      "\"unterminated",
      "\"raw\ncontrol\"",
      "\"\\x\"",
      "\"\\u12\"",
      "\"\\udc41\"",         // a low surrogate that the writer never makes
      "\"\\ud800\"",         // a high surrogate alone
      "\"\\ud800\\u0041\"",  // ... or with no low one after it
      "tru",
      "{} []",
      deep,
  };
  for (const std::string& text : bad) {
    std::string error;
    EXPECT_FALSE(ParseJson(text, &error).has_value()) << text;
    // A refusal must also say why, even for the empty text.
    EXPECT_FALSE(error.empty()) << text;
  }
}

}  // namespace
}  // namespace hrefwise::cli
