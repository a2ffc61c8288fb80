/*
 * Checks how documents are loaded, how their characters are read and how text converts between
 * Windows-1252, UTF-8 and UTF-16 units. The loading tests run LoadDocument against an in-memory
 * file system whose read results they choose, so refusals and byte-order marks need no disk; the
 * buffer reuse test goes through real files in a temporary folder instead. Character reading is
 * checked on buffers built straight from UTF-16 units, and the code page over its whole range in
 * both directions. The tests share no state, so they can run in any order.
 */
#include "shared/text/document_buffer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "shared/text/code_page.h"

namespace shared::text {
namespace {

using shared::fs::FileSystem;
using shared::fs::ReadStatus;

// Files in memory. A "huge" file stands for one whose size alone is known, so that the
// refusal of files of 2 GiB and more can be shown without allocating them.
class MemoryFileSystem final : public FileSystem {
 public:
  std::map<std::string, std::string> files;
  std::map<std::string, std::uint64_t> hugeFiles;
  std::set<std::string> folders;
  std::set<std::string> unreadable;
  // The limit handed to the latest ReadFile call, kept so that a test can check which maximum the
  // loader asks for.
  std::uint64_t lastMaxSize = 0;

  // Listing and examining give nothing, so the loads expected to succeed have to manage with
  // ReadFile alone.
  std::optional<std::vector<shared::fs::FolderEntry>> ListFolder(const std::string&) override {
    return std::nullopt;
  }
  std::optional<shared::fs::FileInfo> Examine(const std::string&) override { return std::nullopt; }
  ReadStatus ReadFile(const std::string& path, std::string& bytes, std::uint64_t maxSize) override {
    // Cleared before any check, so a failed read leaves no bytes of an earlier file behind.
    bytes.clear();
    lastMaxSize = maxSize;
    if (folders.count(path) != 0) {
      return ReadStatus::NotAFile;
    }
    if (unreadable.count(path) != 0) {
      return ReadStatus::Failed;
    }
    if (auto huge = hugeFiles.find(path); huge != hugeFiles.end()) {
      // A huge file has no bytes to hand out, so one within the limit fails instead of passing for
      // an empty file.
      return huge->second > maxSize ? ReadStatus::TooLarge : ReadStatus::Failed;
    }
    auto it = files.find(path);
    if (it == files.end()) {
      return ReadStatus::NotFound;
    }
    // The limit itself is allowed: a file of exactly maxSize bytes is still read.
    if (it->second.size() > maxSize) {
      return ReadStatus::TooLarge;
    }
    bytes = it->second;
    return ReadStatus::Ok;
  }
  bool WriteNewFile(const std::string&, std::string_view, std::uint32_t) override { return false; }
  bool Rename(const std::string&, const std::string&) override { return false; }
  bool Delete(const std::string&) override { return false; }
};

TEST(LoadDocumentTest, DecidesTheWidthFromTheFirstTwoBytes) {
  struct {
    std::string bytes;
    bool isWide;
    bool swapped;
    std::string held;  // the bytes after loading
    std::int64_t searchLimit;
  } cases[] = {
      {"", false, false, "", 0},
      {"A", false, false, "A", 1},
      {"\xFF", false, false, "\xFF", 1},
      {"\xFE", false, false, "\xFE", 1},
      {"ABC", false, false, "ABC", 3},
      {std::string("\0\x01\xFE\xFF", 4), false, false, std::string("\0\x01\xFE\xFF", 4), 4},
      {"\xFF\xFE", true, false, "\xFF\xFE", 2},
      {std::string("\xFF\xFE"
                   "A\0",
                   4),
       true, false,
       std::string("\xFF\xFE"
                   "A\0",
                   4),
       4},
      {std::string("\xFE\xFF\0A", 4), true, true,
       std::string("\xFF\xFE"
                   "A\0",
                   4),
       4},
      // An odd last byte stays where it is and no search sees it.
      {std::string("\xFE\xFF\0A!", 5), true, true,
       std::string("\xFF\xFE"
                   "A\0!",
                   5),
       4},
      {std::string("\xFF\xFE"
                   "A",
                   3),
       true, false,
       std::string("\xFF\xFE"
                   "A",
                   3),
       2},
  };
  for (const auto& c : cases) {
    MemoryFileSystem files;
    files.files["/page.htm"] = c.bytes;
    LoadFailure failure = LoadFailure::Unreadable;
    const std::optional<DocumentBuffer> document = LoadDocument(files, "/page.htm", &failure);
    ASSERT_TRUE(document.has_value()) << testing::PrintToString(c.bytes);
    EXPECT_EQ(document->bytes, c.held);
    // The size counts an odd last byte that the search limit leaves out: FE FF 00 41 21 gives size
    // 5 but limit 4.
    EXPECT_EQ(document->size, c.held.size());
    EXPECT_EQ(document->isWide, c.isWide);
    EXPECT_EQ(document->swapped, c.swapped);
    EXPECT_EQ(SearchLimit(*document), c.searchLimit);
    // In the odd-length wide cases a byte does stand at the limit, yet it is half a unit and must
    // read as '\0'.
    EXPECT_EQ(CharAt(*document, c.searchLimit), '\0');
    // Written as a number instead of kMaxDocumentSize, so that a change of the constant shows up
    // here.
    EXPECT_EQ(files.lastMaxSize, 0x7FFFFFFFu);
  }
}

TEST(LoadDocumentTest, ReportsWhyAFileCannotBeLoaded) {
  MemoryFileSystem files;
  files.folders.insert("/folder");
  files.unreadable.insert("/locked.htm");
  // The low 32 bits of this size are all zero, so a size narrowed before the comparison would look
  // like an empty file.
  files.hugeFiles["/4gib.htm"] = 0x100000000ull;
  // One byte more than kMaxDocumentSize, hence the smallest size that is refused.
  files.hugeFiles["/2gib.htm"] = 0x80000000ull;
  struct {
    const char* path;
    LoadFailure failure;
  } cases[] = {
      {"/missing.htm", LoadFailure::NotFound},  {"/folder", LoadFailure::NotAFile},
      {"/locked.htm", LoadFailure::Unreadable}, {"/4gib.htm", LoadFailure::TooLarge},
      {"/2gib.htm", LoadFailure::TooLarge},
  };
  for (const auto& c : cases) {
    LoadFailure failure = LoadFailure::NotFound;
    EXPECT_FALSE(LoadDocument(files, c.path, &failure).has_value()) << c.path;
    EXPECT_EQ(failure, c.failure) << c.path;
    // Without a failure pointer the same paths run with the null default, which must not be
    // written through.
    EXPECT_FALSE(LoadDocument(files, c.path).has_value()) << c.path;
  }
}

TEST(LoadDocumentTest, AReusedRoomHoldsOnlyTheNewFile) {
  // Through the real file system, whose reads size the buffer themselves.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("hrefwise-room-" +
       std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::filesystem::create_directories(folder);
  const auto write = [&](const char* name, const std::string& bytes) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before its path is returned. Binary mode keeps the bytes exactly as given.
    std::ofstream(folder / name, std::ios::binary) << bytes;
    return (folder / name).string();
  };
  const std::string big = write("big.htm", std::string(300000, 'x'));
  const std::string small = write("small.htm", "ab");
  const std::string wide = write("wide.htm", std::string("\xFE\xFF\0A", 4));
  auto document = LoadDocument(fs::RealFileSystem(), big);
  ASSERT_TRUE(document.has_value());
  // The room still holds 300000 bytes of 'x' when the two-byte file is read into it; neither they
  // nor their count may show in the result.
  document = LoadDocumentReusing(fs::RealFileSystem(), small, std::move(document->bytes));
  ASSERT_TRUE(document.has_value());
  EXPECT_EQ(document->bytes, "ab");
  EXPECT_EQ(document->size, 2u);
  EXPECT_FALSE(document->isWide);
  // Width and swapping have to be decided afresh for each file: the document before this one was
  // 8-bit, this one starts with FE FF.
  document = LoadDocumentReusing(fs::RealFileSystem(), wide, std::move(document->bytes));
  ASSERT_TRUE(document.has_value());
  EXPECT_EQ(document->bytes, std::string("\xFF\xFE"
                                         "A\0",
                                         4));
  EXPECT_TRUE(document->swapped);
  LoadFailure failure = LoadFailure::Unreadable;
  EXPECT_FALSE(LoadDocumentReusing(fs::RealFileSystem(), (folder / "none.htm").string(),
                                   std::move(document->bytes), &failure)
                   .has_value());
  EXPECT_EQ(failure, LoadFailure::NotFound);
  std::filesystem::remove_all(folder);
}

TEST(SwapByteOrderTest, SwapsPairsAndLeavesAnOddLastByte) {
  std::string bytes = "abcde";
  SwapByteOrder(bytes);
  EXPECT_EQ(bytes, "badce");
  // Only the first pair lies within the count, so "badce" becomes "abdce" and the rest stays.
  SwapByteOrder(bytes.data(), 2);
  EXPECT_EQ(bytes, "abdce");
  std::string empty;
  SwapByteOrder(empty);
  EXPECT_EQ(empty, "");
}

// Builds a UTF-16 document without a byte-order mark, so unit i stands at position 2 * i. Width
// and size are set by hand because no loader runs; with size left at 0, SearchLimit would be 0 and
// every read would give '\0'.
DocumentBuffer WideOf(std::u16string units) {
  std::string bytes;
  for (char16_t unit : units) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  DocumentBuffer document;
  document.bytes = bytes;
  document.size = static_cast<std::uint32_t>(bytes.size());
  document.isWide = true;
  return document;
}

TEST(CharAtTest, ReadsUnitsThroughTheCodePageAndStaysInside) {
  std::u16string units = u"a\u20AC\u00E9\u4E2D\u0081";
  units.push_back(char16_t{0xD800});  // a lone surrogate
  units.push_back(u'<');
  const DocumentBuffer wide = WideOf(units);
  // Seven units fill positions 0 to 13, so 14 is the first position outside. The units at 6, 8 and
  // 10 have no Windows-1252 byte and read as '_'.
  const struct {
    std::int64_t position;
    char expected;
  } cases[] = {
      {0, 'a'},  {2, '\x80'}, {4, '\xE9'}, {6, '_'},   {8, '_'},
      {10, '_'}, {12, '<'},   {14, '\0'},  {-2, '\0'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CharAt(wide, c.position), c.expected) << c.position;
  }
  const DocumentBuffer narrow = *DocumentFromBytes("ab\xE9");
  EXPECT_EQ(CharAt(narrow, 2), '\xE9');
  EXPECT_EQ(CharAt(narrow, 3), '\0');
  EXPECT_EQ(CharAt(narrow, -1), '\0');
}

TEST(CodePageTest, MapsWindows1252BothWays) {
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    const std::uint16_t unit = CodePageToUnit(c);
    // These five bytes have no character in Windows-1252. They become '_', so they are left out of
    // the round trip.
    const bool undefined =
        byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
    if (undefined) {
      EXPECT_EQ(unit, u'_') << byte;
    } else {
      EXPECT_EQ(UnitToCodePage(unit), c) << byte;
    }
    // Outside 0x80 to 0x9F the byte and its unit are the same number.
    if (byte < 0x80 || byte >= 0xA0) {
      EXPECT_EQ(unit, byte);
    }
  }
  // U+013C has the low byte 0x3C, that of '<', so a conversion that merely dropped the high byte
  // would invent a tag start.
  const struct {
    std::uint16_t unit;
    char byte;
  } cases[] = {{0x20AC, '\x80'}, {0x201A, '\x82'}, {0x0178, '\x9F'}, {0x2122, '\x99'},
               {0x0080, '_'},    {0x009D, '_'},    {0x0100, '_'},    {0xFEFF, '_'},
               {0xFFFE, '_'},    {0x013C, '_'}};
  for (const auto& c : cases) {
    EXPECT_EQ(UnitToCodePage(c.unit), c.byte) << c.unit;
  }
  // Only U+003C reads as '<': the searches rely on it to skip. And every unit that reads
  // as a byte other than '_' is the unit of that byte.
  for (std::uint32_t unit = 0; unit < 0x10000; ++unit) {
    const char c = UnitToCodePage(static_cast<std::uint16_t>(unit));
    // NextTagStart looks for the byte '<' and accepts it only with a zero high byte; another unit
    // reading as '<' would be passed over there while CharAt reported it.
    if (unit != 0x3C) {
      ASSERT_NE(c, '<') << unit;
    }
    // '_' stands for every unit without a byte as well as for U+005F, so it cannot be mapped back
    // to one unit.
    if (c != '_') {
      ASSERT_EQ(CodePageToUnit(c), unit) << unit;
    }
  }
}

// The program's texts are UTF-8 and go into a UTF-16 document as their characters; a
// byte that is not part of UTF-8 (a page's own Windows-1252 text taken over) as the
// character of its Windows-1252 byte.
TEST(CodePageTest, WritesTextsAsTheUnitsOfTheirCharacters) {
  // In "caf\xE9 \x80\x81" no byte forms valid UTF-8, so E9 becomes U+00E9, 80 becomes U+20AC and
  // the undefined 81 becomes '_'. U+1F600 lies beyond 16 bits and takes two units, D83D and DE00.
  const struct {
    std::string_view text;
    std::u16string units;
  } cases[] = {
      {"a.gif", u"a.gif"},
      {"dossi\xC3\xA9/x.htm", u"dossi\u00E9/x.htm"},
      {"\xE6\x97\xA5\xE2\x82\xAC", u"\u65E5\u20AC"},
      {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
      {"caf\xE9 \x80\x81", u"caf\u00E9 \u20AC_"},
      {"\xC3\xA9\xE9", u"\u00E9\u00E9"},        // each byte on its own merits
      {"\xED\xA0\x80", u"\u00ED\u00A0\u20AC"},  // an encoded surrogate is no character
  };
  for (const auto& c : cases) {
    std::string expected;
    for (const char16_t unit : c.units) {
      expected.push_back(static_cast<char>(unit & 0xFF));
      expected.push_back(static_cast<char>(unit >> 8));
    }
    // Starts with two bytes already present, to show that the text is appended and not written
    // over them.
    std::string out = "\xFF\xFE";
    AppendTextAsUtf16(c.text, out);
    EXPECT_EQ(out, "\xFF\xFE" + expected) << c.text;
  }
}

TEST(SameCharNoCaseTest, FoldsAsciiLettersOnly) {
  // '[' and '{', '@' and '`', and E9 and C9 differ by 32 just as 'a' and 'A' do, so folding by
  // clearing that bit without a check for letters would wrongly match them.
  const struct {
    char a;
    char b;
    bool same;
  } cases[] = {
      {'a', 'A', true},       {'z', 'Z', true},     {'Q', 'Q', true}, {'a', 'b', false},
      {'[', '{', false},      {'@', '`', false},    {'1', '1', true}, {'\xE9', '\xC9', false},
      {'\xE9', '\xE9', true}, {'_', '\x7F', false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SameCharNoCase(c.a, c.b), c.same) << c.a << c.b;
    EXPECT_EQ(SameCharNoCase(c.b, c.a), c.same) << c.b << c.a;
  }
}

}  // namespace
}  // namespace shared::text
