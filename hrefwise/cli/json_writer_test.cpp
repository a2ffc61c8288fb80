#include "hrefwise/cli/json_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace hrefwise::cli {
namespace {

TEST(AppendJsonString, EscapesAndKeepsBytesRecoverable) {
  struct Case {
    std::string input;
    const char* json;
  };
  const Case cases[] = {
      {"plain /path/a.htm", "\"plain /path/a.htm\""},
      {"q\"b\\s", "\"q\\\"b\\\\s\""},
      {"t\tn\nr\r\x01\x1f", "\"t\\tn\\nr\\r\\u0001\\u001f\""},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80",
       "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\""},
      {"caf\xe9", "\"caf\\udce9\""},                             // Windows-1252 byte
      {"\xc3", "\"\\udcc3\""},                                   // cut sequence at the end
      {"\xc0\xaf", "\"\\udcc0\\udcaf\""},                        // overlong
      {"\xed\xa0\x80", "\"\\udced\\udca0\\udc80\""},             // encoded surrogate
      {"\xf4\x90\x80\x80", "\"\\udcf4\\udc90\\udc80\\udc80\""},  // above U+10FFFF
      {std::string("a\0b", 3), "\"a\\u0000b\""},
      {"\x7f", "\"\x7f\""},
      {"", "\"\""},
      // Longer than the sixteen bytes looked at at once: what needs an escape is found
      // in any place of a run.
      {"0123456789abcdefghij\"k", "\"0123456789abcdefghij\\\"k\""},
      {"0123456789abcdef\x7f"
       "0123456789abcde\xc3\xa9",
       "\"0123456789abcdef\x7f"
       "0123456789abcde\xc3\xa9\""},
      {"0123456789abcdef0123456789abcdef\t", "\"0123456789abcdef0123456789abcdef\\t\""},
      {"0123456789abcdef0123456789abcde\\", "\"0123456789abcdef0123456789abcde\\\\\""},
      {"http://www.example.com/a/b/c/d.htm?x=1", "\"http://www.example.com/a/b/c/d.htm?x=1\""},
  };
  for (const Case& c : cases) {
    std::string out;
    AppendJsonString(out, c.input);
    EXPECT_EQ(out, c.json);
  }
}

TEST(JsonWriter, WritesNestedObjectsAndArrays) {
  std::string out;
  JsonWriter json(out);
  json.BeginObject();
  json.Key("files");
  json.StringArray({"a", "b"});
  json.Key("empty");
  json.StringArray({});
  json.Key("records");
  json.BeginArray();
  json.BeginInlineObject();
  json.Key("n");
  json.Number(-1);
  json.Key("s");
  json.String("x");
  json.EndInlineObject();
  json.EndArray();
  json.EndObject();
  EXPECT_EQ(out,
            "{\n"
            "  \"files\": [\n"
            "    \"a\",\n"
            "    \"b\"\n"
            "  ],\n"
            "  \"empty\": [],\n"
            "  \"records\": [\n"
            "    {\"n\": -1, \"s\": \"x\"}\n"
            "  ]\n"
            "}\n");
}

// A writer with a sink hands its text on in chunks: the bytes that reach the file must be
// exactly those that a writer without one collects, across many chunk boundaries, with
// inline objects (whose separators depend on what came before) split anywhere.
TEST(JsonWriter, SinkReceivesExactlyTheCollectedText) {
  const std::function<void(JsonWriter&)> write = [](JsonWriter& json) {
    json.BeginObject();
    json.Key("records");
    json.BeginArray();
    for (int i = 0; i < 20000; ++i) {
      json.BeginInlineObject();
      json.Key("fileIndex");
      json.Number(i - 7);
      json.Key("text");
      json.String(i % 3 == 0 ? std::string("caf\xe9 \"q\"") : std::string(i % 50, 'x'));
      json.EndInlineObject();
    }
    json.EndArray();
    json.Key("log");
    json.StringArray({"one", "two"});
    json.EndObject();
  };
  std::string whole;
  JsonWriter collected(whole);
  write(collected);

  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  std::string buffer;
  JsonWriter streamed(buffer, file);
  write(streamed);
  streamed.Flush();
  EXPECT_TRUE(buffer.empty());
  ASSERT_EQ(std::ftell(file), static_cast<long>(whole.size()));
  std::rewind(file);
  std::string written(whole.size(), '\0');
  ASSERT_EQ(std::fread(written.data(), 1, written.size(), file), written.size());
  std::fclose(file);
  EXPECT_GT(whole.size(), std::size_t{1} << 20);
  EXPECT_EQ(written, whole);
}

}  // namespace
}  // namespace hrefwise::cli
