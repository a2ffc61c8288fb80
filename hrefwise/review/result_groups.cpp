#include "hrefwise/review/result_groups.h"

#include <string_view>

#include "hrefwise/review/new_text.h"
#include "shared/text/document_buffer.h"

namespace hrefwise::review {
namespace {

// The hash of the pair (foundText, newText) with ASCII letters folded; the found text's
// length keeps pairs that join to the same text apart.
std::uint64_t FoldedPairHash(const scan::LinkRecord& record) {
  constexpr std::uint64_t kPrime = 0x100000001b3u;
  std::uint64_t hash = 0xcbf29ce484222325u;
  const auto mix = [&](std::string_view text) {
    for (char ch : text) {
      hash = (hash ^ shared::text::kUpperAscii[static_cast<unsigned char>(ch)]) * kPrime;
    }
  };
  mix(record.foundText());
  hash = (hash ^ record.foundText().size()) * kPrime;
  mix(record.newText());
  return hash ^ (hash >> 29);
}

bool SamePairNoCase(const scan::LinkRecord& a, const scan::LinkRecord& b) {
  return shared::text::EqualsNoCase(a.foundText(), b.foundText()) &&
         shared::text::EqualsNoCase(a.newText(), b.newText());
}

// The groups by their pair of texts: an open-addressed set of group numbers (-1 free),
// the texts read from each group's first record, so that no key is copied.
class GroupIndex {
 public:
  // The group of `record`'s pair, or -1 with `slot` where a new group is to go.
  std::int32_t Find(const scan::LinkTable& table, const std::vector<ResultGroup>& groups,
                    const scan::LinkRecord& record, std::size_t& slot) {
    if ((used_ + 1) * 2 > slots_.size()) {
      Grow(table, groups);
    }
    const std::size_t mask = slots_.size() - 1;
    for (slot = FoldedPairHash(record) & mask;; slot = (slot + 1) & mask) {
      const std::int32_t group = slots_[slot];
      if (group < 0 ||
          SamePairNoCase(table.record(groups[static_cast<std::size_t>(group)].firstRecord),
                         record)) {
        return group;
      }
    }
  }
  void Add(std::size_t slot, std::int32_t group) {
    slots_[slot] = group;
    ++used_;
  }

 private:
  void Grow(const scan::LinkTable& table, const std::vector<ResultGroup>& groups) {
    slots_.assign(slots_.empty() ? 1024 : slots_.size() * 2, -1);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t group = 0; group < groups.size(); ++group) {
      std::size_t slot = FoldedPairHash(table.record(groups[group].firstRecord)) & mask;
      while (slots_[slot] >= 0) {
        slot = (slot + 1) & mask;
      }
      slots_[slot] = static_cast<std::int32_t>(group);
    }
  }

  std::vector<std::int32_t> slots_;
  std::size_t used_ = 0;
};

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
  GroupIndex index;
  for (std::int32_t i = 0; i < count; ++i) {
    const scan::LinkRecord& record = table.record(i);
    const bool empty = IsEmptyProposal(record.newText());
    if ((hideDelete && empty) || (hideReplace && !empty)) {
      continue;
    }
    std::size_t slot = 0;
    const std::int32_t found = index.Find(table, result.groups, record, slot);
    if (found >= 0) {
      result.recordGroup[static_cast<std::size_t>(i)] = found;
      ++result.groups[static_cast<std::size_t>(found)].count;
      continue;
    }
    if (result.stopped) {
      continue;
    }
    const auto group = static_cast<std::int32_t>(result.groups.size());
    index.Add(slot, group);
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
