// hrefwise-cli check run as a user runs it: the three formats, the options that the
// command line adds to the check, and the exit statuses.
#include <gtest/gtest.h>

#include <string>

#include "hrefwise/cli/check_output.h"
#include "hrefwise/cli/cli_run_test_support.h"
#include "shared/fs/temp_tree.h"

namespace hrefwise::cli {
namespace {

using testing::CliRun;
using testing::RunCliIn;
using testing::ShellQuote;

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
  CliRun Check(const std::string& arguments, const std::string& errFile = "/dev/null") {
    return RunCliIn(tree.Root(), "check " + arguments, errFile);
  }
  shared::fs::TempTree tree;
};

TEST_F(CheckCommandTest, TextNamesEachFindingCompilerStyleThenTheSummary) {
  const CliRun run = Check("site");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "site/index.htm:2:10: broken: broken link \"gone.htm\" (no such file)\n"
            "site/index.htm:2:39: case: link \"Pic.gif\" differs from the file name \"pic.gif\" "
            "in letter case\n"
            "1 broken, 1 case, 0 anchor, 0 outside in 1 file(s); 5 links checked\n");
}

TEST_F(CheckCommandTest, ASoundSiteExitsWithZero) {
  const CliRun run = Check("clean --orphans");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "0 broken, 0 case, 0 anchor, 0 outside, 0 orphan in 0 file(s); 2 links checked\n");
}

TEST_F(CheckCommandTest, PathsOutsideTheWorkingFolderStayAbsolute) {
  const CliRun run = RunCliIn(tree.Path("clean"), "check " + ShellQuote(tree.Path("site")));
  EXPECT_EQ(run.out.rfind(tree.Path("site/index.htm") + ":2:10: broken: ", 0), 0u) << run.out;
}

TEST_F(CheckCommandTest, ExternalListsWebLinksAfterTheFindings) {
  const CliRun run = Check("--external --ignore=gone.htm --ignore=P*.gif site");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "site/index.htm:3:10: external: http://example.com/\n"
            "0 broken, 0 case, 0 anchor, 0 outside in 0 file(s); 3 links checked\n");
}

TEST_F(CheckCommandTest, IgnoreFileReadsOnePatternALine) {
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
  EXPECT_NE(run.out.find("\"counts\": {\n    \"broken\": 1,\n    \"case\": 1,\n    \"anchor\": 0,\n"
                         "    \"outside\": 0,\n    \"orphan\": 0\n  }"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("\"linksChecked\": 5"), std::string::npos);
  EXPECT_NE(run.out.find("\"url\": \"http://example.com/\""), std::string::npos);
  EXPECT_EQ(run.out.back(), '\n');
}

TEST_F(CheckCommandTest, GithubWritesAnnotationsWithEscapedProperties) {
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
  EXPECT_NE(run.out.find("::notice file=site/lone.gif::nothing links to \"lone.gif\"\n"),
            std::string::npos)
      << run.out;
}

TEST_F(CheckCommandTest, UsageErrorsExitWithTwoAndOneLine) {
  const std::string err = tree.Path("err.txt");
  for (const char* arguments :
       {"", "--format=xml site", "--bogus site", "missing", "--root=missing site",
        "--ignore-file=missing.txt site", "--index= site"}) {
    const CliRun run = Check(arguments, err);
    EXPECT_EQ(run.status, 2) << arguments;
    EXPECT_TRUE(run.out.empty()) << arguments;
    const auto message = tree.Read("err.txt");
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->rfind("hrefwise-cli check: ", 0), 0u) << *message;
    EXPECT_EQ(std::count(message->begin(), message->end(), '\n'), 1) << *message;
  }
}

TEST_F(CheckCommandTest, RootRelativeLinksFollowTheRootOption) {
  ASSERT_TRUE(tree.Write("www/docs/index.htm", "<a href=\"/docs/a.htm\">a</a>"));
  ASSERT_TRUE(tree.Write("www/docs/a.htm", ""));
  EXPECT_EQ(Check("www/docs").status, 1);
  EXPECT_EQ(Check("--root=www www/docs").status, 0);
}

TEST_F(CheckCommandTest, HelpDescribesCheck) {
  const CliRun run = RunCliIn("", "--help");
  EXPECT_NE(run.out.find("hrefwise-cli check [OPTIONS] PATH..."), std::string::npos);
  EXPECT_NE(run.out.find("--format=text|json|github"), std::string::npos);
}

TEST(CheckOutputTest, EscapesAnnotationsAsTheFormatRequires) {
  EXPECT_EQ(EscapeAnnotation("a%b\r\nc:d,e", false), "a%25b%0D%0Ac:d,e");
  EXPECT_EQ(EscapeAnnotation("a%b\r\nc:d,e", true), "a%25b%0D%0Ac%3Ad%2Ce");
  EXPECT_EQ(ShownPath("/w/site/a.htm", "/w"), "site/a.htm");
  EXPECT_EQ(ShownPath("/work/a.htm", "/w"), "/work/a.htm");
  EXPECT_EQ(ShownPath("/a.htm", "/"), "a.htm");
}

}  // namespace
}  // namespace hrefwise::cli
