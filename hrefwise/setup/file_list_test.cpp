#include "hrefwise/setup/file_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "hrefwise/setup/recording_add_observer.h"

namespace hrefwise::setup {
namespace {

using shared::fs::EntryKind;
using shared::fs::FolderEntry;
using shared::text::PathStyle;

// Folders as a table: listing order is the order given.
class TableFileSystem : public shared::fs::FileSystem {
 public:
  std::map<std::string, std::vector<FolderEntry>> folders;
  std::vector<std::string> listed;

  std::optional<std::vector<FolderEntry>> ListFolder(const std::string& folder) override {
    listed.push_back(folder);
    const auto found = folders.find(folder);
    if (found == folders.end()) {
      return std::nullopt;
    }
    return found->second;
  }
  std::optional<shared::fs::FileInfo> Examine(const std::string&) override { return std::nullopt; }
  shared::fs::ReadStatus ReadFile(const std::string&, std::string&, std::uint64_t) override {
    return shared::fs::ReadStatus::Failed;
  }
  bool WriteNewFile(const std::string&, std::string_view, std::uint32_t) override { return false; }
  bool Rename(const std::string&, const std::string&) override { return false; }
  bool Delete(const std::string&) override { return false; }
};

// For adds that look at no disk: every path is unknown, so only paths decide.
TableFileSystem& NoDisk() {
  static TableFileSystem fs;
  return fs;
}

FolderEntry File(const char* name) {
  return {name, EntryKind::File};
}
FolderEntry Dir(const char* name) {
  return {name, EntryKind::Folder};
}

FileList ListOf(std::vector<std::string> entries) {
  FileList list;
  list.AppendBlock(std::move(entries));
  return list;
}

TEST(CompareFileNames, FoldsOnlyAsciiLettersAndComparesUnsignedBytes) {
  struct Case {
    std::string a, b;
    int sign;
  };
  const std::vector<Case> cases = {
      {"abc", "ABC", 0},    {"ab", "abc", -1},  // a prefix is the smaller
      {"", "a", -1},        {"B", "a", 1},      // 'b' after folding
      {"_", "A", -1},                           // '_' (0x5F) sorts before the folded 'a' (0x61)
      {"[", "a", -1},                           // '[' stays 0x5B: not a letter, not folded
      {"\xC4", "\xE4", -1},                     // only ASCII letters fold
      {"\x80", "z", 1},                         // bytes compare unsigned
  };
  for (const Case& c : cases) {
    const int result = CompareFileNames(c.a, c.b);
    EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " vs " << c.b;
    const int reverse = CompareFileNames(c.b, c.a);
    EXPECT_EQ((reverse > 0) - (reverse < 0), -c.sign) << c.b << " vs " << c.a;
  }
}

TEST(ResolveParentElements, ResolvesChainsAndRefusesClimbingAboveTheFirstSeparator) {
  struct Case {
    std::string path;
    std::optional<std::string> resolved;
  };
  const std::vector<Case> cases = {
      {"C:\\web\\sub\\..\\a.htm", "C:\\web\\a.htm"},
      {"C:\\web\\a\\b\\..\\..\\c.htm", "C:\\web\\c.htm"},
      {"C:/web/sub/../a.htm", "C:/web/a.htm"},
      {"/home/u/web/../a.htm", "/home/u/a.htm"},
      {"C:\\web\\sub\\..", "C:\\web\\"},           // keeps the trailing separator
      {"C:\\web\\.\\a.htm", "C:\\web\\.\\a.htm"},  // "." stays
      {"C:\\web\\..a\\b", "C:\\web\\..a\\b"},      // not a ".." element
      {"C:\\web\\...\\b", "C:\\web\\...\\b"},
      {"C:\\..\\a.htm", std::nullopt},
      {"C:\\web\\..\\..\\a.htm", std::nullopt},
      {"\\..\\a.htm", std::nullopt},
      {"/../a", std::nullopt},
      {"a\\b/../c", "a/c"},  // the separator after ".." stays
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ResolveParentElements(c.path), c.resolved) << c.path;
  }
}

TEST(FindInFileList, FirstEqualEntryAmongTheFirstN) {
  const FileList list =
      ListOf({"C:\\web\\a.htm", "C:\\web\\B.htm", "c:\\WEB\\b.htm", "C:\\web\\sub\\c.htm"});
  struct Case {
    std::string path;
    std::size_t n;
    int index;
  };
  const std::vector<Case> cases = {
      {"C:\\web\\a.htm", 4, 0},
      {"c:\\web\\A.HTM", 4, 0},   // any letter case
      {"C:\\web\\b.htm", 4, 1},   // the first of two equal entries
      {"C:\\web\\b.htm", 1, -1},  // only the first n count
      {"C:\\web\\sub\\c.htm", 3, -1},
      {"C:\\web\\sub\\c.htm", 4, 3},
      {"C:\\web\\x\\..\\sub\\c.htm", 4, 3},  // the candidate's ".." is resolved
      {"C:\\web\\a.htm", 0, -1},
      {"C:/web/a.htm", 4, -1},  // separators are not unified
      {"C:\\web\\missing.htm", 4, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(list.FindInFileList(c.path, c.n), c.index) << c.path << " n=" << c.n;
  }
}

TEST(FindInFileList, EntriesAreNotResolvedAndClimbingPathsAreNeverFound) {
  const FileList list = ListOf({"C:\\..\\a.htm", "C:\\web\\..\\b.htm"});
  EXPECT_EQ(list.FindInFileList("C:\\..\\a.htm", 2), -1);
  EXPECT_EQ(list.FindInFileList("C:\\b.htm", 2), -1);
  EXPECT_EQ(list.FindInFileList("C:\\web\\..\\b.htm", 2), -1);
}

// The indexes fold and compare eight bytes at a time: bytes next to the letters ('@', '[',
// '`', '{'), their 8-bit look-alikes (0xC1 is 'A' with the high bit) and zero must
// neither fold nor match a letter, at every length around the word size.
TEST(FindInFileList, IndexedLookupsAgreeWithAWalkOverTheEntries) {
  const std::string alphabet("aAzZ@[`{\\\xC1\xDA\xFA\x00/.", 15);
  std::uint32_t seed = 12345;
  const auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 16;
  };
  const auto text = [&](std::size_t length) {
    std::string t;
    for (std::size_t i = 0; i < length; ++i) {
      t += alphabet[next() % alphabet.size()];
    }
    return t;
  };
  std::vector<std::string> paths;
  for (std::size_t length = 1; length <= 19; ++length) {
    for (int k = 0; k < 6; ++k) {
      paths.push_back("/" + text(length));
    }
  }
  const FileList list = ListOf(paths);
  std::vector<std::string> queries;
  for (const std::string& path : paths) {
    std::string other = path;
    for (char& c : other) {  // the same path in the other letter case
      if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
        c = static_cast<char>(c ^ 0x20);
      }
    }
    queries.push_back(other);
    for (std::size_t i = 1; i < path.size(); ++i) {  // one byte changed
      std::string changed = path;
      changed[i] = alphabet[next() % alphabet.size()];
      queries.push_back(changed);
    }
  }
  for (const std::string& query : queries) {
    int walked = -1;
    int named = -1;
    for (std::size_t i = 0; i < list.Count(); ++i) {
      if (walked < 0 && CompareFileNames(list.Entry(i), query) == 0) {
        walked = static_cast<int>(i);
      }
      const std::string_view name = FileNameOfPath(list.Entry(i));
      if (named < 0 && !FileNameOfPath(query).empty() &&
          CompareFileNames(name, FileNameOfPath(query)) == 0) {
        named = static_cast<int>(i);
      }
    }
    if (query.find("..") == std::string::npos) {
      EXPECT_EQ(list.FindInFileList(query, list.Count()), walked) << query;
    }
    EXPECT_EQ(list.FindByFileName(query, 0), named) << query;
  }
}

TEST(FindByFileName, FirstEntryFromTheGivenIndexWithTheSameName) {
  const FileList list =
      ListOf({"C:\\a\\Index.htm", "C:\\b\\page.htm", "/srv/c/index.HTM", "C:\\d/e\\x.css"});
  struct Case {
    std::string text;
    std::size_t first;
    int index;
  };
  const std::vector<Case> cases = {
      {"index.htm", 0, 0},
      {"http://www.example.com/dir/INDEX.htm", 0, 0},
      {"index.htm", 1, 2},
      {"index.htm", 3, -1},
      {"C:\\other\\page.htm", 0, 1},
      {"x.css", 0, 3},  // the entry's name follows its last backslash
      {"e\\x.css", 0, 3},
      {"http://www.example.com/", 0, -1},  // an empty name matches nothing
      {"index.html", 0, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(list.FindByFileName(c.text, c.first), c.index) << c.text;
  }
}

TEST(FileList, RemovingEntriesKeepsOrderAndLookups) {
  FileList list = ListOf({"/w/a", "/w/b", "/w/c", "/w/A", "/w/d"});
  list.RemoveEntries({3, 0, 3, 99});
  EXPECT_EQ(list.Entries(), (std::vector<std::string>{"/w/b", "/w/c", "/w/d"}));
  EXPECT_EQ(list.FindInFileList("/w/a", 3), -1);
  EXPECT_EQ(list.FindInFileList("/w/D", 3), 2);
  EXPECT_EQ(list.FindByFileName("c", 0), 1);
  list.Clear();
  EXPECT_TRUE(list.Empty());
  EXPECT_EQ(list.FindInFileList("/w/b", 0), -1);
  EXPECT_EQ(list.FindByFileName("b", 0), -1);
}

TEST(ParseMultiSelection, ReadsOneFileOrAFolderWithNames) {
  using namespace std::string_literals;
  const FileSelection one = ParseMultiSelection("C:\\web\\a.htm\0\0"s);
  EXPECT_EQ(one.first, "C:\\web\\a.htm");
  EXPECT_TRUE(one.names.empty());

  const FileSelection many = ParseMultiSelection("C:\\web\0a.htm\0b\0c.css\0\0"s);
  EXPECT_EQ(many.first, "C:\\web");
  EXPECT_EQ(many.names, (std::vector<std::string>{"a.htm", "b", "c.css"}));

  const FileSelection cut = ParseMultiSelection("C:\\web\0a.htm"s);  // no terminators
  EXPECT_EQ(cut.names, (std::vector<std::string>{"a.htm"}));
  EXPECT_TRUE(ParseMultiSelection(""s).first.empty());
}

TEST(AddSelectedFiles, OneFileIsAddedUnlessPresentInAnyCase) {
  FileList list = ListOf({"C:\\web\\a.htm"});
  RecordingObserver observer;
  AddSelectedFiles(list, NoDisk(), {"c:\\WEB\\A.htm", {}}, PathStyle::Windows, observer);
  EXPECT_EQ(list.Count(), 1u);
  AddSelectedFiles(list, NoDisk(), {"C:\\web\\b.htm", {}}, PathStyle::Windows, observer);
  EXPECT_EQ(list.Entries().back(), "C:\\web\\b.htm");
  EXPECT_EQ(observer.filesAdded, (std::vector<std::size_t>{1}));
  EXPECT_EQ(observer.calls, 0);  // a single file is not a long add
}

TEST(AddSelectedFiles, MultipleSelectionJoinsWithTheStyleSeparator) {
  struct Case {
    PathStyle style;
    FileSelection selection;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {PathStyle::Windows, {"C:\\", {"a.htm", "b.htm"}}, {"C:\\a.htm", "C:\\b.htm"}},
      {PathStyle::Windows, {"C:\\web", {"x", "a.htm"}}, {"C:\\web\\x", "C:\\web\\a.htm"}},
      {PathStyle::Posix, {"/", {"a.htm", "b"}}, {"/a.htm", "/b"}},
      {PathStyle::Posix, {"/home/u", {"q", "r.css"}}, {"/home/u/q", "/home/u/r.css"}},
  };
  for (const Case& c : cases) {
    FileList list;
    RecordingObserver observer;
    AddSelectedFiles(list, NoDisk(), c.selection, c.style, observer);
    EXPECT_EQ(list.Entries(), c.expected);
    EXPECT_EQ(observer.calls, static_cast<int>(c.selection.names.size()));
  }
}

TEST(AddSelectedFiles, SkipsPresentFilesAndStopsAfterTheNameWhenEscIsSeen) {
  FileList list = ListOf({"/w/b"});
  RecordingObserver observer;
  observer.stopAtCall = 3;
  AddSelectedFiles(list, NoDisk(), {"/w", {"a", "B", "c", "d", "e"}}, PathStyle::Posix, observer);
  // "B" is present; Esc seen after "c": "d" and "e" are not added.
  EXPECT_EQ(list.Entries(), (std::vector<std::string>{"/w/b", "/w/a", "/w/c"}));
  EXPECT_EQ(observer.filesAdded, (std::vector<std::size_t>{1, 2}));
  EXPECT_EQ(observer.calls, 3);
}

TEST(AddFolder, NewFilesFormOneSortedBlockAfterTheEntriesPresent) {
  TableFileSystem fs;
  fs.folders["C:\\web"] = {File("zeta.htm"),  File("Beta.htm"), File("a.css"),
                           File("alpha.htm"), File("c.js"),     Dir("sub")};
  FileList list = ListOf({"C:\\other\\z.htm", "C:\\web\\ALPHA.htm", "C:\\web\\c.js"});
  RecordingObserver observer;
  EXPECT_FALSE(AddFolder(list, fs, false, "C:\\web", PathStyle::Windows, observer));
  EXPECT_EQ(list.Entries(),
            (std::vector<std::string>{"C:\\other\\z.htm", "C:\\web\\ALPHA.htm", "C:\\web\\c.js",
                                      "C:\\web\\a.css", "C:\\web\\Beta.htm", "C:\\web\\zeta.htm"}));
  ASSERT_EQ(observer.blocks.size(), 1u);
  EXPECT_EQ(observer.blocks[0].first, 3u);
  EXPECT_EQ(observer.blocks[0].count, 3u);
  EXPECT_EQ(observer.blocks[0].lastKept, "C:\\web\\c.js");      // kept last, though present
  EXPECT_EQ(fs.listed, (std::vector<std::string>{"C:\\web"}));  // "sub" ignored

  // Adding the same folder again adds nothing but still reports the listing.
  AddFolder(list, fs, false, "C:\\web", PathStyle::Windows, observer);
  EXPECT_EQ(list.Count(), 6u);
  ASSERT_EQ(observer.blocks.size(), 2u);
  EXPECT_EQ(observer.blocks[1].count, 0u);
}

// The temporary files a run makes beside a page (and a killed run may leave, as a second
// name of the page) are never listed: listed first, such a name stood in for its page.
TEST(AddFolder, TemporaryFilesOfRunsAreNotListed) {
  TableFileSystem fs;
  fs.folders["/w"] = {File(".hrefwise-4242-7.tmp"), File("p.htm"), File(".hrefwise-x.tmp"),
                      File(".hrefwise-12-3.tmp.htm")};
  FileList list;
  RecordingObserver observer;
  AddFolder(list, fs, false, "/w", PathStyle::Posix, observer);
  EXPECT_EQ(list.Entries(), (std::vector<std::string>{"/w/.hrefwise-12-3.tmp.htm",
                                                      "/w/.hrefwise-x.tmp", "/w/p.htm"}));
}

TEST(AddFolder, ARootFolderGetsNoDoubledSeparator) {
  TableFileSystem fs;
  fs.folders["C:\\"] = {File("b.htm"), File("a.htm")};
  fs.folders["/"] = {File("x")};
  FileList list;
  RecordingObserver observer;
  AddFolder(list, fs, false, "C:\\", PathStyle::Windows, observer);
  AddFolder(list, fs, false, "/", PathStyle::Posix, observer);
  EXPECT_EQ(list.Entries(), (std::vector<std::string>{"C:\\a.htm", "C:\\b.htm", "/x"}));
}

TEST(AddFolder, EqualNamesInOneFolderKeepTheirListingOrder) {
  TableFileSystem fs;
  fs.folders["/w"] = {File("b"), File("A"), File("B"), File("a")};
  FileList list;
  RecordingObserver observer;
  AddFolder(list, fs, false, "/w", PathStyle::Posix, observer);
  EXPECT_EQ(list.Entries(), (std::vector<std::string>{"/w/A", "/w/a", "/w/b", "/w/B"}));
}

TEST(AddFolder, SubfoldersFollowDepthFirstInSortedOrder) {
  TableFileSystem fs;
  fs.folders["/w"] = {
      Dir("b"), File("z"), Dir("A"), {"link", EntryKind::FolderLink}, {"fifo", EntryKind::Other}};
  fs.folders["/w/A"] = {File("y"), Dir("deep")};
  fs.folders["/w/A/deep"] = {File("x")};
  fs.folders["/w/b"] = {File("2"), File("1")};
  fs.folders["/w/link"] = {File("never")};
  FileList list;
  RecordingObserver observer;
  EXPECT_FALSE(AddFolder(list, fs, true, "/w", PathStyle::Posix, observer));
  EXPECT_EQ(list.Entries(), (std::vector<std::string>{"/w/fifo", "/w/z", "/w/A/y", "/w/A/deep/x",
                                                      "/w/b/1", "/w/b/2"}));
  EXPECT_EQ(fs.listed, (std::vector<std::string>{"/w", "/w/A", "/w/A/deep", "/w/b"}));
}

TEST(AddFolder, EscAfterAListingInsertsThatFolderAndListsNoMore) {
  TableFileSystem fs;
  fs.folders["/w"] = {File("r"), Dir("a"), Dir("b")};
  fs.folders["/w/a"] = {File("2"), File("1"), Dir("inner")};
  fs.folders["/w/a/inner"] = {File("i")};
  fs.folders["/w/b"] = {File("3")};
  FileList list;
  RecordingObserver observer;
  observer.stopAtCall = 2;  // Esc seen after listing /w/a
  EXPECT_TRUE(AddFolder(list, fs, true, "/w", PathStyle::Posix, observer));
  EXPECT_EQ(list.Entries(), (std::vector<std::string>{"/w/r", "/w/a/1", "/w/a/2"}));
  EXPECT_EQ(fs.listed, (std::vector<std::string>{"/w", "/w/a"}));
}

TEST(AddFolder, EmptyOrUnlistableFolderAddsNothingAndReportsNoBlock) {
  TableFileSystem fs;
  fs.folders["/w"] = {Dir("empty")};
  fs.folders["/w/empty"] = {};
  FileList list;
  RecordingObserver observer;
  EXPECT_FALSE(AddFolder(list, fs, true, "/w", PathStyle::Posix, observer));
  EXPECT_FALSE(AddFolder(list, fs, true, "/missing", PathStyle::Posix, observer));
  EXPECT_TRUE(list.Empty());
  EXPECT_TRUE(observer.blocks.empty());
  // Only the folder that could not be listed is told, not the empty one.
  EXPECT_EQ(observer.unlisted, (std::vector<std::string>{"/missing"}));
}

TEST(AddFolder, ASubfolderThatCannotBeListedIsToldAndTheRestAdded) {
  TableFileSystem fs;
  fs.folders["/w"] = {File("a.htm"), Dir("closed"), Dir("open")};
  fs.folders["/w/open"] = {File("b.htm")};  // "/w/closed" has no listing
  FileList list;
  RecordingObserver observer;
  EXPECT_FALSE(AddFolder(list, fs, true, "/w", PathStyle::Posix, observer));
  EXPECT_EQ(list.Entries(), (std::vector<std::string>{"/w/a.htm", "/w/open/b.htm"}));
  EXPECT_EQ(observer.unlisted, (std::vector<std::string>{"/w/closed"}));
}

}  // namespace
}  // namespace hrefwise::setup
