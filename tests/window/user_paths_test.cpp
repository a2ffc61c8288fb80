// More of what a user does in the windowed programs under Wine, each checked on the
// files themselves: Esc during a long search and a long processing run over a generated
// tree (the search stops; processing asks, goes on after No and stops after Yes, every
// page then either untouched or rewritten with its original as its backup), the results
// page's Browse button (its pick written as a relative or an absolute link), and Reverto
// deleting the backups of a tree and nothing else.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tests/window/window_fixture.h"

namespace window_test {
namespace {

// The generated tree: pages in folders of 200, each with a picture link that is broken
// where it stands and found by its name in the tree's img folder.
constexpr int kPages = 1000;
constexpr int kPagesPerFolder = 50;
constexpr std::string_view kBrokenLink = "src=\"logo.gif\"";
constexpr std::string_view kRepairedLink = "src=\"../img/logo.gif\"";

std::string PagePath(int page) {
  const std::string folder = "d" + std::to_string(page / kPagesPerFolder);
  return folder + "/page" + std::to_string(page) + ".htm";
}

// A few kilobytes, so that each page takes the rewriter a moment.
std::string PageText(int page) {
  std::string text = "<html><head><title>Page " + std::to_string(page) + "</title></head>\n<body>";
  text += "<p><img " + std::string(kBrokenLink) + " alt=\"Logo\"></p>\n";
  for (int line = 0; line < 40; ++line) {
    text += "<p>Line " + std::to_string(line) + " of page " + std::to_string(page) +
            ": some words that are only text, with no link in them at all.</p>\n";
  }
  return text + "</body></html>\n";
}

std::string Replaced(std::string text, std::string_view from, std::string_view to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) {
    text.replace(at, from.size(), to);
  }
  return text;
}

class UserPathsTest : public WindowTest {
 protected:
  // The generated tree below the work folder, with the example site's logo.
  fs::path MakeTree() {
    const fs::path tree = work_ / "tree";
    Tree files;
    for (int page = 0; page < kPages; ++page) {
      files[PagePath(page)] = PageText(page);
    }
    files["img/logo.gif"] = original_.at("img/logo.gif");
    WriteFileTree(tree, files);
    names_["{tree}"] = tree.string();
    names_["{pages}"] = std::to_string(kPages);
    names_["{files}"] = std::to_string(kPages + 1);  // and the picture
    // A wait has a limit of its own: a search is waited for in steps.
    names_["{half}"] = std::to_string(kPages / 2);
    // Both headings, the first pass's line for every page and a few of the second's.
    names_["{scan-stop-after}"] = std::to_string(2 + kPages + 20);
    names_["{second-half}"] = std::to_string(2 + kPages + kPages / 2);
    return tree;
  }
};

TEST_F(UserPathsTest, EscStopsALongSearchAndAsksBeforeItStopsALongProcessingRun) {
  const fs::path tree = MakeTree();
  const Tree before = ReadFileTree(tree);
  const std::string report = RunScript(Hrefwise(), "long_job", Script("long_job"), 280);

  // The stopped search: its log ends with a page it scanned, before the last page.
  const std::vector<std::string> scanLog = ListedEntries(report, "105 1027");
  const auto secondPass =
      std::find(scanLog.begin(), scanLog.end(), ">> Searching for broken links...");
  ASSERT_NE(secondPass, scanLog.end()) << report;
  const auto scanned = static_cast<int>(scanLog.end() - secondPass - 1);
  EXPECT_GT(scanned, 0);
  EXPECT_LT(scanned, kPages);
  EXPECT_TRUE(scanLog.back().starts_with(tree.string() + "\\")) << scanLog.back();
  EXPECT_TRUE(scanLog.back().ends_with(" 1 broken URL(s) found")) << scanLog.back();

  // The processing run asked twice: No went on, Yes stopped it.
  const std::string question =
      "message box \"Hrefwise\": \"There are still some files to be processed, are you sure "
      "you want to cancel?\" -> ";
  const std::size_t no = report.find(question + "no\n");
  const std::size_t yes = report.find(question + "yes\n");
  ASSERT_NE(no, std::string::npos) << report;
  ASSERT_NE(yes, std::string::npos) << report;
  EXPECT_LT(no, yes);

  // Its log names each page it rewrote, once, and nothing else: every page is either
  // rewritten with its original as its backup, or untouched without one.
  const std::vector<std::string> processingLog = ListedEntries(report, "107 1027");
  std::map<std::string, int> logged;
  for (const std::string& line : processingLog) {
    ASSERT_TRUE(line.starts_with("Processing \"" + tree.string() + "\\")) << line;
    const std::size_t end = line.find('"', 12);
    ASSERT_NE(end, std::string::npos) << line;
    ++logged[line.substr(12, end - 12)];
  }
  EXPECT_GT(logged.size(), 0u);
  EXPECT_LT(logged.size(), static_cast<std::size_t>(kPages));
  const Tree after = ReadFileTree(tree);
  Tree expected = before;
  for (const auto& [path, count] : logged) {
    EXPECT_EQ(count, 1) << path;
    const std::string relative = fs::relative(fs::path(path), tree).generic_string();
    ASSERT_EQ(before.count(relative), 1u) << path;
    expected[relative] = Replaced(before.at(relative), kBrokenLink, kRepairedLink);
    expected[relative + ".bak"] = before.at(relative);
  }
  EXPECT_EQ(after.size(), expected.size());  // no temporary file left behind either
  for (const auto& [relative, bytes] : expected) {
    const auto found = after.find(relative);
    ASSERT_NE(found, after.end()) << relative;
    EXPECT_EQ(found->second, bytes) << relative;
  }
  // The last line is the last page rewritten, as the run's own order has it.
  EXPECT_TRUE(processingLog.back().ends_with(" bytes) ASCII")) << processingLog.back();
}

TEST_F(UserPathsTest, BrowseOnTheResultsPageWritesThePickedFileAsARelativeOrAnAbsoluteLink) {
  const std::string siteUrl = FileUrlOf(site_.string());
  names_["{site-url}"] = siteUrl;
  RunScript(Hrefwise(), "browse", Script("browse"));
  const Tree rewritten = ReadFileTree(site_);

  // Relative to each page where the box stayed checked, the picked file's URL where it
  // was unchecked; everything else as the command line writes it.
  Tree expected = FixedByTheCommandLine(site_, original_);
  std::string& index = expected.at("index.htm");
  index = Replaced(index, "src=\"img/banner.gif\"", "src=\"img/logo.gif\"");
  index = Replaced(index, "background=\"img/paper.gif\"",
                   "background=\"" + siteUrl + "\\img\\widget.gif\"");
  std::string& widget = expected.at("products/widget.htm");
  widget = Replaced(widget, "background=\"../img/paper.gif\"", "background=\"../img/widget.gif\"");
  EXPECT_EQ(rewritten, expected);
  EXPECT_EQ(rewritten.at("index.htm.bak"), original_.at("index.htm"));
}

TEST_F(UserPathsTest, RevertosDeleteModeDeletesTheTreesBackupsAndNothingElse) {
  ASSERT_EQ(RunCli({"fix", "--quiet", site_.string()}, (work_ / "fix.out").string()), 0);
  // A folder named like a backup is entered but never deleted; backups beside the tree and
  // in a folder next to it are not the tree's.
  WriteFileTree(site_ / "old.bak", {{"page.htm", "kept"}, {"page.htm.bak", "old"}});
  WriteFileTree(work_ / "next", {{"page.htm.bak", "not in the tree"}});
  std::ofstream(work_ / "site.htm.bak", std::ios::binary) << "beside the tree";
  const Tree fixed = ReadFileTree(site_);
  Tree expected;
  for (const auto& [path, bytes] : fixed) {
    if (!path.ends_with(".bak")) {
      expected[path] = bytes;
    }
  }
  const auto backups = static_cast<int>(fixed.size() - expected.size());
  ASSERT_GE(backups, 2);

  const std::string report = RunScript(Reverto(), "reverto_delete", Script("reverto_delete"));
  EXPECT_NE(report.find("message box \"Reverto\": \"Are You sure? Is everything correct?\" -> no"),
            std::string::npos)
      << report;
  EXPECT_NE(
      report.find("\"" + std::to_string(backups) + " backup file(s) processed successfully\""),
      std::string::npos)
      << report;
  EXPECT_EQ(ReadFileTree(site_), expected);
  EXPECT_TRUE(fs::is_directory(site_ / "old.bak"));
  EXPECT_EQ(ReadFileTree(work_ / "next"), (Tree{{"page.htm.bak", "not in the tree"}}));
  EXPECT_EQ(ReadWholeFile(work_ / "site.htm.bak"), "beside the tree");
}

}  // namespace
}  // namespace window_test
