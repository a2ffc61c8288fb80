// Every job count gives every output of one job: the scan's JSON (table, log, status,
// plan hashes) and text, the checker's findings, and fix's output and every byte it
// writes, on a mixed tree and on a generated site.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "hrefwise/cli/cli_test_run.h"
#include "shared/fs/temp_tree.h"

namespace hrefwise::cli {
namespace {

using testing::CliRun;
using testing::RunCliIn;
using testing::ShellQuote;

constexpr const char* kJobCounts[] = {"--jobs=2", "--jobs=3", "--jobs=8", "--jobs=0"};

std::string Utf16Le(const std::string& text) {
  std::string bytes = "\xff\xfe";
  for (char ch : text) {
    bytes.push_back(ch);
    bytes.push_back('\0');
  }
  return bytes;
}

std::string Utf16Be(const std::string& text) {
  std::string bytes = "\xfe\xff";
  for (char ch : text) {
    bytes.push_back('\0');
    bytes.push_back(ch);
  }
  return bytes;
}

// Pages of every kind the scan treats: saved pages linked by their web address, UTF-16
// pages, scripts and style sheets, namesakes in several folders, broken links that the
// same-name search repairs and some that nothing repairs; enough of them that several
// workers share the work.
void WriteMixedTree(shared::fs::TempTree& tree) {
  ASSERT_TRUE(tree.Write("mixed/img/a/pic.gif", "GIF89a"));
  ASSERT_TRUE(tree.Write("mixed/img/b/pic.gif", "GIF89a"));
  ASSERT_TRUE(tree.Write("mixed/img/logo.gif", "GIF89a"));
  for (int i = 0; i < 90; ++i) {
    const std::string n = std::to_string(i);
    const std::string folder = "mixed/d" + std::to_string(i % 7) + "/";
    std::string page = "<html><head>";
    if (i % 3 == 0) {
      page += "<!-- saved from url=(0032)http://www.example.com/p" + n + ".htm -->";
    }
    page +=
        "<style>.a { background: url(../img/logo.gif) } .b { background: url(gone.gif) }"
        "</style><script>var u = \"http://www.example.com/p" +
        std::to_string((i * 3) % 90) +
        ".htm\"; // \"http://www.example.com/x.htm\"\n</script></head><body>"
        "<a href=\"http://www.example.com/p" +
        std::to_string((i + 3) % 90) +
        ".htm?q=1#top\">saved</a>"
        "<img src=\"pic.gif\"> <img src=\"../img/c/pic.gif\"> <a href=\"p" +
        std::to_string(i + 1) +
        ".htm\">next</a> <a href=\"www.example.org\">web</a>"
        "<a href=\"team@example.com\">mail</a> <img srcset=\"../img/logo.gif 1x, x.gif 2x\">"
        "<a href=\"missing" +
        n +
        ".htm\">gone</a> <a href=\"#top\">top</a>"
        "<div style=\"background: url(logo.gif)\"></div>"
        "<meta http-equiv=\"refresh\" content=\"5; url=p0.htm\"></body></html>\n";
    ASSERT_TRUE(tree.Write(folder + "p" + n + ".htm", page));
  }
  const std::string wide =
      "<html><body><a href=\"../d1/p1.htm\">one</a><img src=\"logo.gif\">"
      "<a href=\"http://www.example.com/p3.htm\">saved</a><a href=\"gone.htm\">x</a></body></html>";
  ASSERT_TRUE(tree.Write("mixed/d2/wide-le.htm", Utf16Le(wide)));
  ASSERT_TRUE(tree.Write("mixed/d3/wide-be.htm", Utf16Be(wide)));
  ASSERT_TRUE(tree.Write("mixed/d4/app.js",
                         "var a = \"http://www.example.com/p6.htm\";\n"
                         "document.write(\"<img src='pic.gif'>\"); /* \"file:///none.htm\" */\n"));
  ASSERT_TRUE(tree.Write("mixed/d5/site.css",
                         "@import \"gone.css\";\n.x { background: url(../img/logo.gif) }\n"
                         ".y { background: url('pic.gif') }\n"));
}

// The bytes of every file below `root`, by path.
std::map<std::string, std::string> TreeBytes(const std::string& root) {
  std::map<std::string, std::string> bytes;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) {
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream content;
      content << in.rdbuf();
      bytes[std::filesystem::relative(entry.path(), root).string()] = content.str();
    }
  }
  return bytes;
}

class JobsTest : public ::testing::Test {
 protected:
  // The outputs of `command` over `site` with every job count equal those of --jobs=1.
  void ExpectSameForEveryJobCount(const std::string& command, const std::string& site) {
    const CliRun one = RunCliIn("", command + " --jobs=1 " + ShellQuote(site));
    ASSERT_NE(one.status, -1);
    ASSERT_FALSE(one.out.empty()) << command;
    for (const char* jobs : kJobCounts) {
      const CliRun many = RunCliIn("", command + " " + jobs + " " + ShellQuote(site));
      EXPECT_EQ(many.status, one.status) << command << " " << jobs;
      EXPECT_TRUE(many.out == one.out) << command << " " << jobs << " differs from one job";
    }
  }

  // fix on a copy of `site` per job count: the same output and the same bytes written.
  // With `fromPlan` the records come from a plan that `scan --json` made of the copy
  // with one job (the copies are equal, byte for byte, so it fits every one).
  void ExpectSameFixForEveryJobCount(const std::string& site, const std::string& options,
                                     bool fromPlan = false) {
    // One folder for every run: the output names the files by their full paths.
    const std::string copy = tree.Path("copy");
    const auto makeCopy = [&] {
      std::filesystem::remove_all(copy);
      std::filesystem::copy(site, copy, std::filesystem::copy_options::recursive);
    };
    std::string planOption;
    if (fromPlan) {
      makeCopy();
      const CliRun scan = RunCliIn("", "scan --quiet --json --jobs=1 " + ShellQuote(copy));
      ASSERT_TRUE(tree.Write("plan.json", scan.out));
      planOption = " --plan=" + ShellQuote(tree.Path("plan.json"));
    }
    const auto fixCopy = [&](const std::string& jobs, std::map<std::string, std::string>& bytes) {
      makeCopy();
      const CliRun run =
          RunCliIn("", "fix --json " + options + planOption + " " + jobs + " " + ShellQuote(copy));
      bytes = TreeBytes(copy);
      std::filesystem::remove_all(copy);
      return run;
    };
    std::map<std::string, std::string> oneBytes;
    const CliRun one = fixCopy("--jobs=1", oneBytes);
    ASSERT_FALSE(one.out.empty());
    ASSERT_TRUE(one.status == 0 || one.status == 1) << one.status;
    ASSERT_NE(one.out.find("\"processed\""), std::string::npos);
    for (const char* jobs : kJobCounts) {
      std::map<std::string, std::string> manyBytes;
      const CliRun many = fixCopy(jobs, manyBytes);
      EXPECT_EQ(many.status, one.status) << jobs;
      EXPECT_TRUE(many.out == one.out) << jobs << ": fix's output differs from one job";
      EXPECT_TRUE(manyBytes == oneBytes) << jobs << ": fix wrote other bytes than one job";
    }
  }

  shared::fs::TempTree tree;
};

TEST_F(JobsTest, TheMixedTreeGivesTheSameOutputsForEveryJobCount) {
  WriteMixedTree(tree);
  const std::string site = tree.Path("mixed");
  for (const std::string options :
       {"", " --modern-links --tags-in-scripts", " --no-decode --absolute-paths"}) {
    SCOPED_TRACE(options);
    ExpectSameForEveryJobCount("scan --quiet --json" + options, site);
    ExpectSameForEveryJobCount("scan --quiet" + options, site);
    ExpectSameForEveryJobCount("check --quiet --format=json --orphans" + options, site);
  }
  // Every treatment of what stays broken, with and without backups, relative and
  // absolute replacements, and records from a plan.
  for (const std::string options :
       {"--quiet --modern-links", "--quiet",
        "--quiet --no-backup --text-links=text --image-urls=replace --image-url=img/logo.gif"
        " --background-urls=empty --other-urls=empty --modern-links",
        "--quiet --absolute-replacements --no-decode --absolute-paths --text-links=empty"
        " --image-urls=empty --background-urls=replace --background-url=../img/logo.gif"}) {
    SCOPED_TRACE("fix " + options);
    ExpectSameFixForEveryJobCount(site, options);
  }
  SCOPED_TRACE("fix from a plan");
  ExpectSameFixForEveryJobCount(site, "--quiet --text-links=empty", /*fromPlan=*/true);
}

TEST_F(JobsTest, AGeneratedSiteGivesTheSameOutputsForEveryJobCount) {
  const std::string site = tree.Path("site");
  const std::string generate =
      "bash " + ShellQuote(std::string(HREFWISE_SOURCE_DIR) + "/tools/bench/fix/generate_site.sh") +
      " " + ShellQuote(site) + " 400 6 >/dev/null";
  ASSERT_EQ(std::system(generate.c_str()), 0);
  ExpectSameForEveryJobCount("scan --quiet --json", site);
  ExpectSameForEveryJobCount("scan --quiet --json --modern-links", site);
  ExpectSameFixForEveryJobCount(site, "--quiet");
}

}  // namespace
}  // namespace hrefwise::cli
