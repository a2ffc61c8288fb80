/*
 * Checks how the replacement for a broken link is chosen among listed files of the same name. The
 * first tests call the ranking functions directly on paths and small file lists; the BestNamesake
 * tests scan one page held in memory and compare the new text of its records. In those scans the
 * order of the listed files and of the links on the page is part of each case, since both settle
 * ties.
 */
#include "hrefwise/scan/namesake_ranking.h"

#include <gtest/gtest.h>

#include "hrefwise/scan/scan_driver.h"
#include "hrefwise/scan/scan_test_support.h"
#include "shared/fs/memory_file_system.h"

namespace hrefwise::scan {
namespace {

using testing::Scene;

TEST(FolderElements, DropsTheNameAndResolvesDotsAsText) {
  // A ".." with nothing before it is dropped, a drive such as "C:" counts as a folder, and after a
  // trailing separator the file name is empty, so "dir" stays a folder.
  const std::pair<const char*, std::vector<std::string_view>> cases[] = {
      {"/site/a/b.htm", {"site", "a"}},
      {"b.htm", {}},
      {"/site/./x/../lib//y.htm", {"site", "lib"}},
      {"C:\\web\\sub/x.htm", {"C:", "web", "sub"}},
      {"/../../a/x.htm", {"a"}},
      {"/site/dir/", {"site", "dir"}},
  };
  // Shared by the cases on purpose of the check: folders left from the previous path would make
  // the next comparison fail.
  std::vector<std::string_view> folders;
  for (const auto& [path, expected] : cases) {
    FolderElements(path, folders);
    EXPECT_EQ(folders, expected) << path;
  }
}

// Rule 1: the longest common run of folders from the innermost wins; a tie of rule 1
// leaves the tied namesakes, the first of them chosen.
TEST(RankNamesakes, LongestCommonRunOfInnerFoldersWins) {
  // `target` and `tied` are positions in `files`; `tied` stays empty when there is no namesake,
  // just one, or a single best one.
  struct Case {
    std::vector<std::string> files;
    const char* namedPath;
    std::int32_t target;
    std::vector<std::int32_t> tied;
  };
  // For "/s/m/a/b/x.htm" the folders are s, m, a, b. Against "/s/x.htm" the innermost pair b and s
  // differs, giving 0; "/s/q/b/x.htm" shares b, giving 1; "/s/old/a/b/x.htm" shares b and a,
  // giving 2, so entry 2 wins. A common run of 0 can tie as well, as with "other", which leaves
  // both entries tied.
  const Case cases[] = {
      // One namesake: taken as it is, whatever its folders.
      {{"/s/c-api/intro.htm"}, "/s/_moved/sub/intro.htm", 0, {}},
      {{"/s/x.htm"}, "/s/nothing.htm", -1, {}},
      // Two namesakes.
      {{"/s/c-api/sys.htm", "/s/library/sys.htm"}, "/s/_moved/library/sys.htm", 1, {}},
      {{"/s/c-api/sys.htm", "/s/LIBRARY/Sys.htm"}, "/s/_moved/Library/SYS.HTM", 1, {}},
      {{"/s/c-api/sys.htm", "/s/library/sys.htm"}, "/s/_moved/other/sys.htm", 0, {0, 1}},
      // Three namesakes: two folders in common beat one, one beats none.
      {{"/s/x.htm", "/s/q/b/x.htm", "/s/old/a/b/x.htm"}, "/s/m/a/b/x.htm", 2, {}},
      {{"/s/x.htm", "/s/q/b/x.htm", "/s/old/a/c/x.htm"}, "/s/m/a/b/x.htm", 1, {}},
      {{"/t/x.htm", "/s/a/x.htm", "/s/b/x.htm"}, "/s/m/./n/../../a/x.htm", 1, {}},
      {{"/r/a/x.htm", "/s/b/x.htm", "/t/a/x.htm"}, "/m/a/x.htm", 0, {0, 2}},
  };
  for (const Case& c : cases) {
    setup::FileList files;
    for (const std::string& path : c.files) {
      files.Append(path);
    }
    NamesakeChoice choice;
    // One path serves as both the source of the file name and the path whose folders are compared.
    RankNamesakes(files, c.namedPath, c.namedPath, choice);
    EXPECT_EQ(choice.target, c.target) << c.namedPath;
    EXPECT_EQ(choice.tied, c.tied) << c.namedPath;
  }
}

TEST(VotedFolder, IsTheFolderOfTheOneNamesakeThatEndsWithTheLink) {
  setup::FileList files;
  for (const char* path : {"/s/c-api/intro.htm", "/s/a/sub/x.htm", "/s/b/x.htm", "/s/c/x.htm",
                           "/s/a/y.htm", "/s/b/y.htm"}) {
    files.Append(path);
  }
  // The folder keeps its final separator, because it is the listed path cut where the link's first
  // element begins.
  EXPECT_EQ(VotedFolder(files, "intro.htm"), "/s/c-api/");
  // The "." element is dropped and letter case is ignored; the folder's text comes from the listed
  // path, not from the link.
  EXPECT_EQ(VotedFolder(files, "./INTRO.htm"), "/s/c-api/");
  EXPECT_EQ(VotedFolder(files, "sub/x.htm"), "/s/a/");
  EXPECT_EQ(VotedFolder(files, "x.htm"), "");  // three end with it
  EXPECT_EQ(VotedFolder(files, "y.htm"), "");  // two end with it
  // The file name alone has two namesakes, but only one has b before it, so the folder in front of
  // b gets the vote.
  EXPECT_EQ(VotedFolder(files, "b/y.htm"), "/s/");
  EXPECT_EQ(VotedFolder(files, "q/x.htm"), "");  // none ends with it
  EXPECT_EQ(VotedFolder(files, "gone.htm"), "");
  EXPECT_TRUE(MayVote("intro.htm"));
  EXPECT_TRUE(MayVote("a/./b.htm"));
  // A ".." refuses the vote wherever it stands, even where it would cancel out, as in
  // "a/../b.htm".
  EXPECT_FALSE(MayVote("../intro.htm"));
  EXPECT_FALSE(MayVote("a/../b.htm"));
  EXPECT_FALSE(MayVote("/intro.htm"));
  EXPECT_FALSE(MayVote("\\intro.htm"));
}

// The whole scan as the wizard and hrefwise-cli run it: the proposals of a page are
// settled when its scan ends, so a link can take the vote of a link after it.
struct PageCase {
  const char* what;
  std::vector<std::string> files;  // the first is the page scanned
  std::string page;
  std::vector<std::string> proposals;  // in table order
};

void ExpectProposals(const PageCase& c) {
  shared::fs::MemoryFileSystem fs;
  // Only the page is given content here; the other paths matter as names in the list. A failed
  // ASSERT leaves just this helper, so the caller's loop goes on to its next case.
  ASSERT_TRUE(fs.AddFile(c.files.front(), c.page));
  Scene scene(c.files, &fs);
  scene.options.savedFrom = false;
  ASSERT_EQ(RunScan(scene.context), ScanOutcome::Done) << c.what;
  std::vector<std::string> proposals;
  for (const LinkRecord& record : scene.table.records()) {
    proposals.emplace_back(record.newText());
  }
  // Comparing whole lists also catches a missing or extra record and a changed order.
  EXPECT_EQ(proposals, c.proposals) << c.what;
}

// Writes one anchor per href in the order given, so the expected proposals can be listed in the
// same order.
std::string Links(std::initializer_list<const char*> hrefs) {
  std::string page;
  for (const char* href : hrefs) {
    page += "<a href=\"";
    page += href;
    page += "\">x</a>\n";
  }
  return page;
}

TEST(BestNamesake, ThePagesFormerFolderBreaksATieOfTheFolders) {
  // "/site/index.htm" comes before the other two index.htm files, so it is the answer when no vote
  // decides. None of the three shares an inner folder with a page in _moved/sub, so a plain
  // "index.htm" link leaves them all tied.
  const std::vector<std::string> site = {
      "/site/_moved/sub/p.htm", "/site/index.htm",       "/site/a/index.htm",
      "/site/c-api/index.htm",  "/site/c-api/intro.htm", "/site/c-api/sys.htm",
      "/site/library/sys.htm",
  };
  // In the case of most votes, one.htm votes for "/s/a/" while two.htm and three.htm vote for
  // "/s/b/"; with 2 against 1, x.htm goes to b although a's file is listed first. With equal votes
  // the order of the links decides: one.htm comes first and names c.
  const PageCase cases[] = {
      {"a page moved out of c-api/",
       site,
       Links({"intro.htm", "index.htm", "../library/sys.htm"}),
       {"../../c-api/intro.htm", "../../c-api/index.htm", "../../library/sys.htm"}},
      {"the vote comes after the tied link",
       site,
       Links({"index.htm#top", "intro.htm?x"}),
       {"../../c-api/index.htm#top", "../../c-api/intro.htm?x"}},
      {"without a vote the first in list order", site, Links({"index.htm"}), {"../../index.htm"}},
      {"links with \"..\" or a leading separator do not vote",
       site,
       Links({"index.htm", "../intro.htm", "/intro.htm"}),
       {"../../index.htm", "../../c-api/intro.htm", "../../c-api/intro.htm"}},
      {"two namesakes of the voted folder's file",
       {"/s/m/p.htm", "/s/index.htm", "/s/doc/index.htm", "/s/doc/only.htm"},
       Links({"index.htm", "only.htm"}),
       {"../doc/index.htm", "../doc/only.htm"}},
      {"the voted folder has no namesake: the first in list order",
       {"/s/m/p.htm", "/s/index.htm", "/s/a/index.htm", "/s/doc/only.htm"},
       Links({"index.htm", "only.htm"}),
       {"../index.htm", "../doc/only.htm"}},
      {"the folder with most votes wins",
       {"/s/m/p.htm", "/s/a/x.htm", "/s/b/x.htm", "/s/c/x.htm", "/s/a/one.htm", "/s/b/two.htm",
        "/s/b/three.htm"},
       Links({"x.htm", "one.htm", "two.htm", "three.htm"}),
       {"../b/x.htm", "../a/one.htm", "../b/two.htm", "../b/three.htm"}},
      {"equal votes: the folder voted first wins",
       {"/s/m/p.htm", "/s/a/x.htm", "/s/b/x.htm", "/s/c/x.htm", "/s/c/one.htm", "/s/b/two.htm"},
       Links({"x.htm", "one.htm", "two.htm"}),
       {"../c/x.htm", "../c/one.htm", "../b/two.htm"}},
      {"a link with a folder votes for the folder before it",
       {"/s/m/p.htm", "/s/index.htm", "/s/doc/index.htm", "/s/doc/sub/z.htm", "/s/q/z.htm"},
       Links({"index.htm", "sub/z.htm"}),
       {"../doc/index.htm", "../doc/sub/z.htm"}},
      {"rule 1 decides before the votes",
       {"/s/m/p.htm", "/s/lib/x.htm", "/s/doc/x.htm", "/s/doc/only.htm"},
       Links({"../old/lib/x.htm", "only.htm"}),
       {"../lib/x.htm", "../doc/only.htm"}},
      {"a tie of three broken by the vote",
       {"/s/m/p.htm", "/s/a/x.htm", "/s/b/x.htm", "/s/c/x.htm", "/s/c/only.htm"},
       Links({"x.htm", "only.htm"}),
       {"../c/x.htm", "../c/only.htm"}},
      {"among three, rule 1 beats the vote",
       {"/s/m/k/p.htm", "/s/k/x.htm", "/s/a/x.htm", "/s/b/x.htm", "/s/b/only.htm"},
       Links({"x.htm", "only.htm"}),
       {"../../k/x.htm", "../../b/only.htm"}},
  };
  for (const PageCase& c : cases) {
    ExpectProposals(c);
  }
}

// Folders and votes compare without regard to letter case; the file the link names with
// its very letter case is the one a case-sensitive disk serves.
TEST(BestNamesake, ATieGoesToTheNameOfTheLinksLetterCase) {
  // Folding case ties x.gif with X.GIF, so the exact name has to decide. In the last case the vote
  // of only.htm points to "/s/b/", where both x.htm and X.htm fit the folded path, and the link's
  // own spelling selects X.htm.
  const PageCase cases[] = {
      {"the upper-case name",
       {"/s/p.htm", "/s/m/x.gif", "/s/m/X.GIF"},
       Links({"X.GIF"}),
       {"m/X.GIF"}},
      {"the lower-case name",
       {"/s/p.htm", "/s/m/X.GIF", "/s/m/x.gif"},
       Links({"x.gif"}),
       {"m/x.gif"}},
      {"neither: the first in list order",
       {"/s/p.htm", "/s/m/x.gif", "/s/m/X.GIF"},
       Links({"X.gif"}),
       {"m/x.gif"}},
      {"the voted folder's file of the link's letter case",
       {"/s/m/p.htm", "/s/a/X.htm", "/s/b/x.htm", "/s/b/X.htm", "/s/b/only.htm"},
       Links({"X.htm", "only.htm"}),
       {"../b/X.htm", "../b/only.htm"}},
  };
  for (const PageCase& c : cases) {
    ExpectProposals(c);
  }
}

TEST(BestNamesake, WebUrlsRankByTheirPathAfterTheHostWithoutVotes) {
  const PageCase cases[] = {
      {"rule 1 on the web path",
       {"/s/m/p.htm", "/s/c-api/os.html", "/s/library/os.html"},
       Links({"http://docs.example.org/3/library/os.html?v=1#f"}),
       {"../library/os.html?v=1#f"}},
      {"no votes for web URLs: the first in list order",
       {"/s/m/p.htm", "/s/a/os.html", "/s/doc/os.html", "/s/doc/only.htm"},
       Links({"https://h/os.html", "only.htm"}),
       {"../a/os.html", "../doc/only.htm"}},
      {"a file URL ranks by its folders",
       {"/s/m/p.htm", "/s/a/x.htm", "/s/b/x.htm"},
       Links({"file:///old/b/x.htm"}),
       {"../b/x.htm"}},
  };
  for (const PageCase& c : cases) {
    ExpectProposals(c);
  }
}

}  // namespace
}  // namespace hrefwise::scan
