// hrefwise-cli check run as a user runs it: the three formats, the options that the
// command line adds to the check, and the exit statuses.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "hrefwise/cli/check_output.h"
#include "hrefwise/cli/cli_test_run.h"
#include "shared/fs/temp_tree.h"

namespace hrefwise::cli {
namespace {

using testing::CliRun;
using testing::RunCliIn;
using testing::ShellQuote;

// Gives each test a fresh tree with two sites. "site" holds one link to a missing file, one that
// differs from its file in letter case and one web link; "clean" holds two pages that link to each
// other. Tests add their own files on top, so a change to these pages shifts the counts, lines and
// columns expected below.
class CheckCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tree.Write("site/index.htm",
                           "<a href=\"page.htm#part\">ok</a>\n"
                           "<a href=\"gone.htm\">gone</a> <img src=\"Pic.gif\">\n"
                           "<a href=\"http://example.com/\">web</a>"));
    ASSERT_TRUE(
        tree.Write("site/page.htm", "<h2 id=\"part\">p</h2><a href=\"index.htm\">home</a>"));
    ASSERT_TRUE(tree.Write("site/pic.gif", "GIF89a"));
    ASSERT_TRUE(tree.Write("clean/index.htm", "<a href=\"a.htm\">a</a>"));
    ASSERT_TRUE(tree.Write("clean/a.htm", "<a href=\"index.htm#top\">home</a>"));
  }
  // Runs in the tree's root, so that findings come out with relative paths such as site/index.htm.
  // Error output is dropped unless a test names a file for it.
  CliRun Check(const std::string& arguments, const std::string& errFile = "/dev/null") {
    return RunCliIn(tree.Root(), "check " + arguments, errFile);
  }
  shared::fs::TempTree tree;
};

TEST_F(CheckCommandTest, TextNamesEachFindingCompilerStyleThenTheSummary) {
  const CliRun run = Check("site");
  EXPECT_EQ(run.status, 1);
  // Columns point at the URL, not at the tag: nine characters of <a href=" put "gone.htm" at
  // column 10, and "Pic.gif" starts at 39 of the same line. The five links are the four of
  // index.htm, web link included, and the one of page.htm.
  EXPECT_EQ(run.out,
            "site/index.htm:2:10: broken: broken link \"gone.htm\" (no such file)\n"
            "site/index.htm:2:39: case: link \"Pic.gif\" differs from the file name \"pic.gif\" "
            "in letter case\n"
            "1 broken, 1 case, 0 anchor, 0 outside in 1 file(s); 5 links checked\n");
}

TEST_F(CheckCommandTest, ASoundSiteExitsWithZero) {
  const CliRun run = Check("clean --orphans");
  EXPECT_EQ(run.status, 0);
  // No element of clean/index.htm has the id "top", yet the link to #top is no anchor finding. The
  // orphan count is in the summary only because --orphans was given.
  EXPECT_EQ(run.out,
            "0 broken, 0 case, 0 anchor, 0 outside, 0 orphan in 0 file(s); 2 links checked\n");
}

TEST_F(CheckCommandTest, PathsOutsideTheWorkingFolderStayAbsolute) {
  const CliRun run = RunCliIn(tree.Path("clean"), "check " + ShellQuote(tree.Path("site")));
  // Searching backwards from position 0 can match only at the start of the output, so this tests
  // its first finding's prefix.
  EXPECT_EQ(run.out.rfind(tree.Path("site/index.htm") + ":2:10: broken: ", 0), 0u) << run.out;
}

TEST_F(CheckCommandTest, ExternalListsWebLinksAfterTheFindings) {
  const CliRun run = Check("--external --ignore=gone.htm --ignore=P*.gif site");
  EXPECT_EQ(run.status, 0);
  // Ignored links are not counted either: the two patterns take the total from 5 to 3. A listed
  // web link is not a finding, so the status stays 0.
  EXPECT_EQ(run.out,
            "site/index.htm:3:10: external: http://example.com/\n"
            "0 broken, 0 case, 0 anchor, 0 outside in 0 file(s); 3 links checked\n");
}

TEST_F(CheckCommandTest, IgnoreFileReadsOnePatternALine) {
  // Both patterns must take effect for status 0, one for the broken link and one for the letter
  // case, so neither the # line nor the empty line may end the reading.
  ASSERT_TRUE(tree.Write("ignore.txt", "# known\ngone.htm\n\n*.gif\n"));
  EXPECT_EQ(Check("--ignore-file=ignore.txt site").status, 0);
}

TEST_F(CheckCommandTest, JsonHoldsTheFindingsCountsAndWebLinks) {
  const CliRun run = Check("--format=json --external --orphans site");
  EXPECT_EQ(run.status, 1);
  const std::string path = tree.Path("site/index.htm");
  EXPECT_NE(run.out.find("{\"kind\": \"broken\", \"fileIndex\": 0, \"path\": \"" + path +
                         "\", \"line\": 2, \"column\": 10, \"url\": \"gone.htm\", \"target\": \"" +
                         tree.Path("site/gone.htm") + "\", \"suggestion\": null"),
            std::string::npos)
      << run.out;
  // The orphan count is 0 although pic.gif is linked only as "Pic.gif": a link that is wrong in
  // letter case still counts as leading to the file.
  EXPECT_NE(run.out.find("\"counts\": {\n    \"broken\": 1,\n    \"case\": 1,\n    \"anchor\": 0,\n"
                         "    \"outside\": 0,\n    \"orphan\": 0\n  }"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("\"linksChecked\": 5"), std::string::npos);
  EXPECT_NE(run.out.find("\"url\": \"http://example.com/\""), std::string::npos);
  EXPECT_EQ(run.out.back(), '\n');
}

TEST_F(CheckCommandTest, GithubWritesAnnotationsWithEscapedProperties) {
  // The comma and colon in the file name would end a property of the annotation, so they must come
  // out as %2C and %3A. The percent sign stands in the URL to test the message part, where it
  // becomes %25.
  ASSERT_TRUE(tree.Write("odd/a,b:c.htm", "<a href=\"100%.htm\">x</a>"));
  ASSERT_TRUE(tree.Write("site/lone.gif", "GIF89a"));
  const CliRun run = Check("--format=github --orphans --start=odd/a,b:c.htm odd site");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("::error file=odd/a%2Cb%3Ac.htm,line=1,col=10::broken link "
                         "\"100%25.htm\" (no such file)\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("::warning file=site/index.htm,line=2,col=39::link \"Pic.gif\""),
            std::string::npos);
  // An orphan is about a whole file, so its annotation has no line or column. The three kinds
  // asked for here also differ in level: error, warning and notice.
  EXPECT_NE(run.out.find("::notice file=site/lone.gif::nothing links to \"lone.gif\"\n"),
            std::string::npos)
      << run.out;
}

TEST_F(CheckCommandTest, UsageErrorsExitWithTwoAndOneLine) {
  const std::string err = tree.Path("err.txt");
  // In turn: no path, an unknown format, an unknown option, a path, a root and an ignore file that
  // do not exist, an empty index name, and a start page that is missing or is a folder.
  for (const char* arguments :
       {"", "--format=xml site", "--bogus site", "missing", "--root=missing site",
        "--ignore-file=missing.txt site", "--index= site", "--orphans --start=missing.htm site",
        "--start=site site"}) {
    const CliRun run = Check(arguments, err);
    EXPECT_EQ(run.status, 2) << arguments;
    EXPECT_TRUE(run.out.empty()) << arguments;
    const auto message = tree.Read("err.txt");
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->rfind("hrefwise-cli check: ", 0), 0u) << *message;
    // The same file takes the errors of each run, so this also relies on every run starting it
    // anew.
    EXPECT_EQ(std::count(message->begin(), message->end(), '\n'), 1) << *message;
  }
}

TEST_F(CheckCommandTest, RootRelativeLinksFollowTheRootOption) {
  ASSERT_TRUE(tree.Write("www/docs/index.htm", "<a href=\"/docs/a.htm\">a</a>"));
  ASSERT_TRUE(tree.Write("www/docs/a.htm", ""));
  // Without the option "/docs/a.htm" does not lead to the file in www/docs; with www as the root
  // it does.
  EXPECT_EQ(Check("www/docs").status, 1);
  EXPECT_EQ(Check("--root=www www/docs").status, 0);
}

TEST_F(CheckCommandTest, HelpDescribesCheck) {
  const CliRun run = RunCliIn("", "--help");
  EXPECT_NE(run.out.find("hrefwise-cli check [OPTIONS] PATH..."), std::string::npos);
  EXPECT_NE(run.out.find("--format=text|json|github"), std::string::npos);
}

TEST(CheckOutputTest, EscapesAnnotationsAsTheFormatRequires) {
  // The percent sign of the text becomes %25 while those written for CR and LF stay single, so
  // escaping it after them would give %250D. Only the second form, for properties, also escapes
  // colon and comma.
  EXPECT_EQ(EscapeAnnotation("a%b\r\nc:d,e", false), "a%25b%0D%0Ac:d,e");
  EXPECT_EQ(EscapeAnnotation("a%b\r\nc:d,e", true), "a%25b%0D%0Ac%3Ad%2Ce");
  EXPECT_EQ(ShownPath("/w/site/a.htm", "/w"), "site/a.htm");
  // "/work" begins with the letters of "/w" but does not lie in it, so the prefix counts only up
  // to a separator. The folder "/" already ends in one and must not need a second.
  EXPECT_EQ(ShownPath("/work/a.htm", "/w"), "/work/a.htm");
  EXPECT_EQ(ShownPath("/a.htm", "/"), "a.htm");
}

// A tree with every finding kind spread over many files, pages whose fragments lead to
// pages before and after them, a saved page, a UTF-16 page, style sheets and scripts:
// the workers judge the files side by side, the output must still be that of one job.
TEST(CheckCommandJobsTest, EveryJobCountGivesTheOutputOfOneJob) {
  shared::fs::TempTree tree;
  const std::string saved = "http://www.example.com/saved.htm";
  // The number in the comment is the length of the address that follows, 32 here, so it reads
  // (0032). Taking it from the string keeps the two in step when the address changes.
  const std::string savedComment =
      "<!-- saved from url=(00" + std::to_string(saved.size()) + ")" + saved + " -->\n";
  ASSERT_TRUE(
      tree.Write("site/index.htm",
                 "<a href=\"d0/p0.htm#s1\">x</a><a href=\"www.example.com/saved.htm\">s</a>"));
  ASSERT_TRUE(
      tree.Write("site/saved.htm", savedComment + "<h1 id=\"top2\">t</h1><a href=\"#nope\">n</a>"));
  ASSERT_TRUE(tree.Write("site/img/Logo.gif", "GIF89a"));
  ASSERT_TRUE(tree.Write("site/img/pic.gif", "GIF89a"));
  ASSERT_TRUE(tree.Write("site/old/unlinked.htm", "<p>nothing links here</p>"));
  std::string wide = "\xFF\xFE";
  for (char ch :
       std::string("<p>\n\t<a href=\"gone.htm\">g</a> <a href=\"../img/logo.gif\">c</a>")) {
    // Each character gets a zero high byte, which makes UTF-16 little-endian as long as the text
    // is plain ASCII.
    wide += ch;
    wide += '\0';
  }
  ASSERT_TRUE(tree.Write("site/d1/wide.htm", wide));
  for (int folder = 0; folder < 4; ++folder) {
    const std::string d = "site/d" + std::to_string(folder) + "/";
    ASSERT_TRUE(tree.Write(d + "style.css",
                           "a { background: url(\"../img/gone.png\") }\n"
                           "b { background: url(../img/pic.gif) }"));
    ASSERT_TRUE(tree.Write(d + "code.js", "var u = \"http://example.com/x\";"));
    for (int page = 0; page < 12; ++page) {
      // Adding 5 modulo 12 sends p0 to p5 but p11 to p4, so fragments lead both to later and to
      // earlier pages.
      const std::string next = "p" + std::to_string((page + 5) % 12) + ".htm";
      std::string text = "<html><head><link rel=\"stylesheet\" href=\"style.css\"></head><body>\n";
      text += "<h2 id=\"s" + std::to_string(page) + "\">s</h2>\r\n";
      // This line ends with a lone CR, the one before with CRLF and others with LF, so the line
      // numbers of the findings depend on all three.
      text += "<a href=\"" + next + "#s" + std::to_string((page + 5) % 12) + "\">ok</a>\r";
      text += "<a href=\"" + next + "#missing\">anchor</a>\n";
      text += "<a href=\"#s" + std::to_string(page) + "\">self</a><a href=\"#nothere\">self</a>\n";
      // From site/d0, "pic.gif" is missing because the picture is in img, LOGO.gif differs from
      // Logo.gif in letter case, and three steps up lead above the tree's root. The two-byte
      // letter before the last link must count as one column.
      text +=
          "<img src=\"pic.gif\"> <img src=\"../img/LOGO.gif\"> caf\xC3\xA9 <a "
          "href=\"../../../x.htm\">o</a>\n";
      text += "<a href=\"http://example.org/p" + std::to_string(page) + "\">web</a>";
      text += "<a href=\"gone" + std::to_string(page % 3) + ".htm?q=1\">g</a><a href=\"../d" +
              std::to_string((folder + 1) % 4) + "/\">dir</a>\n";
      text += "<script src=\"code.js\"></script><a href=\"" + saved + "#top2\">saved</a>";
      // Pages 3, 7 and 11 lose the text built above and with it their headings, so the links to
      // #s3, #s7 and #s11 from other pages find no such id.
      if (page % 4 == 3) {
        // Only links to anchors elsewhere: their failures are placed after the scan.
        text =
            "<a href=\"p0.htm#s0\">ok</a>\n<a href=\"p11.htm#zz\">late</a>"
            "<a href=\"../saved.htm#gone\">late</a>";
      }
      ASSERT_TRUE(tree.Write(d + "p" + std::to_string(page) + ".htm", text + "</body></html>"));
    }
  }
  for (const std::string format : {"text", "json", "github"}) {
    const std::string options = "check --orphans --external --format=" + format + " site";
    const CliRun one = RunCliIn(tree.Root(), options + " --jobs=1");
    EXPECT_EQ(one.status, 1);
    // Makes sure that each kind of finding does occur; equal outputs would say little about a kind
    // that is absent.
    if (format == "text") {
      for (const char* kind :
           {": broken: ", ": case: ", ": anchor: ", ": outside: ", ": orphan: ", ": external: "}) {
        EXPECT_NE(one.out.find(kind), std::string::npos) << kind << "\n" << one.out;
      }
    }
    for (const int jobs : {2, 3, 8}) {
      const CliRun many = RunCliIn(tree.Root(), options + " --jobs=" + std::to_string(jobs));
      EXPECT_EQ(many.status, one.status) << format << ", " << jobs << " jobs";
      EXPECT_EQ(many.out, one.out) << format << ", " << jobs << " jobs";
    }
  }
}

}  // namespace
}  // namespace hrefwise::cli

namespace hrefwise::cli {
namespace {

// A page that cannot be read is never judged: a check that passed it would pass a tree it
// never read. Root reads every file, so the check runs as the user "nobody" there.
TEST(CheckUnreadTest, APageThatCannotBeReadIsNamedAndFailsTheCheck) {
  shared::fs::TempTree tree;
  ASSERT_TRUE(tree.Write("pf/a.htm", "<p>"));
  ASSERT_TRUE(tree.Write("pf/empty.htm", ""));
  // Mode 0000 denies reading even to the owner, so the chown below does not make the page
  // readable.
  ASSERT_TRUE(tree.Write("pf/b.htm", "<a href=\"gone.htm\">x</a>", 0000));
  std::string prefix;
  if (geteuid() == 0) {
    // A trial run of "true" tells whether setpriv can switch users here; if not, the test is
    // skipped rather than failed.
    if (std::system("setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null") != 0) {
      GTEST_SKIP() << "setpriv cannot run a program as user 65534 here";
    }
    ASSERT_EQ(std::system(("chown -R 65534:65534 " + ShellQuote(tree.Root())).c_str()), 0);
    prefix = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  }
  const std::string err = tree.Path("err.txt");
  // The prefix applies to the program alone: the shell itself changes folder and opens err.txt,
  // still as the user that runs the test.
  const CliRun run =
      testing::RunShell("cd " + ShellQuote(tree.Root()) + " && " + prefix +
                        ShellQuote(HREFWISE_CLI_PATH) + " check pf 2>" + ShellQuote(err));
  EXPECT_EQ(run.status, 1);
  // The broken link in b.htm is not counted, as its page was never read; status 1 comes from the
  // unread page alone.
  EXPECT_EQ(run.out, "0 broken, 0 case, 0 anchor, 0 outside in 0 file(s); 0 links checked\n");
  // The whole error text is compared, so empty.htm, which was read but holds nothing, must not be
  // named.
  EXPECT_EQ(tree.Read("err.txt"), "hrefwise-cli check: cannot read " + tree.Path("pf/b.htm") +
                                      "; its links are not checked\n");
}

}  // namespace
}  // namespace hrefwise::cli
