// The grouping of the link table that the review lists: one line per group of records
// whose found and proposed texts are equal (ASCII letter case aside), groups numbered in
// the order of their first record, each line built from that first record.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "hrefwise/scan/link_table.h"

namespace hrefwise::review {

inline constexpr std::string_view kDoNotChangeLine = "DO NOT CHANGE (";
inline constexpr std::string_view kDeleteLine = "DELETE (";
inline constexpr std::string_view kReplaceRelativeLine = "REPLACE (relative path, ";
inline constexpr std::string_view kReplaceLine = "REPLACE (";
inline constexpr std::string_view kUrlCountEnd = " URL(s)): \"";
inline constexpr std::string_view kWithText = "\" with \"";

// The list line of a group, built from one of its records and its record count.
std::string GroupLineText(const scan::LinkRecord& record, std::int32_t count);

struct ResultGroup {
  std::int32_t firstRecord = 0;  // the record the line was built from
  std::int32_t count = 0;        // records in the group
  std::string line;
};

struct ResultGrouping {
  std::vector<ResultGroup> groups;        // in line order; group number = position
  std::vector<std::int32_t> recordGroup;  // per record: its group, or -1 when not listed
  bool stopped = false;                   // the poll asked to stop before the end
};

// Groups the table. With `hideDelete`, records that propose an empty value are left
// out; with `hideReplace`, all others. `stopRequested`, when given, is asked after each
// new line; once it answers true no further line is made (records of the lines already
// made still join them) and `stopped` is set.
ResultGrouping GroupResults(const scan::LinkTable& table, bool hideDelete, bool hideReplace,
                            const std::function<bool()>& stopRequested = {});

// The groups of the whole table without their lines and without the group of each
// record, for a caller that writes the lines one at a time (GroupLineText of each
// group's first record): a few bytes a group instead of a line held for each.
struct GroupCount {
  std::int32_t firstRecord = 0;
  std::int32_t count = 0;
};
std::vector<GroupCount> CountGroups(const scan::LinkTable& table);

}  // namespace hrefwise::review
