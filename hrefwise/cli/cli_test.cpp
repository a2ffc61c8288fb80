// Runs the built hrefwise-cli program as a user would and checks its output and status.
#include <array>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "hrefwise/cli/cli_test_run.h"
#include "shared/fs/temp_tree.h"

namespace {

using hrefwise::cli::testing::Cli;
using hrefwise::cli::testing::CliRun;
using hrefwise::cli::testing::RunCliIn;
using hrefwise::cli::testing::ShellQuote;

// Gives each test a fresh tree, since googletest builds a new fixture object per test, so a test
// may add files without touching another's. The expected byte counts, positions and totals depend
// on the exact contents written here.
class CliTest : public ::testing::Test {
 protected:
  // In "site", old.htm is linked beside index.htm but lies in sub, so a replacement can be found;
  // the other broken name exists nowhere, so its link can only be deleted. Its byte E9 alone is
  // not valid UTF-8 and must come through unchanged. "clean" holds one link that resolves. A
  // failed write ends the setup and googletest then skips the test's body.
  void SetUp() override {
    ASSERT_TRUE(
        tree.Write("site/index.htm",
                   "<a href=\"old.htm\"><img src=\"img/logo.gif\"><a href=\"caf\xe9.htm\">"));
    ASSERT_TRUE(tree.Write("site/sub/old.htm", "<a href=\"../index.htm\">"));
    ASSERT_TRUE(tree.Write("site/img/logo.gif", "GIF89a"));
    ASSERT_TRUE(tree.Write("clean/a.htm", "<a href=\"b.htm\">"));
    ASSERT_TRUE(tree.Write("clean/b.htm", ""));
  }
  shared::fs::TempTree tree;
};

// Compares the whole output, so the order of the sections and of the groups counts too. The sizes
// follow from the fixture: index.htm is 18 + 24 + 19 = 61 bytes. logo.gif gets no log line but is
// still one of the 3 files in the last line.
TEST_F(CliTest, TextOutputListsLogGroupsAndStatus) {
  const CliRun run = Cli("scan " + tree.Path("site"));
  EXPECT_EQ(run.status, 1);
  const std::string index = tree.Path("site/index.htm");
  EXPECT_EQ(run.out, ">> Searching for \"saved from url\"...\n" + index +
                         " (61 bytes): ASCII, no \"saved from url\" was found\n" +
                         tree.Path("site/sub/old.htm") +
                         " (23 bytes): ASCII, no \"saved from url\" was found\n"
                         ">> Searching for broken links...\n" +
                         index + " (61 bytes): ASCII, 2 broken URL(s) found\n" +
                         tree.Path("site/sub/old.htm") +
                         " (23 bytes): ASCII, 0 broken URL(s) found\n"
                         "REPLACE (1 URL(s)): \"old.htm\" with \"sub/old.htm\"\n"
                         "DELETE (1 URL(s)): \"caf\xe9.htm\"\n"
                         "Done (2 change(s) in 3 file(s))\n");
}

// Absolute proposals are standard file URLs: an empty host, the whole path, and the
// characters that would start an escape, a fragment or a query written as escapes.
TEST_F(CliTest, AbsolutePathsAreStandardFileUrls) {
  // The folder's name holds the three characters to be escaped: % becomes %25, # becomes %23 and ?
  // becomes %3F. The link in odd/index.htm names new.htm without that folder, so it is broken and
  // gets a proposal.
  ASSERT_TRUE(tree.Write("odd/100%#1?/new.htm", ""));
  ASSERT_TRUE(tree.Write("odd/index.htm", "<a href=\"new.htm\">"));
  const CliRun run = Cli("scan --absolute-paths --no-saved-from " + tree.Path("odd"));
  EXPECT_EQ(run.status, 1);
  const std::string expected = "REPLACE (1 URL(s)): \"new.htm\" with \"file://" + tree.Path("odd") +
                               "/100%25%231%3F/new.htm\"\n";
  EXPECT_NE(run.out.find(expected), std::string::npos) << run.out;
}

TEST_F(CliTest, JsonOutputHoldsTheTablePlanAndEscapedBytes) {
  // The second PATH goes through "sub/.." and must be listed in its normal form, site/img. Only
  // index.htm and logo.gif are listed this time, so sub/old.htm is no candidate.
  const CliRun run = Cli("scan --json --no-saved-from " + tree.Path("site/index.htm") + " " +
                         tree.Path("site") + "/sub/../img");
  EXPECT_EQ(run.status, 1);
  const std::string& out = run.out;
  EXPECT_NE(out.find("\"files\": [\n    \"" + tree.Path("site/index.htm") + "\",\n    \"" +
                     tree.Path("site/img/logo.gif") + "\"\n  ]"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("\"savedFrom\": []"), std::string::npos);
  // The value is counted with its quotes: "<a href=" takes 8 bytes, so the value starts at 8, and
  // 7 characters plus two quotes make 9. newText is empty because no listed file is named old.htm.
  EXPECT_NE(out.find("{\"fileIndex\": 0, \"tagPos\": 0, \"valuePos\": 8, \"valueLength\": 9, "
                     "\"quoteWidth\": 1, \"foundText\": \"old.htm\", \"newText\": \"\", "
                     "\"kind\": \"tag\"}"),
            std::string::npos)
      << out;
  // The byte E9 is written as the lone surrogate DC00 + E9 = DCE9, so a reader of the JSON can get
  // the exact byte back.
  EXPECT_NE(out.find("\"foundText\": \"caf\\udce9.htm\""), std::string::npos);
  EXPECT_NE(out.find("\"log\": [\n    \">> Searching for broken links...\""), std::string::npos);
  EXPECT_NE(out.find("\"status\": \"Done (2 change(s) in 2 file(s))\""), std::string::npos);
  // SHA-256 of "GIF89a".
  EXPECT_NE(out.find("\"size\": 6, \"sha256\": "
                     "\"610f5ae4d76e332636a17bd357fd6ce99029316a99d320280d4d77a746bf29e8\""),
            std::string::npos)
      << out;
}

TEST_F(CliTest, ExitStatuses) {
  struct Case {
    std::string arguments;
    int status;
  };
  // Cases that do not start with a command get "scan " put before them in the loop. The case
  // "scan" therefore runs as "scan scan", a PATH of that name in the current folder, and the empty
  // case is a scan with no PATH.
  const Case cases[] = {
      {tree.Path("clean"), 0},
      {tree.Path("site"), 1},
      {tree.Path("missing"), 2},
      {tree.Path("clean") + " " + tree.Path("missing"), 2},
      {"", 2},
      {"--bogus " + tree.Path("clean"), 2},
      {"scan", 2},
      {"--version", 0},
      {"--help", 0},
      {"frobnicate", 2},
  };
  for (const Case& c : cases) {
    const bool command = c.arguments.starts_with("--version") ||
                         c.arguments.starts_with("--help") || c.arguments == "frobnicate";
    EXPECT_EQ(Cli(command ? c.arguments : "scan " + c.arguments).status, c.status) << c.arguments;
  }
  EXPECT_EQ(Cli(tree.Path("missing")).out, "");
}

// A name may hold control characters: the text outputs show them escaped, one line per
// line still, with nothing a terminal would take for a command; the JSON output and the
// plan keep them exactly, and repairs lead to such files.
TEST_F(CliTest, ControlCharactersInNamesAreShownEscapedAndKeptInPlans) {
  ASSERT_TRUE(tree.Write("ctl/moved/new\nline.htm", "<p>"));
  ASSERT_TRUE(tree.Write("ctl/moved/red\x1b[31m.htm", "<p>"));
  ASSERT_TRUE(tree.Write("ctl/index.htm",
                         "<a href=\"new%0Aline.htm\">1</a><a href=red%1B%5B31m.htm>2</a>"));
  ASSERT_TRUE(tree.Write("ctl/pa\tge\x1b.htm", "<a href=\"gone.htm\">3</a>"));
  const std::string index = tree.Path("ctl/index.htm");
  const std::string folder = ShellQuote(tree.Path("ctl"));
  // The cast keeps bytes from 0x80 up from counting as negative where char is signed. ASSERT_TRUE
  // leaves only this lambda when it fails; the test goes on.
  const auto expectPrintable = [](const std::string& out) {
    for (const char ch : out) {
      ASSERT_TRUE(ch == '\n' || static_cast<unsigned char>(ch) >= 0x20) << out;
    }
  };

  const CliRun scan = Cli("scan --no-saved-from " + folder);
  EXPECT_EQ(scan.status, 1);
  expectPrintable(scan.out);
  EXPECT_NE(scan.out.find(tree.Path("ctl/pa\\tge\\x1B.htm") +
                          " (24 bytes): ASCII, 1 broken URL(s) found\n"),
            std::string::npos)
      << scan.out;
  // The found text is shown decoded, with the newline as \n, while the new text is shown as it
  // will be written, with %0A.
  EXPECT_NE(
      scan.out.find("\nREPLACE (1 URL(s)): \"new\\nline.htm\" with \"moved/new%0Aline.htm\"\n"),
      std::string::npos)
      << scan.out;
  EXPECT_NE(
      scan.out.find("\nREPLACE (1 URL(s)): \"red\\x1B[31m.htm\" with \"moved/red%1B[31m.htm\"\n"),
      std::string::npos)
      << scan.out;

  const CliRun check = RunCliIn(tree.Root(), "check " + folder);
  EXPECT_EQ(check.status, 1);
  expectPrintable(check.out);
  EXPECT_NE(check.out.find("ctl/pa\\tge\\x1B.htm:1:10: broken: "), std::string::npos) << check.out;

  // The plan names the files as they are, and fixing from it writes what fixing writes.
  const CliRun plan = Cli("scan --json --no-saved-from " + folder);
  EXPECT_NE(plan.out.find("\"" + tree.Path("ctl/pa\\tge\\u001b.htm") + "\""), std::string::npos)
      << plan.out;
  // The plan is saved beside ctl, not in it: inside, it would join the files under the PATH, and
  // fix refuses a plan whose file list differs.
  ASSERT_TRUE(tree.Write("plan.json", plan.out));
  ASSERT_TRUE(tree.MakeFolder("ctl/pa\tge\x1b.htm.bak"));  // its backup name is taken
  const std::string err = tree.Path("err.txt");
  const CliRun fix =
      Cli("fix --no-saved-from --text-links=empty --plan=" + ShellQuote(tree.Path("plan.json")) +
              " " + folder,
          err);
  // Status 1 comes from the file whose backup name is taken; index.htm is rewritten all the same.
  EXPECT_EQ(fix.status, 1);
  expectPrintable(fix.out);
  const std::string passedOver = tree.Read("err.txt").value_or("");
  expectPrintable(passedOver);
  EXPECT_EQ(passedOver.find("hrefwise-cli fix: " + tree.Path("ctl/pa\\tge\\x1B.htm") + ": "), 0u)
      << passedOver;
  EXPECT_EQ(tree.Read("ctl/index.htm"),
            "<a href=\"moved/new%0Aline.htm\">1</a><a href=moved/red%1B[31m.htm>2</a>");
  // The file passed over still has its broken link, so only the repaired page and the moved files
  // are checked.
  EXPECT_EQ(RunCliIn(tree.Root(), "check ctl/index.htm ctl/moved").status, 0);
}

TEST_F(CliTest, UsageErrorsSayWhyInOneLine) {
  const std::string clean = tree.Path("clean");
  // "fix --plan=" gives a plan but no PATH, which is refused before the plan is opened. 99999 is
  // over kMaxJobs, 1024.
  for (const std::string& arguments :
       {std::string(), std::string("frobnicate"), std::string("scan"), "scan --bogus " + clean,
        "scan " + tree.Path("missing"), "fix --text-links=bold " + clean, "fix --plan=" + clean,
        "scan --jobs= " + clean, "scan --jobs=-1 " + clean, "check --jobs=2x " + clean,
        "fix --jobs=99999 " + clean}) {
    // Standard error only: the output goes nowhere and the messages come through the pipe.
    const CliRun run = Cli(arguments + " 2>&1 >/dev/null #");
    EXPECT_EQ(run.status, 2) << arguments;
    // The only newline must be the last character, so an empty output fails as well as a second
    // line.
    EXPECT_TRUE(run.out.ends_with("\n") && run.out.find('\n') == run.out.size() - 1)
        << arguments << ": " << run.out;
  }
}

}  // namespace
