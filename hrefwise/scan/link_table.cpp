/*
 * Stores link records and keeps the side indexes that find them again. A new record and a copied
 * one both end in Append, which puts the two texts in the arena, pushes the record and enters its
 * index in the list of its file. Copying a whole table replays its records the same way, so that
 * the copy points into its own arena. Saved-from addresses and file fingerprints live beside the
 * records, in an index keyed by the folded address and a vector indexed by file.
 */
#include "hrefwise/scan/link_table.h"

#include <utility>

namespace hrefwise::scan {
namespace {

// Folds by explicit range, so the result does not depend on the locale and bytes above 127 pass
// unchanged.
std::string FoldAscii(std::string_view text) {
  std::string folded(text);
  for (char& ch : folded) {
    if (ch >= 'A' && ch <= 'Z') {
      ch = static_cast<char>(ch - 'A' + 'a');
    }
  }
  return folded;
}

constexpr std::pair<LinkKind, std::string_view> kKindNames[] = {
    {LinkKind::Tag, "tag"},
    {LinkKind::Srcset, "srcset"},
    {LinkKind::Attribute, "attribute"},
    {LinkKind::StyleAttribute, "style-attribute"},
    {LinkKind::Refresh, "refresh"},
    {LinkKind::Import, "import"},
};

}  // namespace

std::string_view LinkKindName(LinkKind kind) {
  for (const auto& [k, name] : kKindNames) {
    if (k == kind) {
      return name;
    }
  }
  return "tag";
}

std::optional<LinkKind> LinkKindFromName(std::string_view name) {
  for (const auto& [k, known] : kKindNames) {
    if (known == name) {
      return k;
    }
  }
  return std::nullopt;
}

// Records hold bare addresses into the arena, so both must be emptied together; a record that
// outlived the arena's texts would point at nothing valid.
void ClearLinkTable(LinkTable& table) {
  table.records_.clear();
  table.texts_.Clear();
  table.savedFrom_.Clear();
  table.firstFile_ = 0;
  table.recordsByFile_.clear();
  table.scannedFiles_.clear();
}

void RecordScannedFile(LinkTable& table, std::int32_t fileIndex,
                       const shared::hash::FileFingerprint& fingerprint) {
  if (fileIndex < 0) {
    return;
  }
  // Files skipped on the way get default fingerprints: a first call for file 5 makes six entries,
  // of which 0 to 4 read as not scanned.
  if (static_cast<std::size_t>(fileIndex) >= table.scannedFiles_.size()) {
    table.scannedFiles_.resize(static_cast<std::size_t>(fileIndex) + 1);
  }
  table.scannedFiles_[static_cast<std::size_t>(fileIndex)] = fingerprint;
}

const shared::hash::FileFingerprint& LinkTable::ScannedFingerprint(std::int32_t fileIndex) const {
  // Static, because the function returns a reference that must outlive the call.
  static const shared::hash::FileFingerprint kNotRead;
  if (fileIndex < 0 || static_cast<std::size_t>(fileIndex) >= scannedFiles_.size()) {
    return kNotRead;
  }
  return scannedFiles_[static_cast<std::size_t>(fileIndex)];
}

std::int32_t AddLinkRecord(LinkTable& table, std::string_view newText, std::string_view foundText,
                           std::int32_t fileIndex, std::int32_t tagPos, std::uint32_t valuePos,
                           std::int32_t valueLength, std::int32_t quoteWidth, LinkKind kind) {
  LinkRecord record;
  record.fileIndex = fileIndex;
  record.tagPos = tagPos;
  record.valuePos = valuePos;
  record.valueLength = valueLength;
  record.quoteWidth = quoteWidth;
  record.kind = kind;
  return table.Append(record, newText, foundText);
}

std::int32_t CopyLinkRecord(LinkTable& table, const LinkRecord& record) {
  return table.Append(record, record.newText(), record.foundText());
}

// The sharing mode is taken here because the assignment does not carry it over; a table assigned
// to later goes by its own mode.
LinkTable::LinkTable(const LinkTable& other) : texts_(other.texts_.sharing()) {
  *this = other;
}

LinkTable& LinkTable::operator=(const LinkTable& other) {
  // Without this test, self-assignment would clear the records it is about to copy.
  if (this == &other) {
    return *this;
  }
  ClearLinkTable(*this);
  // The table is empty at this point, so replaying in order gives each record its old index and
  // rebuilds the lists by file as well.
  for (const LinkRecord& record : other.records_) {
    CopyLinkRecord(*this, record);
  }
  savedFrom_ = other.savedFrom_;
  scannedFiles_ = other.scannedFiles_;
  return *this;
}

std::int32_t LinkTable::Append(const LinkRecord& fields, std::string_view newText,
                               std::string_view foundText) {
  const auto index = static_cast<std::int32_t>(records_.size());
  // The copy may carry addresses from another table's arena; both are replaced before the record
  // is pushed.
  LinkRecord record = fields;
  record.foundText_ = texts_.Store(foundText);
  // A proposal equal to the found value (a value left as it is) costs nothing more.
  record.newText_ = newText == foundText ? record.foundText_ : texts_.Store(newText);
  records_.push_back(record);
  // A record with a negative file index stays in the table but appears in no file's list.
  if (record.fileIndex >= 0) {
    ListOfFile(record.fileIndex).push_back(index);
  }
  return index;
}

// Returns the list of a file, widening the covered range at either end. If file 5 comes first,
// firstFile_ is 5 with one list; file 2 then puts three lists in front, and file 5 moves to slot
// 3. The reference holds only until the next call, which may move the lists.
std::vector<std::int32_t>& LinkTable::ListOfFile(std::int32_t fileIndex) {
  auto& byFile = recordsByFile_;
  if (byFile.empty()) {
    firstFile_ = fileIndex;
  } else if (fileIndex < firstFile_) {
    byFile.insert(byFile.begin(), static_cast<std::size_t>(firstFile_ - fileIndex), {});
    firstFile_ = fileIndex;
  }
  const auto slot = static_cast<std::size_t>(fileIndex - firstFile_);
  if (slot >= byFile.size()) {
    byFile.resize(slot + 1);
  }
  return byFile[slot];
}

void ReserveRecordsOfFile(LinkTable& table, std::int32_t fileIndex, std::int32_t count) {
  if (fileIndex < 0 || count <= 0) {
    return;
  }
  std::vector<std::int32_t>& list = table.ListOfFile(fileIndex);
  // Only an empty list is reserved: repeated exact reserves on a growing one could force a
  // reallocation each time.
  if (list.empty()) {
    list.reserve(static_cast<std::size_t>(count));
  }
}

void SavedFromIndex::Clear() {
  entries_.clear();
  byAddress_.clear();
}

void SavedFromIndex::Add(std::string_view url, std::int32_t fileIndex) {
  const auto index = static_cast<std::int32_t>(entries_.size());
  // The entry keeps the address as written; only the lookup key is folded.
  entries_.push_back(SavedFromEntry{std::string(url), fileIndex});
  // emplace keeps an existing key: the first of several equal entries stays the answer.
  byAddress_.emplace(FoldAscii(url), index);
}

std::int32_t SavedFromIndex::Find(std::string_view address) const {
  if (entries_.empty()) {
    return -1;
  }
  const auto found = byAddress_.find(FoldAscii(address));
  return found == byAddress_.end() ? -1 : found->second;
}

void AddSavedFromEntry(LinkTable& table, std::string_view url, std::int32_t fileIndex) {
  table.savedFrom_.Add(url, fileIndex);
}

std::int32_t FindSavedFrom(const LinkTable& table, std::string_view address) {
  return table.savedFrom_.Find(address);
}

bool SetNewText(LinkTable& table, std::int32_t index, std::string_view text) {
  if (index < 0 || index >= table.recordCount()) {
    return false;
  }
  table.ReplaceNewText(table.records_[static_cast<std::size_t>(index)], text);
  return true;
}

void LinkTable::ReplaceNewText(LinkRecord& record, std::string_view text) {
  // Compared with the found value, not the previous proposal, so going back to the original reuses
  // its address and stores nothing.
  record.newText_ = text == record.foundText() ? record.foundText_ : texts_.Store(text);
}

const std::vector<std::int32_t>& LinkTable::RecordsOfFile(std::int32_t fileIndex) const {
  static const std::vector<std::int32_t> kNone;
  // With lists for files 2 to 5, file 3 reads slot 1, while files 1 and 6 get the shared empty
  // list.
  if (fileIndex < firstFile_ ||
      static_cast<std::size_t>(fileIndex - firstFile_) >= recordsByFile_.size()) {
    return kNone;
  }
  return recordsByFile_[static_cast<std::size_t>(fileIndex - firstFile_)];
}

}  // namespace hrefwise::scan
