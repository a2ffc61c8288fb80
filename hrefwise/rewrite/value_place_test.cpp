/*
 * Checks the two questions to be settled before a scanned link's value is replaced: whether a scan
 * of these very bytes could have found the place its record names, and whether the value there
 * ends with its own closer. Small documents are built in 8-bit and in UTF-16 form, hand-made
 * records are laid on them, and the answers are compared. Positions in a record are byte offsets,
 * while lengths and quote widths count characters, so one table of character positions serves both
 * forms once its positions are converted.
 */
#include "hrefwise/rewrite/value_place.h"

#include <gtest/gtest.h>

#include "hrefwise/rewrite/rewrite_fixtures.h"

namespace hrefwise::rewrite {
namespace {

using testing::Width;

// The length takes in the delimiters: the double-quoted x has length 3 and quote width 1.
scan::LinkRecord Record(std::int32_t tagPos, std::uint32_t valuePos, std::int32_t valueLength,
                        std::int32_t quoteWidth) {
  scan::LinkRecord record;
  record.tagPos = tagPos;
  record.valuePos = valuePos;
  record.valueLength = valueLength;
  record.quoteWidth = quoteWidth;
  return record;
}

TEST(RecordFitsDocumentTest, AcceptsOnlyPlacesAScanOfTheseBytesCouldFind) {
  // "<" at 0, the double-quoted x at 8, the backslash-quoted y at 14, "(" at 23.
  const std::string_view text = "<a href=\"x\" b=\\\"y\\\">url(z)";  // 26 characters
  struct Case {
    const char* what;
    std::int32_t tagPos;
    std::int64_t valuePos;  // characters
    std::int32_t valueLength;
    std::int32_t quoteWidth;
    bool fits;
  };
  // A place fits only if it ends where the value itself ends. From 8, length 3 covers characters 8
  // to 10, the last being the closing quote; 2 stops before it and 4 goes beyond. From 14, length
  // 5 covers 14 to 18, whose last two characters are the closing backslash and quote.
  const Case cases[] = {
      {"a quoted value", 0, 8, 3, 1, true},
      {"a script string", scan::kScriptStringTag, 8, 3, 1, true},
      {"a value cut short of its closing quote", 0, 8, 2, 1, false},
      {"a value run on past its closing quote", 0, 8, 4, 1, false},
      {"a value run on to the next closing quote", 0, 8, 10, 1, false},
      {"backslash and quote", 0, 14, 5, 2, true},
      {"backslash and quote cut short", 0, 14, 3, 2, false},
      {"backslash and quote run on", 0, 14, 6, 2, false},
      {"a style argument to the last character", scan::kStyleUrlTag, 23, 3, 1, true},
      {"a style argument read as a tag value", 0, 23, 3, 1, false},
      {"an unquoted value that the document's end cuts off", 0, 23, 3, 0, false},
      {"one character past the end", scan::kStyleUrlTag, 23, 4, 1, false},
      {"no more than its opening", 0, 8, 1, 1, false},
      {"opening of two, one longer", 0, 14, 2, 2, false},
      {"empty unquoted value", 0, 9, 0, 0, false},
      {"width other than the opening", 0, 8, 3, 0, false},
      {"width 2 at a single quote", 0, 8, 3, 2, false},
      {"width 1 where no quote opens", 0, 9, 2, 1, false},
      {"quote width 3", 0, 8, 7, 3, false},
      {"negative quote width", 0, 9, 2, -1, false},
      {"negative length", 0, 9, -1, 0, false},
      {"tag not at a '<'", 1, 8, 3, 1, false},
      {"tag not before the value", 0, 0, 1, 0, false},
      {"tag position -3", -3, 8, 3, 1, false},
      {"value at the end", scan::kStyleUrlTag, 26, 1, 0, false},
      {"value far past the end", 0, 0xFFFFFFF, 1, 0, false},
  };
  for (Width width : {Width::Narrow, Width::WideLittleEndian}) {
    const auto document = testing::Document(text, width);
    for (const Case& c : cases) {
      // A negative tag position is a marker and not an offset, so it goes in unconverted; -3 has
      // to arrive as -3 to be refused as an unknown marker.
      const std::int32_t tagPos =
          c.tagPos < 0 ? c.tagPos : static_cast<std::int32_t>(testing::Offset(c.tagPos, width));
      // A UTF-16 offset is 2 for the byte order mark plus 2 for each character, so even 0xFFFFFFF
      // becomes 536870912, which the 32-bit valuePos holds without wrapping round to a place
      // inside the document.
      const scan::LinkRecord record =
          Record(tagPos, testing::Offset(static_cast<std::size_t>(c.valuePos), width),
                 c.valueLength, c.quoteWidth);
      EXPECT_EQ(RecordFitsDocument(document, record), c.fits)
          << c.what << (width == Width::Narrow ? " (8-bit)" : " (UTF-16)");
    }
  }
  // In a UTF-16 document a place between the two bytes of a character never fits.
  const auto wide = testing::Document(text, Width::WideLittleEndian);
  // Byte 18 is character 8 behind the mark (2 + 8 * 2), and byte 2 is the "<". The next two checks
  // each move one of them by a single byte.
  EXPECT_TRUE(RecordFitsDocument(wide, Record(2, 18, 3, 1)));
  EXPECT_FALSE(RecordFitsDocument(wide, Record(2, 19, 3, 1)));
  EXPECT_FALSE(RecordFitsDocument(wide, Record(3, 18, 3, 1)));
  // Nor one whose last character would be the odd byte after the last whole unit.
  const auto odd =
      *shared::text::DocumentFromBytes(testing::Encode("\"x\"", Width::WideLittleEndian) + "\"");
  EXPECT_TRUE(RecordFitsDocument(odd, Record(-1, 2, 3, 1)));
  // The document has 9 bytes: the mark, three units and one byte more. A fourth unit would take
  // offsets 8 and 9, and 8 is the last there is.
  EXPECT_FALSE(RecordFitsDocument(odd, Record(-1, 2, 4, 1)));
}

// A value cut off by a tag end fits, unclosed.
TEST(RecordFitsDocumentTest, AValueThatATagEndCutsOffFitsUnclosed) {
  for (Width width : {Width::Narrow, Width::WideLittleEndian}) {
    const auto document = testing::Document("<a href=\"x.htm>y", width);
    const auto tag = static_cast<std::int32_t>(testing::Offset(0, width));
    // The opening quote is character 8 and the ">" character 14, so length 6 runs up to the "m",
    // and length 7 would take in the ">".
    const scan::LinkRecord record = Record(tag, testing::Offset(8, width), 6, 1);
    EXPECT_TRUE(RecordFitsDocument(document, record));
    EXPECT_FALSE(ValueIsClosed(document, record));
    EXPECT_FALSE(RecordFitsDocument(document, Record(tag, testing::Offset(8, width), 7, 1)));
  }
}

TEST(ValueIsClosedTest, TheLastCharactersMustBeTheCloserTheOpeningAsksFor) {
  struct Case {
    std::string_view value;  // the value from the document's first character; what ends
                             // a value of its mode follows it
    std::int32_t quoteWidth;
    bool closed;
  };
  // The two escaped quotes differ: one opened by backslash and double quote needs the same pair to
  // close it, while one opened by backslash and single quote is closed by either pair. With width
  // 2, a value of three characters is too short for an opener and a closer that do not overlap.
  // Width 0 has no delimiter, so it never counts as closed.
  const Case cases[] = {
      {"\"x.gif\"", 1, true},     {"\"x.gif", 1, false},      {"\"x.gif'", 1, false},
      {"'x.gif'", 1, true},       {"'x.gif", 1, false},       {"'x.gif\"", 1, false},
      {"(x.gif)", 1, true},       {"(x.gif", 1, false},       {"\"\"", 1, true},
      {"\\\"x.gif\\\"", 2, true}, {"\\\"x.gif\\'", 2, false}, {"\\\"x.gif", 2, false},
      {"\\\"x", 2, false},        {"\\'x.gif\\'", 2, true},   {"\\'x.gif\\\"", 2, true},
      {"\\'x.gif", 2, false},     {"x.gif", 0, false},
  };
  for (Width width : {Width::Narrow, Width::WideLittleEndian}) {
    for (const Case& c : cases) {
      // A style argument is ended by "}", any other value by ">".
      const bool style = c.value.front() == '(';
      // The added character stays outside the record, whose length is that of c.value alone.
      const auto document = testing::Document(std::string(c.value) + (style ? "}" : ">"), width);
      const std::int32_t tag = style ? scan::kStyleUrlTag : scan::kScriptStringTag;
      const scan::LinkRecord record = Record(
          tag, testing::Offset(0, width), static_cast<std::int32_t>(c.value.size()), c.quoteWidth);
      // The place must fit first, so that a false from ValueIsClosed speaks of the closer and not
      // of a bad place.
      ASSERT_TRUE(RecordFitsDocument(document, record)) << c.value;
      EXPECT_EQ(ValueIsClosed(document, record), c.closed) << c.value;
    }
  }
}

}  // namespace
}  // namespace hrefwise::rewrite
