// The round trip scan -> plan -> fix on every document of the scanner tests, in 8-bit
// text and UTF-16 of both byte orders: every record a scan makes must read back from the
// plan it writes and rewrite the files exactly as fix without a plan does; and a plan
// whose every proposal is its found text leaves every byte as it was.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "hrefwise/cli/cli_test_run.h"
#include "hrefwise/cli/plan.h"
#include "hrefwise/cli/scan_output.h"
#include "hrefwise/scan/scan_test_support.h"
#include "hrefwise/scan/scanner_fixtures.h"
#include "shared/fs/temp_tree.h"

namespace hrefwise::cli {
namespace {

using scan::testing::Encoding;
using testing::Cli;
using testing::ShellQuote;

// The file name and bytes of every fixture in every encoding.
std::vector<std::pair<std::string, std::string>> FixtureFiles() {
  std::vector<std::pair<std::string, std::string>> texts;  // name without encoding, text
  int n = 0;
  for (const scan::testing::PageFixture& fixture : scan::testing::PageFixtures()) {
    texts.push_back({"page" + std::to_string(n++) + ".htm", fixture.text});
  }
  texts.push_back({"places.htm", scan::testing::kPlacesPage});
  texts.push_back({"backgrounds.htm", scan::testing::kBackgroundPage});
  texts.push_back({"script.js", scan::testing::kScriptText});
  texts.push_back({"style.css", scan::testing::kStyleSheetText});
  std::vector<std::pair<std::string, std::string>> files;
  const char* const prefixes[] = {"ansi-", "le-", "be-"};
  for (const auto& [name, text] : texts) {
    for (Encoding encoding : scan::testing::kEncodings) {
      files.push_back(
          {prefixes[static_cast<int>(encoding)] + name, scan::testing::EncodeText(text, encoding)});
    }
  }
  return files;
}

TEST(PlanRoundTripTest, EveryScannerFixtureRewritesFromItsPlanAsFromItsScan) {
  const auto files = FixtureFiles();
  const std::string treatments =
      "--text-links=text --image-urls=empty --background-urls=replace "
      "--background-url=/elsewhere/bg.gif ";
  for (const std::string search : {"", "--tags-in-scripts "}) {
    shared::fs::TempTree tree;
    for (const char* folder : {"scanned/", "planned/", "kept/"}) {
      for (const auto& [name, bytes] : files) {
        ASSERT_TRUE(tree.Write(folder + name, bytes));
      }
    }
    const std::string scanned = ShellQuote(tree.Path("scanned"));
    const std::string planned = ShellQuote(tree.Path("planned"));
    const testing::CliRun direct = Cli("fix --quiet " + search + treatments + scanned);
    EXPECT_EQ(direct.status, 0) << search;

    ASSERT_TRUE(tree.Write("plan.json", Cli("scan --quiet --json " + search + planned).out));
    const std::string err = tree.Path("err.txt");
    const testing::CliRun fromPlan =
        Cli("fix --quiet " + treatments + "--plan=" + ShellQuote(tree.Path("plan.json")) + " " +
                planned,
            err);
    EXPECT_EQ(fromPlan.status, direct.status) << search << tree.Read("err.txt").value_or("");
    for (const auto& [name, bytes] : files) {
      EXPECT_EQ(tree.Read("planned/" + name), tree.Read("scanned/" + name)) << search << name;
      EXPECT_EQ(tree.Read("planned/" + name + ".bak"), tree.Read("scanned/" + name + ".bak"))
          << search << name;
    }

    // Every proposal set to its found text ("Do not change" on every line).
    std::string error;
    std::optional<Plan> plan =
        ReadPlan(Cli("scan --quiet --json " + search + ShellQuote(tree.Path("kept"))).out, error);
    ASSERT_TRUE(plan.has_value()) << error;
    for (std::int32_t i = 0; i < plan->table.recordCount(); ++i) {
      scan::SetNewText(plan->table, i, plan->table.record(i).foundText());
    }
    setup::FileList list;
    list.AppendBlock(plan->files);
    std::vector<PlanEntry> entries;
    for (const PlanFile& file : plan->entries) {
      entries.push_back({file.path, file.size, file.sha256});
    }
    ASSERT_TRUE(tree.Write("kept.json", ScanJson(list, plan->table, {}, plan->status, entries)));
    EXPECT_EQ(Cli("fix --quiet --no-backup --plan=" + ShellQuote(tree.Path("kept.json")) + " " +
                  ShellQuote(tree.Path("kept")))
                  .status,
              0);
    for (const auto& [name, bytes] : files) {
      EXPECT_EQ(tree.Read("kept/" + name), bytes) << search << name;
    }
  }
}

}  // namespace
}  // namespace hrefwise::cli
