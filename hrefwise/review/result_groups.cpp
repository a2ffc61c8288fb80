#include "hrefwise/review/result_groups.h"

#include <string_view>
#include <unordered_map>

#include "hrefwise/review/new_text.h"

namespace hrefwise::review {
namespace {

void AppendFolded(std::string& out, std::string_view text) {
  for (char ch : text) {
    out.push_back(ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch);
  }
}

// One key for the pair (foundText, newText) folded; the length prefix keeps pairs that
// join to the same text apart.
std::string GroupKey(const scan::LinkRecord& record) {
  std::string key = std::to_string(record.foundText().size());
  key.push_back(':');
  AppendFolded(key, record.foundText());
  AppendFolded(key, record.newText());
  return key;
}

}  // namespace

std::string GroupLineText(const scan::LinkRecord& record, std::int32_t count) {
  const Category category = CategoryOf(record);
  std::string line;
  switch (category) {
    case Category::DoNotChange:
      line = kDoNotChangeLine;
      break;
    case Category::Delete:
      line = kDeleteLine;
      break;
    case Category::ReplaceWithRelativePath:
      line = kReplaceRelativeLine;
      break;
    case Category::Replace:
      line = kReplaceLine;
      break;
  }
  line += std::to_string(count);
  line += kUrlCountEnd;
  line += record.foundText();
  if (category == Category::DoNotChange || category == Category::Delete) {
    line.push_back('"');
  } else {
    line += kWithText;
    line += ParseNewText(record.newText()).value;
    line.push_back('"');
  }
  return line;
}

ResultGrouping GroupResults(const scan::LinkTable& table, bool hideDelete, bool hideReplace,
                            const std::function<bool()>& stopRequested) {
  ResultGrouping result;
  const std::int32_t count = table.recordCount();
  result.recordGroup.assign(static_cast<std::size_t>(count), -1);
  std::unordered_map<std::string, std::int32_t> groupOfKey;
  for (std::int32_t i = 0; i < count; ++i) {
    const scan::LinkRecord& record = table.record(i);
    const bool empty = IsEmptyProposal(record.newText());
    if ((hideDelete && empty) || (hideReplace && !empty)) {
      continue;
    }
    std::string key = GroupKey(record);
    const auto found = groupOfKey.find(key);
    if (found != groupOfKey.end()) {
      result.recordGroup[static_cast<std::size_t>(i)] = found->second;
      ++result.groups[static_cast<std::size_t>(found->second)].count;
      continue;
    }
    if (result.stopped) {
      continue;
    }
    const auto group = static_cast<std::int32_t>(result.groups.size());
    groupOfKey.emplace(std::move(key), group);
    result.recordGroup[static_cast<std::size_t>(i)] = group;
    result.groups.push_back(ResultGroup{i, 1, {}});
    if (stopRequested && stopRequested()) {
      result.stopped = true;
    }
  }
  // The count of a line covers all its records, later ones included, as the line is
  // only shown once the whole group is known.
  for (ResultGroup& group : result.groups) {
    group.line = GroupLineText(table.record(group.firstRecord), group.count);
  }
  return result;
}

}  // namespace hrefwise::review
