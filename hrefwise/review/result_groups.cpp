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

// The groups by their pair of texts: an open-addressed set of (group number, first
// record) pairs (group -1: free), the texts read from the first record, so that no key
// is copied.
class GroupIndex {
 public:
  // The group of `record`'s pair, or -1 with `slot` where a new group is to go.
  std::int32_t Find(const scan::LinkTable& table, const scan::LinkRecord& record,
                    std::size_t& slot) {
    if ((used_ + 1) * 2 > slots_.size()) {
      Grow(table);
    }
    const std::size_t mask = slots_.size() - 1;
    for (slot = FoldedPairHash(record) & mask;; slot = (slot + 1) & mask) {
      const Slot& at = slots_[slot];
      if (at.group < 0 || SamePairNoCase(table.record(at.firstRecord), record)) {
        return at.group;
      }
    }
  }
  void Add(std::size_t slot, std::int32_t group, std::int32_t firstRecord) {
    slots_[slot] = Slot{group, firstRecord};
    ++used_;
  }

 private:
  struct Slot {
    std::int32_t group = -1;
    std::int32_t firstRecord = 0;
  };

  void Grow(const scan::LinkTable& table) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 1024 : old.size() * 2, Slot{});
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& kept : old) {
      if (kept.group < 0) {
        continue;
      }
      std::size_t slot = FoldedPairHash(table.record(kept.firstRecord)) & mask;
      while (slots_[slot].group >= 0) {
        slot = (slot + 1) & mask;
      }
      slots_[slot] = kept;
    }
  }

  std::vector<Slot> slots_;
  std::size_t used_ = 0;
};

// Groups the listed records into `groups` (their first record and count) and, when
// given, notes each record's group in `recordGroup`; true when `stopRequested` stopped it.
template <typename Group>
bool GroupInto(const scan::LinkTable& table, bool hideDelete, bool hideReplace,
               const std::function<bool()>& stopRequested, std::vector<Group>& groups,
               std::vector<std::int32_t>* recordGroup) {
  bool stopped = false;
  GroupIndex index;
  const std::int32_t count = table.recordCount();
  for (std::int32_t i = 0; i < count; ++i) {
    const scan::LinkRecord& record = table.record(i);
    const bool empty = IsEmptyProposal(record.newText());
    if ((hideDelete && empty) || (hideReplace && !empty)) {
      continue;
    }
    std::size_t slot = 0;
    std::int32_t group = index.Find(table, record, slot);
    if (group >= 0) {
      ++groups[static_cast<std::size_t>(group)].count;
    } else if (stopped) {
      continue;
    } else {
      group = static_cast<std::int32_t>(groups.size());
      index.Add(slot, group, i);
      Group made{};
      made.firstRecord = i;
      made.count = 1;
      groups.push_back(std::move(made));
      stopped = stopRequested && stopRequested();
    }
    if (recordGroup != nullptr) {
      (*recordGroup)[static_cast<std::size_t>(i)] = group;
    }
  }
  return stopped;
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
  result.recordGroup.assign(static_cast<std::size_t>(table.recordCount()), -1);
  result.stopped =
      GroupInto(table, hideDelete, hideReplace, stopRequested, result.groups, &result.recordGroup);
  // The count of a line covers all its records, later ones included, as the line is
  // only shown once the whole group is known.
  for (ResultGroup& group : result.groups) {
    group.line = GroupLineText(table.record(group.firstRecord), group.count);
  }
  return result;
}

std::vector<GroupCount> CountGroups(const scan::LinkTable& table) {
  std::vector<GroupCount> groups;
  GroupInto(table, false, false, {}, groups, nullptr);
  return groups;
}

}  // namespace hrefwise::review
