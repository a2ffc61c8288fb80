/*
 * Builds small link tables in memory and checks how records fall into groups and what line each
 * group gets. The tests read a grouping from two sides: the group number held per record, and the
 * group's own first record, count and line. Counting without lines is compared with the full
 * grouping, so the two ways of walking a table must agree. Hiding and stopping are checked through
 * the -1 left for records that have no line.
 */
#include "hrefwise/review/result_groups.h"

#include <gtest/gtest.h>

namespace hrefwise::review {
namespace {

using scan::AddLinkRecord;
using scan::LinkTable;

// The other arguments are the same for every record, so only the two texts can set groups apart.
void Add(LinkTable& table, const char* newText, const char* foundText) {
  AddLinkRecord(table, newText, foundText, 0, 0, 0, 1, 0);
}

TEST(GroupLineText, BuildsTheLineOfEachCategory) {
  struct Case {
    const char* proposal;
    std::int32_t count;
    const char* line;
  };
  const Case cases[] = {
      {"img/logo.gif", 1, "DO NOT CHANGE (1 URL(s)): \"img/logo.gif\""},
      {"", 3, "DELETE (3 URL(s)): \"img/logo.gif\""},
      {"\"\"", 1, "DELETE (1 URL(s)): \"img/logo.gif\""},
      {"../pics/logo.gif", 2, "REPLACE (2 URL(s)): \"img/logo.gif\" with \"../pics/logo.gif\""},
      {"\"a b.gif\"", 1, "REPLACE (1 URL(s)): \"img/logo.gif\" with \"a b.gif\""},
      {"???file://x", 12, "REPLACE (relative path, 12 URL(s)): \"img/logo.gif\" with \"file://x\""},
  };
  // The count comes from the case, not from the table, which holds a single record each time.
  for (const Case& c : cases) {
    LinkTable table;
    Add(table, c.proposal, "img/logo.gif");
    EXPECT_EQ(GroupLineText(table.record(0), c.count), c.line);
  }
}

TEST(GroupResults, JoinsEqualTextsLetterCaseAsideInFirstRecordOrder) {
  LinkTable table;
  Add(table, "a/x.gif", "x.gif");  // 0: group 0
  Add(table, "", "gone.htm");      // 1: group 1
  Add(table, "A/X.GIF", "X.gif");  // 2: joins group 0
  Add(table, "a/x.gif", "y.gif");  // 3: group 2 (other found text)
  Add(table, "\"\"", "gone.htm");  // 4: group 3 ("" and two quotes differ)
  Add(table, "", "GONE.htm");      // 5: joins group 1
  const ResultGrouping grouping = GroupResults(table, false, false);
  EXPECT_FALSE(grouping.stopped);
  EXPECT_EQ(grouping.recordGroup, (std::vector<std::int32_t>{0, 1, 0, 2, 3, 1}));
  ASSERT_EQ(grouping.groups.size(), 4u);
  EXPECT_EQ(grouping.groups[0].line, "REPLACE (2 URL(s)): \"x.gif\" with \"a/x.gif\"");
  EXPECT_EQ(grouping.groups[1].line, "DELETE (2 URL(s)): \"gone.htm\"");
  EXPECT_EQ(grouping.groups[2].firstRecord, 3);
  EXPECT_EQ(grouping.groups[3].line, "DELETE (1 URL(s)): \"gone.htm\"");
}

// Three rounds over 3000 names make 9000 records. The middle round proposes NEW7.HTM where the
// others propose new7.htm, so each group must end with a count of 3.
TEST(GroupResults, CountingGivesTheGroupsOfTheListWithoutTheirLines) {
  // Enough groups to make the index grow several times, each group met again later.
  LinkTable table;
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 3000; ++i) {
      const std::string n = std::to_string(i);
      Add(table, round == 1 ? ("NEW" + n + ".HTM").c_str() : ("new" + n + ".htm").c_str(),
          ("old" + n + ".htm").c_str());
    }
  }
  const ResultGrouping grouping = GroupResults(table, false, false);
  const std::vector<GroupCount> counted = CountGroups(table);
  ASSERT_EQ(grouping.groups.size(), 3000u);
  ASSERT_EQ(counted.size(), grouping.groups.size());
  for (std::size_t g = 0; g < counted.size(); ++g) {
    EXPECT_EQ(counted[g].firstRecord, grouping.groups[g].firstRecord) << g;
    EXPECT_EQ(counted[g].count, 3) << g;
    EXPECT_EQ(GroupLineText(table.record(counted[g].firstRecord), counted[g].count),
              grouping.groups[g].line);
  }
}

// Found text followed by proposal reads "ab" for all three records, so a comparison of the joined
// texts would wrongly merge them.
TEST(GroupResults, TextsThatOnlyJoinAlikeStayApart) {
  LinkTable table;
  Add(table, "b", "a");
  Add(table, "", "ab");
  Add(table, "ab", "");
  const ResultGrouping grouping = GroupResults(table, false, false);
  EXPECT_EQ(grouping.groups.size(), 3u);
}

TEST(GroupResults, HideBoxesLeaveTheirRecordsUnlisted) {
  LinkTable table;
  Add(table, "n.gif", "o.gif");
  Add(table, "", "d.gif");
  Add(table, "\"\"", "e.gif");
  struct Case {
    bool hideDelete;
    bool hideReplace;
    std::vector<std::int32_t> groups;
  };
  // Group numbers count listed groups only: with the replacements hidden, records 1 and 2 become
  // groups 0 and 1.
  const Case cases[] = {
      {true, false, {0, -1, -1}},
      {false, true, {-1, 0, 1}},
      {true, true, {-1, -1, -1}},
  };
  for (const Case& c : cases) {
    const ResultGrouping grouping = GroupResults(table, c.hideDelete, c.hideReplace);
    EXPECT_EQ(grouping.recordGroup, c.groups);
  }
  EXPECT_TRUE(GroupResults(LinkTable{}, false, false).groups.empty());
}

TEST(GroupResults, StoppingKeepsTheLinesMadeWithAllTheirRecords) {
  LinkTable table;
  Add(table, "1", "a");
  Add(table, "2", "b");
  Add(table, "3", "c");
  Add(table, "1", "a");  // belongs to the first line, which is complete when shown
  int polls = 0;
  // The first poll, after line "1", answers false and the second, after line "2", true. Record 2
  // would need a new line and gets -1, while record 3 still joins group 0 and raises its count to
  // 2.
  const ResultGrouping grouping = GroupResults(table, false, false, [&] { return ++polls == 2; });
  EXPECT_TRUE(grouping.stopped);
  EXPECT_EQ(grouping.recordGroup, (std::vector<std::int32_t>{0, 1, -1, 0}));
  ASSERT_EQ(grouping.groups.size(), 2u);
  EXPECT_EQ(grouping.groups[0].count, 2);
}

}  // namespace
}  // namespace hrefwise::review
