/*
 * Exercises the link table through its public functions: adding, editing, copying and clearing
 * records, and looking up saved-from addresses. Since records hold addresses into an arena,
 * several tests edit, clear or destroy a table first and read the texts afterwards, so that a
 * record pointing to the wrong place shows up. Others add files out of order to move the lists
 * kept for each file.
 */
#include "hrefwise/scan/link_table.h"

#include <gtest/gtest.h>

#include <memory>

namespace hrefwise::scan {
namespace {

TEST(LinkTable, ClearingAnEmptyTableLeavesBothCountsAtZero) {
  LinkTable table;
  ClearLinkTable(table);
  EXPECT_EQ(table.recordCount(), 0);
  EXPECT_EQ(table.savedFromCount(), 0);
  EXPECT_EQ(FindSavedFrom(table, "http://a/"), -1);
}

TEST(LinkTable, RecordsKeepEveryFieldAndTheirOrder) {
  LinkTable table;
  EXPECT_EQ(AddLinkRecord(table, "b.gif", "a.gif", 2, 12, 20, 7, 1), 0);
  EXPECT_EQ(AddLinkRecord(table, "\"\"", "x y", 0, kScriptStringTag, 100, 5, 0), 1);
  // Same place, another proposal: both stay.
  EXPECT_EQ(AddLinkRecord(table, "", "x y", 0, kScriptStringTag, 100, 5, 0), 2);
  ASSERT_EQ(table.recordCount(), 3);
  const LinkRecord& first = table.record(0);
  EXPECT_EQ(first.newText(), "b.gif");
  EXPECT_EQ(first.foundText(), "a.gif");
  EXPECT_EQ(first.fileIndex, 2);
  EXPECT_EQ(first.tagPos, 12);
  EXPECT_EQ(first.valuePos, 20u);
  EXPECT_EQ(first.valueLength, 7);
  EXPECT_EQ(first.quoteWidth, 1);
  EXPECT_EQ(table.record(1).newText(), "\"\"");
  EXPECT_EQ(table.record(2).newText(), "");
  EXPECT_EQ(table.record(2).valuePos, table.record(1).valuePos);
  // File 2 got its record first, so adding file 0 had to extend the lists at the front. File 1 is
  // a gap between the two, and file 7 lies past the end.
  EXPECT_EQ(table.RecordsOfFile(0), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(table.RecordsOfFile(2), (std::vector<std::int32_t>{0}));
  EXPECT_TRUE(table.RecordsOfFile(1).empty());
  EXPECT_TRUE(table.RecordsOfFile(7).empty());
}

TEST(LinkTable, SetNewTextReplacesOnlyThatRecord) {
  LinkTable table;
  AddLinkRecord(table, "a", "a", 0, 0, 0, 1, 0);
  AddLinkRecord(table, "b", "b", 0, 0, 0, 1, 0);
  // Each record starts with a proposal equal to its found value, so the two share one stored text;
  // the edit must redirect the proposal and not write over that text.
  EXPECT_TRUE(SetNewText(table, 1, "???file://x"));
  EXPECT_EQ(table.record(0).newText(), "a");
  EXPECT_EQ(table.record(1).newText(), "???file://x");
  // Index 2 equals the record count and is thus the first one outside the table.
  EXPECT_FALSE(SetNewText(table, 2, "z"));
  EXPECT_FALSE(SetNewText(table, -1, "z"));
}

TEST(LinkTable, FindSavedFromFoldsAsciiCaseAndGivesTheFirstOfEqualEntries) {
  LinkTable table;
  AddSavedFromEntry(table, "http://www.Example.com/a.htm", 3);
  AddSavedFromEntry(table, "http://other/", 4);
  AddSavedFromEntry(table, "HTTP://WWW.EXAMPLE.COM/A.HTM", 5);
  // Entries 0 and 2 fold to the same key, and the earlier one must win.
  EXPECT_EQ(FindSavedFrom(table, "http://www.example.com/a.htm"), 0);
  EXPECT_EQ(FindSavedFrom(table, "http://OTHER/"), 1);
  EXPECT_EQ(FindSavedFrom(table, "http://other"), -1);  // compared whole, no slash added
  // Only ASCII letters fold: a byte above 127 must match exactly.
  AddSavedFromEntry(table, "http://caf\xe9/", 6);
  EXPECT_EQ(FindSavedFrom(table, "http://CAF\xe9/"), 3);
  // In Latin-1 the bytes E9 and C9 are the two cases of one letter and differ by 0x20, just as
  // ASCII letters do, so a fold that reached beyond A to Z could match them.
  EXPECT_EQ(FindSavedFrom(table, "http://caf\xc9/"), -1);
  // The duplicate address is still stored as an entry of its own, although the lookup answers with
  // entry 0.
  EXPECT_EQ(table.savedFrom(2).fileIndex, 5);
}

TEST(LinkTable, ClearingStartsAfreshWhateverTheEarlierScanLeft) {
  LinkTable table;
  AddLinkRecord(table, "a", "b", 1, 0, 0, 1, 0);
  AddSavedFromEntry(table, "http://a/", 1);
  ClearLinkTable(table);
  EXPECT_EQ(table.recordCount(), 0);
  EXPECT_EQ(table.savedFromCount(), 0);
  EXPECT_EQ(FindSavedFrom(table, "http://a/"), -1);
  EXPECT_TRUE(table.RecordsOfFile(1).empty());
  AddSavedFromEntry(table, "http://b/", 0);
  // Numbering starts again at 0, so neither the old entry nor its key was left behind.
  EXPECT_EQ(FindSavedFrom(table, "http://b/"), 0);
}

TEST(LinkTable, GrowsPastTheOldFixedCapacity) {
  LinkTable table;
  // More than 65536, so that an index or position cut to 16 bits would show.
  constexpr int kCount = 70000;
  for (int i = 0; i < kCount; ++i) {
    AddLinkRecord(table, "n", "f", i % 3, i, static_cast<std::uint32_t>(i), 1, 0);
  }
  ASSERT_EQ(table.recordCount(), kCount);
  EXPECT_EQ(table.record(kCount - 1).tagPos, kCount - 1);
  // The first index that needs more than 16 bits; cut short, it would read record 0.
  EXPECT_EQ(table.record(65536).valuePos, 65536u);
}

TEST(LinkTable, ACopiedRecordKeepsItsTextsWhenItsFirstTableIsCleared) {
  LinkTable file(LinkTable::TextSharing::Plain);
  AddLinkRecord(file, "new.htm", "old.htm", 4, 1, 2, 3, 1, LinkKind::Srcset);
  AddLinkRecord(file, "same.htm", "same.htm", 4, 1, 9, 3, 1);
  // Edited before the copy, which must therefore carry the current proposal and not the one the
  // record was made with.
  SetNewText(file, 0, "newer.htm");
  LinkTable run;
  // Gives the receiving table a record and the text "new.htm" of its own, so the copies get
  // indices 1 and 2, not those they had in the first table.
  AddLinkRecord(run, "new.htm", "x", 0, 0, 0, 1, 0);
  EXPECT_EQ(CopyLinkRecord(run, file.record(0)), 1);
  EXPECT_EQ(CopyLinkRecord(run, file.record(1)), 2);
  ClearLinkTable(file);
  // Stores new texts after the clearing, so that copies still pointing into the first table's
  // arena would likely read changed bytes.
  AddLinkRecord(file, "overwrites", "the old room", 5, 0, 0, 1, 0);
  EXPECT_EQ(run.record(1).newText(), "newer.htm");
  EXPECT_EQ(run.record(1).foundText(), "old.htm");
  EXPECT_EQ(run.record(1).kind, LinkKind::Srcset);
  EXPECT_EQ(run.record(1).valueLength, 3);
  EXPECT_EQ(run.record(2).newText(), "same.htm");
  EXPECT_EQ(run.RecordsOfFile(4), (std::vector<std::int32_t>{1, 2}));
}

TEST(LinkTable, AProposalSetFromAnotherRecordsTextOrAgainKeepsEveryOtherRecord) {
  LinkTable table;
  for (int i = 0; i < 5000; ++i) {
    // Only 50 different found values occur, each in 100 records, so many records share a stored
    // text.
    AddLinkRecord(table, "\"\"", "gone" + std::to_string(i % 50) + ".htm", 0, i, 0, 1, 0);
  }
  for (int i = 0; i < 5000; i += 2) {
    // The new text is a view into the table's own arena, taken from the neighbour: record 48 gets
    // "gone49.htm" from record 49.
    SetNewText(table, i, table.record(i + 1).foundText());
    SetNewText(table, i + 1, "???file://edited");
  }
  // Checked only after all edits are done, so that a later edit spoiling an earlier record is
  // caught.
  for (int i = 0; i < 5000; i += 2) {
    ASSERT_EQ(table.record(i).newText(), "gone" + std::to_string((i + 1) % 50) + ".htm");
    ASSERT_EQ(table.record(i).foundText(), "gone" + std::to_string(i % 50) + ".htm");
    ASSERT_EQ(table.record(i + 1).newText(), "???file://edited");
  }
}

TEST(LinkTable, ACopyOfATableOutlivesTheOriginal) {
  auto original = std::make_unique<LinkTable>();
  AddLinkRecord(*original, "b.htm", "a.htm", 3, 1, 2, 3, 1);
  AddSavedFromEntry(*original, "http://a/", 3);
  const LinkTable copy = *original;
  // Destroys the original and its arena before anything is read from the copy.
  original.reset();
  ASSERT_EQ(copy.recordCount(), 1);
  EXPECT_EQ(copy.record(0).newText(), "b.htm");
  EXPECT_EQ(copy.record(0).foundText(), "a.htm");
  EXPECT_EQ(copy.RecordsOfFile(3), (std::vector<std::int32_t>{0}));
  EXPECT_EQ(FindSavedFrom(copy, "http://a/"), 0);
}

TEST(LinkTable, RoomMadeForAFilesRecordsChangesNoList) {
  LinkTable table;
  // Reserving already creates an empty list for file 5, which must read the same as having no
  // list.
  ReserveRecordsOfFile(table, 5, 3);
  EXPECT_TRUE(table.RecordsOfFile(5).empty());
  AddLinkRecord(table, "a", "b", 5, 0, 0, 1, 0);
  // Puts three lists in front of file 5's, whose record must still be found under its file.
  ReserveRecordsOfFile(table, 2, 2);  // before the first file with records
  ReserveRecordsOfFile(table, 5, 100);
  ReserveRecordsOfFile(table, -1, 100);
  AddLinkRecord(table, "c", "d", 2, 0, 0, 1, 0);
  AddLinkRecord(table, "e", "f", 5, 0, 0, 1, 0);
  // The lists hold indices into the whole table, so file 5 has 0 and 2, with file 2's record in
  // between.
  EXPECT_EQ(table.RecordsOfFile(5), (std::vector<std::int32_t>{0, 2}));
  EXPECT_EQ(table.RecordsOfFile(2), (std::vector<std::int32_t>{1}));
  EXPECT_TRUE(table.RecordsOfFile(3).empty());
}

}  // namespace
}  // namespace hrefwise::scan
