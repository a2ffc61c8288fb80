/*
 * Tests reading a plan and checking its records against files, the two steps that refuse a bad
 * plan. ReadPlan sees only the JSON, so the first tests feed it hand-made text or the output of
 * ScanJson with made-up sizes and digests. CheckRecordsFitFiles needs real bytes, so the later
 * tests write a file to a temporary tree, describe it with its true size and SHA-256, and run both
 * steps in that order. A misfit that the sizes cannot show has to pass the first step and be
 * caught by the second.
 */
#include "hrefwise/cli/plan.h"

#include <gtest/gtest.h>

#include "hrefwise/cli/scan_output.h"
#include "hrefwise/cli/sha256.h"
#include "shared/fs/temp_tree.h"

namespace hrefwise::cli {
namespace {

// Has the form ReadPlan asks of a digest, 64 lower-case hexadecimal digits. The tests that use it
// without a file can do so because ReadPlan never compares it with any bytes.
const std::string kDigest(64, 'a');

// A plan of two files of 20 and 10 bytes, with `records` as the records' JSON.
std::string PlanJson(const std::string& records, const std::string& second = "/s/b.css",
                     const std::string& secondSize = "10") {
  // `second` changes only the path in the plan entry, not the one in the file list, so another
  // value makes the two disagree. A `secondSize` of "-1" also empties the digest, since an unread
  // file must have none. An empty `records` gives an empty array, which is valid.
  return "{\"files\": [\"/s/a.htm\", \"/s/b.css\"], \"savedFrom\": [{\"url\": \"http://x/\", "
         "\"fileIndex\": 0}], \"records\": [" +
         records +
         "], \"log\": [], \"status\": \"Done (1 change(s) in 2 file(s))\", \"plan\": ["
         "{\"path\": \"/s/a.htm\", \"size\": 20, \"sha256\": \"" +
         kDigest + "\"}, {\"path\": \"" + second + "\", \"size\": " + secondSize +
         ", \"sha256\": \"" + (secondSize == "-1" ? "" : kDigest) + "\"}]}";
}

// `json` with every `from` replaced by `to`.
std::string Replaced(std::string json, const std::string& from, const std::string& to) {
  // The search goes on after the inserted text. Otherwise a replacement that contains `from`, such
  // as "/s/b.css/" for "/s/b.css", would be found again without end.
  for (std::string::size_type at = 0; (at = json.find(from, at)) != std::string::npos;
       at += to.size()) {
    json.replace(at, from.size(), to);
  }
  return json;
}

// Has no `kind`, so ReadPlan takes the record as a Tag. The object's one "}" is its last
// character, which lets a test add a member by replacing it.
std::string Record(int fileIndex, int tagPos, int valuePos, int valueLength, int quoteWidth) {
  return "{\"fileIndex\": " + std::to_string(fileIndex) +
         ", \"tagPos\": " + std::to_string(tagPos) + ", \"valuePos\": " + std::to_string(valuePos) +
         ", \"valueLength\": " + std::to_string(valueLength) +
         ", \"quoteWidth\": " + std::to_string(quoteWidth) +
         ", \"foundText\": \"x\", \"newText\": \"y\"}";
}

// Goes through ScanJson and ReadPlan without touching a file: the digests are of arbitrary
// strings, and only the sizes limit the places. The first record ends at 12 + 9 = 21 of 40 bytes.
// The lone \xE9 bytes, the backslashes and the quotes check that escaping loses nothing in paths
// and texts.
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
  // Asserted rather than expected because record(0) and record(1) are read next; their order must
  // be that in which they were added.
  ASSERT_EQ(plan->table.recordCount(), 2);
  const scan::LinkRecord& first = plan->table.record(0);
  EXPECT_EQ(first.newText(), "???file://\\s\\b\xE9.gif");
  EXPECT_EQ(first.foundText(), "b\xE9.gif");
  EXPECT_EQ(first.fileIndex, 1);
  EXPECT_EQ(first.tagPos, 3);
  EXPECT_EQ(first.valuePos, 12u);
  EXPECT_EQ(first.valueLength, 9);
  EXPECT_EQ(first.quoteWidth, 1);
  EXPECT_EQ(plan->table.record(1).newText(), "\"\"");
  EXPECT_EQ(plan->table.record(1).tagPos, -1);
  ASSERT_EQ(plan->table.savedFromCount(), 1);
  EXPECT_EQ(plan->table.savedFrom(0).fileIndex, 1);
  EXPECT_EQ(plan->entries[1].path, "/s/caf\xE9.htm");
  EXPECT_EQ(plan->entries[1].size, 40);
  EXPECT_EQ(plan->entries[1].sha256, Sha256Hex("b"));
}

// Each case spoils a plan that is otherwise built to be valid, and the plans accepted after the
// loop mark the edge of what is allowed. The path cases use Replaced so that the list and the plan
// entry still agree, leaving the form of the path as the reason to refuse.
TEST(PlanTest, RefusesPlansThatDoNotHoldTogether) {
  struct Case {
    const char* what;
    std::string json;
  };
  // The second file has 10 bytes, so a value at 8 of length 3 would end at 11. The shortest length
  // allowed is the quote width plus one: 3 for width 2, 2 for width 1 and 1 for an unquoted value.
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
      {"value no longer than its opening", PlanJson(Record(0, 0, 1, 2, 2))},
      {"quoted value of one character", PlanJson(Record(0, 0, 1, 1, 1))},
      {"empty unquoted value", PlanJson(Record(0, 0, 1, 0, 0))},
      {"tag not before its value", PlanJson(Record(0, 5, 5, 3, 1))},
      {"unknown kind", PlanJson(Replaced(Record(0, 0, 1, 3, 1), "}", ", \"kind\": \"frame\"}"))},
      {"kind not a string", PlanJson(Replaced(Record(0, 0, 1, 3, 1), "}", ", \"kind\": 1}"))},
      {"relative path", Replaced(PlanJson(""), "/s/b.css", "s/b.css")},
      {"\".\" element", Replaced(PlanJson(""), "/s/b.css", "/s/./b.css")},
      {"\"..\" element", Replaced(PlanJson(""), "/s/b.css", "/t/../s/b.css")},
      {"doubled separator", Replaced(PlanJson(""), "/s/b.css", "/s//b.css")},
      {"trailing separator", Replaced(PlanJson(""), "/s/b.css", "/s/b.css/")},
      {"size below -1", PlanJson("", "/s/b.css", "-2")},
      {"digest of 63 digits", Replaced(PlanJson(""), kDigest, kDigest.substr(1))},
      {"digest not hexadecimal", Replaced(PlanJson(""), kDigest, "g" + kDigest.substr(1))},
      {"digest of an unread file",
       Replaced(PlanJson("", "/s/b.css", "-1"), "\"\"}]", "\"" + kDigest + "\"}]")},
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
    // A refusal must also give a reason, as the caller has nothing else to tell the user.
    EXPECT_FALSE(error.empty()) << c.what;
  }
  std::string error;
  // Ends exactly at the end of the file: 7 + 3 = 10 bytes.
  EXPECT_TRUE(ReadPlan(PlanJson(Record(1, 0, 7, 3, 1)), error).has_value()) << error;
  // A value may start at byte 0 when its tag position is negative, as the tag must only be smaller
  // than the value's position.
  EXPECT_TRUE(ReadPlan(PlanJson(Record(1, -2, 0, 10, 1), "/s/b.css"), error).has_value()) << error;
  // A record of a plan written before records had a kind is a classic one.
  const auto withKind =
      ReadPlan(PlanJson(Replaced(Record(1, 0, 7, 3, 1), "}", ", \"kind\": \"srcset\"}") + ", " +
                        Record(1, 0, 7, 3, 1)),
               error);
  // The two records share one place but differ in kind. ReadPlan still accepts them, because
  // overlaps are looked for only in CheckRecordsFitFiles.
  ASSERT_TRUE(withKind.has_value()) << error;
  EXPECT_EQ(withKind->table.record(0).kind, scan::LinkKind::Srcset);
  EXPECT_EQ(withKind->table.record(1).kind, scan::LinkKind::Tag);
  // A value that a tag end cut off, as a scan records it: two characters after its opening.
  EXPECT_TRUE(ReadPlan(PlanJson(Record(0, 0, 8, 3, 2)), error).has_value()) << error;
  // An upper-case digit is accepted because ReadPlan lower-cases the digest before checking its
  // form.
  EXPECT_TRUE(ReadPlan(Replaced(PlanJson(""), kDigest, "A" + kDigest.substr(1)), error)) << error;
}

// Positions and the file size count bytes while a value's length counts characters. ReadPlan adds
// them as if a character were one byte, so a UTF-16 value that is too long can pass it and must be
// caught against the document.
TEST(PlanTest, WideFilesNeedTwoBytesPerCharacter) {
  shared::fs::TempTree tree;
  // FF FE and ten characters: 22 bytes.
  std::string wide("\xFF\xFE", 2);
  for (char c : std::string("<a href=x>")) {
    wide.push_back(c);
    wide.push_back('\0');
  }
  ASSERT_TRUE(tree.Write("a.htm", wide));
  std::string error;
  // "x": bytes 18 and 19
  std::string json = Replaced(PlanJson(Record(0, 2, 18, 1, 0)), "\"size\": 20", "\"size\": 22");
  // The path as a JSON string holds it: a Windows path's '\' is escaped.
  std::string path;
  for (const char c : tree.Path("a.htm")) {
    path += c == '\\' ? std::string("\\\\") : std::string(1, c);
  }
  // The path stands both in the file list and in the plan entry, and both must change or ReadPlan
  // finds that they differ. The 8 is the length of "/s/a.htm".
  for (std::string::size_type at; (at = json.find("/s/a.htm")) != std::string::npos;) {
    json.replace(at, 8, path);
  }
  // The second file keeps its made-up digest. It has no records, so CheckRecordsFitFiles never
  // opens it.
  for (std::string::size_type at; (at = json.find(kDigest)) != std::string::npos;) {
    json.replace(at, 64, Sha256Hex(wide));
    break;  // the first digest is a.htm's
  }
  auto plan = ReadPlan(json, error);
  ASSERT_TRUE(plan.has_value()) << error;
  EXPECT_EQ(CheckRecordsFitFiles(*plan, shared::fs::RealFileSystem()), std::nullopt);
  // Fits in bytes but not in characters: 3 characters from byte 18 run past the end.
  plan->table = {};
  // Put straight into the table, past ReadPlan, which would have let it through: 18 + 3 = 21 is
  // within 22 bytes, but three wide characters end at 18 + 6 = 24.
  scan::AddLinkRecord(plan->table, "y", "x", 0, 2, 18, 3, 0);
  const auto misfit = CheckRecordsFitFiles(*plan, shared::fs::RealFileSystem());
  ASSERT_TRUE(misfit.has_value());
  EXPECT_NE(misfit->find(tree.Path("a.htm")), std::string::npos);
  // A file that changed since is left to be refused, not judged here.
  ASSERT_TRUE(tree.Write("a.htm", wide + std::string("\0\0", 2)));
  // The misfitting record is still in the table. The file now has 24 bytes instead of 22, so
  // MatchesPlan fails and the record is not looked at.
  EXPECT_EQ(CheckRecordsFitFiles(*plan, shared::fs::RealFileSystem()), std::nullopt);
}

// A record of an edited plan must stand where a scan of the file's bytes could have put
// it; else the plan is unreadable, whatever else it holds.
TEST(PlanTest, RecordsMustFitTheBytesOfTheirFile) {
  // The href's value at 8, the src's at 25, the "(" at 36; 39 characters.
  const std::string text = "<a href=\"x.htm\"><img src='y.gif'>url(z)";
  struct Case {
    const char* what;
    std::int32_t tagPos;       // characters, or -1 / -2
    std::int64_t valuePos;     // characters
    std::int32_t valueLength;  // characters
    std::int32_t quoteWidth;
    bool fits;
  };
  // A length takes in the opening and the closing character: the href's 7 are five letters and two
  // quotes, from 8 up to but not including 15.
  const Case cases[] = {
      {"the href as scanned", 0, 8, 7, 1, true},
      {"the src as scanned", 16, 25, 7, 1, true},
      {"a style argument", -2, 36, 3, 1, true},
      {"unquoted where a quote opens", 0, 8, 7, 0, false},
      {"quoted where none opens", 0, 9, 5, 1, false},
      {"width 2 at a quote", 0, 8, 7, 2, false},
      {"tag not at a '<'", 1, 8, 7, 1, false},
      {"value to the last character", -2, 36, 3, 1, true},
      {"value past the last character", -2, 36, 4, 1, false},
      // A range must end where the value does: run on, it would replace the markup after.
      {"the href run on past its closing quote", 0, 8, 9, 1, false},
      {"the href run on to the src's closing quote", 0, 8, 24, 1, false},
      {"the href cut short of its closing quote", 0, 8, 5, 1, false},
      {"the src run on into the style argument", 16, 25, 14, 1, false},
      {"the style argument read as a tag value", 16, 36, 3, 1, false},
  };
  // The same cases run in both widths, as a place must be judged alike whatever the encoding.
  for (bool wide : {false, true}) {
    std::string bytes = text;
    if (wide) {
      bytes = "\xFF\xFE";
      for (char c : text) {
        bytes.push_back(c);
        bytes.push_back('\0');
      }
    }
    // Turns a character index into a byte offset, past the two-byte mark in UTF-16: index 8 is
    // byte 18. Lengths are not converted, as records hold them in characters.
    const auto at = [wide](std::int64_t index) { return wide ? 2 + 2 * index : index; };
    shared::fs::TempTree tree;
    ASSERT_TRUE(tree.Write("a.htm", bytes));
    setup::FileList files;
    files.Append(tree.Path("a.htm"));
    // The size and digest must be the file's own. With others, CheckRecordsFitFiles would pass
    // over the file and every bad record would seem to fit.
    const std::vector<PlanEntry> entries = {
        {tree.Path("a.htm"), static_cast<std::int64_t>(bytes.size()), Sha256Hex(bytes)}};
    for (const Case& c : cases) {
      scan::LinkTable table;
      scan::AddLinkRecord(table, "n", "x", 0,
                          c.tagPos < 0 ? c.tagPos : static_cast<std::int32_t>(at(c.tagPos)),
                          static_cast<std::uint32_t>(at(c.valuePos)), c.valueLength, c.quoteWidth);
      // What the plan's sizes alone refuse is refused while reading.
      std::string error;
      auto plan = ReadPlan(ScanJson(files, table, {}, "Done", entries), error);
      // Either step may refuse. The value of 4 at 36 ends at 40 of 39 bytes in 8-bit text, so
      // ReadPlan stops it; in UTF-16 it starts at byte 74, and 74 + 4 is within 80, so only the
      // byte check does. The && also keeps an empty plan from being dereferenced.
      EXPECT_EQ(plan.has_value() &&
                    !CheckRecordsFitFiles(*plan, shared::fs::RealFileSystem()).has_value(),
                c.fits)
          << c.what << (wide ? " (UTF-16)" : " (8-bit)");
    }
    if (wide) {
      // Between the two bytes of a character.
      scan::LinkTable table;
      // Byte 19 is the second half of the opening quote at 18. By the sizes alone the record fits,
      // so reading must succeed and the byte check must refuse it.
      scan::AddLinkRecord(table, "n", "x", 0, 2, 19, 7, 1);
      std::string error;
      auto plan = ReadPlan(ScanJson(files, table, {}, "Done", entries), error);
      ASSERT_TRUE(plan.has_value()) << error;
      EXPECT_TRUE(CheckRecordsFitFiles(*plan, shared::fs::RealFileSystem()).has_value());
    }
  }
}

// Records of two places that share bytes (one inside another) would each replace them: the plan is
// unreadable. Records side by side, in any order, are fine, and so are several records of one
// place, as a scan makes them.
TEST(PlanTest, RecordsThatOverlapMakeThePlanUnreadable) {
  // The href's value at 8 (23 characters), the script string inside it at 22 (7), the
  // src's value at 41.
  const std::string text = "<a href=\"javascript:f('u.htm')\"><img src='y.gif'>";
  shared::fs::TempTree tree;
  ASSERT_TRUE(tree.Write("a.htm", text));
  setup::FileList files;
  files.Append(tree.Path("a.htm"));
  const std::vector<PlanEntry> entries = {
      {tree.Path("a.htm"), static_cast<std::int64_t>(text.size()), Sha256Hex(text)}};
  struct Place {
    std::int32_t tagPos;
    std::uint32_t valuePos;
    std::int32_t valueLength;
    const char* newText = "n";
  };
  // The href covers 8 to 30 and the string inside it 22 to 28, so these two share characters; the
  // src starts at 41, clear of both.
  const Place href{0, 8, 23};
  const Place inside{scan::kScriptStringTag, 22, 7};
  const Place src{32, 41, 7};
  struct Case {
    const char* what;
    std::vector<Place> records;
    bool readable;
  };
  // The order of the records must not matter, since OverlappingRecords sorts them by position
  // first. Records of one place may differ in their new text, which is not part of the comparison.
  const Case cases[] = {
      {"each alone", {href}, true},
      {"the string alone", {inside}, true},
      {"side by side", {href, src}, true},
      {"side by side, the later first", {src, href}, true},
      {"the same place twice", {src, src}, true},
      {"the same place twice with two texts", {src, href, {32, 41, 7, "m"}}, true},
      {"one inside another", {href, inside}, false},
      {"one inside another, the inner first", {inside, src, href}, false},
  };
  for (const Case& c : cases) {
    scan::LinkTable table;
    for (const Place& place : c.records) {
      scan::AddLinkRecord(table, place.newText, "x", 0, place.tagPos, place.valuePos,
                          place.valueLength, 1);
    }
    std::string error;
    auto plan = ReadPlan(ScanJson(files, table, {}, "Done", entries), error);
    // Reading succeeds in every case, even the overlapping ones, because ReadPlan checks each
    // record by itself.
    ASSERT_TRUE(plan.has_value()) << c.what << ": " << error;
    const std::optional<std::string> misfit =
        CheckRecordsFitFiles(*plan, shared::fs::RealFileSystem());
    EXPECT_EQ(!misfit.has_value(), c.readable) << c.what << ": " << misfit.value_or("");
    // The wording is checked too, so that a record refused for its own place cannot pass for a
    // found overlap.
    if (misfit) {
      EXPECT_NE(misfit->find("overlap"), std::string::npos) << *misfit;
    }
  }
}

}  // namespace
}  // namespace hrefwise::cli
