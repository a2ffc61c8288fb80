#include "hrefwise/cli/plan.h"

#include <gtest/gtest.h>

#include "hrefwise/cli/scan_output.h"
#include "hrefwise/cli/sha256.h"
#include "shared/fs/temp_tree.h"

namespace hrefwise::cli {
namespace {

const std::string kDigest(64, 'a');

// A plan of two files of 20 and 10 bytes, with `records` as the records' JSON.
std::string PlanJson(const std::string& records, const std::string& second = "/s/b.css",
                     const std::string& secondSize = "10") {
  return "{\"files\": [\"/s/a.htm\", \"/s/b.css\"], \"savedFrom\": [{\"url\": \"http://x/\", "
         "\"fileIndex\": 0}], \"records\": [" +
         records +
         "], \"log\": [], \"status\": \"Done (1 change(s) in 2 file(s))\", \"plan\": ["
         "{\"path\": \"/s/a.htm\", \"size\": 20, \"sha256\": \"" +
         kDigest + "\"}, {\"path\": \"" + second + "\", \"size\": " + secondSize +
         ", \"sha256\": \"" + (secondSize == "-1" ? "" : kDigest) + "\"}]}";
}

std::string Record(int fileIndex, int tagPos, int valuePos, int valueLength, int quoteWidth) {
  return "{\"fileIndex\": " + std::to_string(fileIndex) +
         ", \"tagPos\": " + std::to_string(tagPos) + ", \"valuePos\": " + std::to_string(valuePos) +
         ", \"valueLength\": " + std::to_string(valueLength) +
         ", \"quoteWidth\": " + std::to_string(quoteWidth) +
         ", \"foundText\": \"x\", \"newText\": \"y\"}";
}

TEST(PlanTest, ReadsBackWhatTheScanWrote) {
  setup::FileList files;
  files.AppendBlock({"/s/a.htm", "/s/caf\xE9.htm"});
  scan::LinkTable table;
  scan::AddSavedFromEntry(table, "http://www.example.com/", 1);
  scan::AddLinkRecord(table, "???file://\\s\\b\xE9.gif", "b\xE9.gif", 1, 3, 12, 9, 1);
  scan::AddLinkRecord(table, "\"\"", "x", 0, -1, 4, 1, 0);
  const std::vector<PlanEntry> entries = {{"/s/a.htm", 30, Sha256Hex("a")},
                                          {"/s/caf\xE9.htm", 40, Sha256Hex("b")}};
  std::string error;
  const auto plan = ReadPlan(
      ScanJson(files, table, {"log line"}, "Done (2 change(s) in 2 file(s))", entries), error);
  ASSERT_TRUE(plan.has_value()) << error;
  EXPECT_EQ(plan->files, files.Entries());
  EXPECT_EQ(plan->status, "Done (2 change(s) in 2 file(s))");
  ASSERT_EQ(plan->table.recordCount(), 2);
  const scan::LinkRecord& first = plan->table.record(0);
  EXPECT_EQ(first.newText, "???file://\\s\\b\xE9.gif");
  EXPECT_EQ(first.foundText, "b\xE9.gif");
  EXPECT_EQ(first.fileIndex, 1);
  EXPECT_EQ(first.tagPos, 3);
  EXPECT_EQ(first.valuePos, 12u);
  EXPECT_EQ(first.valueLength, 9);
  EXPECT_EQ(first.quoteWidth, 1);
  EXPECT_EQ(plan->table.record(1).newText, "\"\"");
  EXPECT_EQ(plan->table.record(1).tagPos, -1);
  ASSERT_EQ(plan->table.savedFromCount(), 1);
  EXPECT_EQ(plan->table.savedFrom(0).fileIndex, 1);
  EXPECT_EQ(plan->entries[1].path, "/s/caf\xE9.htm");
  EXPECT_EQ(plan->entries[1].size, 40);
  EXPECT_EQ(plan->entries[1].sha256, Sha256Hex("b"));
}

TEST(PlanTest, RefusesPlansThatDoNotHoldTogether) {
  struct Case {
    const char* what;
    std::string json;
  };
  const Case cases[] = {
      {"not JSON", "{\"files\": ["},
      {"not an object", "[]"},
      {"no records",
       "{\"files\": [], \"savedFrom\": [], \"log\": [], \"status\": \"\", \"plan\": []}"},
      {"file index outside", PlanJson(Record(2, 0, 1, 3, 1))},
      {"negative file index", PlanJson(Record(-1, 0, 1, 3, 1))},
      {"value past the end", PlanJson(Record(1, 0, 8, 3, 1))},
      {"tag past the end", PlanJson(Record(1, 10, 1, 3, 1))},
      {"tag position below -2", PlanJson(Record(0, -3, 1, 3, 1))},
      {"quote width 3", PlanJson(Record(0, 0, 1, 8, 3))},
      {"quotes longer than the value", PlanJson(Record(0, 0, 1, 3, 2))},
      {"records of an unread file", PlanJson(Record(1, 0, 0, 1, 0), "/s/b.css", "-1")},
      {"plan entry for another file", PlanJson("", "/s/c.css")},
      {"wrong type", PlanJson("{\"fileIndex\": \"0\", \"tagPos\": 0, \"valuePos\": 1, "
                              "\"valueLength\": 3, \"quoteWidth\": 1, \"foundText\": \"x\", "
                              "\"newText\": \"y\"}")},
      {"missing member", PlanJson("{\"fileIndex\": 0, \"tagPos\": 0, \"valuePos\": 1, "
                                  "\"valueLength\": 3, \"quoteWidth\": 1, \"foundText\": \"x\"}")},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ReadPlan(c.json, error).has_value()) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  std::string error;
  EXPECT_TRUE(ReadPlan(PlanJson(Record(1, 0, 7, 3, 1)), error).has_value()) << error;
  EXPECT_TRUE(ReadPlan(PlanJson(Record(1, -2, 0, 10, 1), "/s/b.css"), error).has_value()) << error;
}

TEST(PlanTest, WideFilesNeedTwoBytesPerCharacter) {
  shared::fs::TempTree tree;
  // FF FE and nine characters: 20 bytes.
  std::string wide("\xFF\xFE", 2);
  for (char c : std::string("<a href=x")) {
    wide.push_back(c);
    wide.push_back('\0');
  }
  ASSERT_TRUE(tree.Write("a.htm", wide));
  std::string error;
  std::string json = PlanJson(Record(0, 2, 16, 1, 0));  // "x": bytes 16 and 17
  const std::string path = tree.Path("a.htm");
  for (std::string::size_type at; (at = json.find("/s/a.htm")) != std::string::npos;) {
    json.replace(at, 8, path);
  }
  for (std::string::size_type at; (at = json.find(kDigest)) != std::string::npos;) {
    json.replace(at, 64, Sha256Hex(wide));
    break;  // the first digest is a.htm's
  }
  auto plan = ReadPlan(json, error);
  ASSERT_TRUE(plan.has_value()) << error;
  EXPECT_EQ(CheckRecordsFitFiles(*plan, shared::fs::RealFileSystem()), std::nullopt);
  // Fits in bytes but not in characters: 3 characters from byte 16 run past the end.
  plan->table = {};
  scan::AddLinkRecord(plan->table, "y", "x", 0, 2, 16, 3, 0);
  const auto misfit = CheckRecordsFitFiles(*plan, shared::fs::RealFileSystem());
  ASSERT_TRUE(misfit.has_value());
  EXPECT_NE(misfit->find(path), std::string::npos);
  // A file that changed since is left to be refused, not judged here.
  ASSERT_TRUE(tree.Write("a.htm", wide + std::string("\0\0", 2)));
  EXPECT_EQ(CheckRecordsFitFiles(*plan, shared::fs::RealFileSystem()), std::nullopt);
}

}  // namespace
}  // namespace hrefwise::cli
