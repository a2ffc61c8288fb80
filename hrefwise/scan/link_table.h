// The one store of what a scan found: the link records, each a URL value at one place of
// one listed document with the text proposed to replace it, and the saved-from entries,
// the web addresses that pages of the file list were saved from.
//
// Records are made in scan order and never removed one by one or reordered, so a
// record's index stays valid until the table is cleared. Records are not unique: the
// same place of a file may carry several records (a tag that two tag searches reach, a
// "www." value with its resolving record). The table grows as far as memory allows.
//
// The format of `newText`, shared by everything that reads or writes it: an optional
// "???" marker (asks the rewriter for a path relative to the page; only the review sets
// it), then optionally the new value between two double quotes (the quotes are written
// into the file), else the new value itself. An empty value ("" or exactly two double
// quotes) asks for the value to be made empty; a `newText` equal to `foundText` leaves
// the value unchanged.
//
// A record is of fixed size: its two texts live in the table's text arena, where the
// run's table stores each distinct text once, and the record holds their addresses.
// Everything reads the texts as views through `newText()` and `foundText()`; a view (and
// a copy of a record) stays valid until the table is cleared or destroyed. A changed
// proposal (SetNewText: the review's edits, the settling of a page's namesakes) is
// stored in the arena like any text, equal to an earlier one or new; the text it
// replaces stays there unused until the table is cleared, which a scan's and a
// review's edits can afford.
//
// Not thread-safe: one thread changes a table at a time, and nobody reads it meanwhile
// (a scan's workers each fill a table of their own and read only the saved-from index).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "hrefwise/scan/block_vector.h"
#include "hrefwise/scan/text_arena.h"
#include "shared/hash/file_fingerprint.h"

namespace hrefwise::scan {

// Where a record's value was found. The classic records (the fifteen tag kinds, style
// "url(" arguments and script strings) are `Tag`; the others come from the modern link
// search and are treated by the " Other URLs and Links " choice when they stay broken.
enum class LinkKind {
  Tag,             // the classic kinds
  Srcset,          // one candidate URL of a srcset or imagesrcset attribute
  Attribute,       // a URL attribute of the modern tags (media, forms, quotations, SVG)
  StyleAttribute,  // a "url(" argument inside a style attribute
  Refresh,         // the URL of a refresh meta tag's content
  Import,          // the string of an @import in style text
};

// The kind as plans and JSON name it ("tag", "srcset", "attribute", "style-attribute",
// "refresh", "import"), and back; an unknown name gives nothing.
std::string_view LinkKindName(LinkKind kind);
std::optional<LinkKind> LinkKindFromName(std::string_view name);

class LinkTable;

struct LinkRecord {
  // The proposal, in the format above.
  std::string_view newText() const { return StoredText(newText_); }
  // The value as found (control characters dropped, fragment kept).
  std::string_view foundText() const { return StoredText(foundText_); }

  std::int32_t fileIndex = 0;  // index of the document in the file list
  // Offset of the "<" of the tag holding the value; kScriptStringTag for a string of
  // script text, kStyleUrlTag for the argument of a style "url(".
  std::int32_t tagPos = 0;
  std::uint32_t valuePos = 0;    // byte offset of the value, at its opening quote if any
  std::int32_t valueLength = 0;  // characters the value occupies, quotes included
  std::int32_t quoteWidth = 0;   // characters opening (and closing) the value: 0, 1 or 2
  LinkKind kind = LinkKind::Tag;

 private:
  friend class LinkTable;
  const char* newText_ = kEmptyStoredText;  // in the arena of the table holding the record
  const char* foundText_ = kEmptyStoredText;
};

// A table holds hundreds of thousands of records: keep them at 40 bytes (64-bit).
static_assert(sizeof(void*) != 8 || sizeof(LinkRecord) <= 40);

inline constexpr std::int32_t kScriptStringTag = -1;
inline constexpr std::int32_t kStyleUrlTag = -2;

struct SavedFromEntry {
  std::string url;  // the address the page was saved from, without its length prefix
  std::int32_t fileIndex = 0;
};

// The saved-from entries of a scan with their lookup by address. Pass one fills it;
// in pass two it is only read, by every worker at once, while the records are appended
// to the table elsewhere.
class SavedFromIndex {
 public:
  void Clear();
  void Add(std::string_view url, std::int32_t fileIndex);
  // Index of the first entry, in entry order, whose url equals `address` with ASCII
  // letters compared without regard to case; -1 when there is none.
  std::int32_t Find(std::string_view address) const;

  std::int32_t count() const { return static_cast<std::int32_t>(entries_.size()); }
  const SavedFromEntry& entry(std::int32_t index) const { return entries_[index]; }
  const std::vector<SavedFromEntry>& entries() const { return entries_; }

 private:
  std::vector<SavedFromEntry> entries_;
  // Case-folded url -> index of its first entry.
  std::unordered_map<std::string, std::int32_t> byAddress_;
};

// Empties the table: no records, no saved-from entries.
void ClearLinkTable(LinkTable& table);

// Appends a record and returns its index.
std::int32_t AddLinkRecord(LinkTable& table, std::string_view newText, std::string_view foundText,
                           std::int32_t fileIndex, std::int32_t tagPos, std::uint32_t valuePos,
                           std::int32_t valueLength, std::int32_t quoteWidth,
                           LinkKind kind = LinkKind::Tag);

// Appends a copy of `record`, a record of another table (its texts stored in this one),
// and returns its index.
std::int32_t CopyLinkRecord(LinkTable& table, const LinkRecord& record);

// Makes room in the index of file `fileIndex` for `count` more records, when the file
// has none yet: a caller that appends a file's records at once (the scan's merge) so
// spares the index the slack of growing one record at a time.
void ReserveRecordsOfFile(LinkTable& table, std::int32_t fileIndex, std::int32_t count);

// Appends a saved-from entry.
void AddSavedFromEntry(LinkTable& table, std::string_view url, std::int32_t fileIndex);

// Index of the first saved-from entry, in entry order, whose url equals `address` with
// ASCII letters compared without regard to case; -1 when there is none.
std::int32_t FindSavedFrom(const LinkTable& table, std::string_view address);

// Notes the size and SHA-256 of the bytes of file `fileIndex` as the scan read them, so
// that processing rewrites only those bytes (a negative index changes nothing).
void RecordScannedFile(LinkTable& table, std::int32_t fileIndex,
                       const shared::hash::FileFingerprint& fingerprint);

// Replaces the proposal of record `index`; an index outside the table changes nothing
// and gives false.
bool SetNewText(LinkTable& table, std::int32_t index, std::string_view text);

using LinkRecords = BlockVector<LinkRecord>;

class LinkTable {
 public:
  // Whether equal texts are stored once: the run's table shares them; the short-lived
  // table of one file that a scan's worker fills, copied into the run's at once, only
  // appends.
  enum class TextSharing { Shared, Plain };

  LinkTable() : LinkTable(TextSharing::Shared) {}
  explicit LinkTable(TextSharing sharing)
      : texts_(sharing == TextSharing::Shared ? TextArena::Sharing::EqualTextsOnce
                                              : TextArena::Sharing::Plain) {}
  // A copy stores the texts anew in an arena of its own.
  LinkTable(const LinkTable& other);
  LinkTable& operator=(const LinkTable& other);
  LinkTable(LinkTable&&) = default;
  LinkTable& operator=(LinkTable&&) = default;

  std::int32_t recordCount() const { return static_cast<std::int32_t>(records_.size()); }
  const LinkRecord& record(std::int32_t index) const {
    return records_[static_cast<std::size_t>(index)];
  }
  const LinkRecords& records() const { return records_; }

  std::int32_t savedFromCount() const { return savedFrom_.count(); }
  const SavedFromEntry& savedFrom(std::int32_t index) const { return savedFrom_.entry(index); }
  const std::vector<SavedFromEntry>& savedFromEntries() const { return savedFrom_.entries(); }
  const SavedFromIndex& savedFromIndex() const { return savedFrom_; }

  // The indices of the records of one file, in table order (empty for a file without
  // records), so that readers need not walk the whole table for each file.
  const std::vector<std::int32_t>& RecordsOfFile(std::int32_t fileIndex) const;

  // The fingerprint recorded for a file; not Known() for one that was not read.
  const shared::hash::FileFingerprint& ScannedFingerprint(std::int32_t fileIndex) const;

 private:
  friend void ClearLinkTable(LinkTable&);
  friend std::int32_t AddLinkRecord(LinkTable&, std::string_view, std::string_view, std::int32_t,
                                    std::int32_t, std::uint32_t, std::int32_t, std::int32_t,
                                    LinkKind);
  friend std::int32_t CopyLinkRecord(LinkTable&, const LinkRecord&);
  friend void ReserveRecordsOfFile(LinkTable&, std::int32_t, std::int32_t);
  friend void AddSavedFromEntry(LinkTable&, std::string_view, std::int32_t);
  friend std::int32_t FindSavedFrom(const LinkTable&, std::string_view);
  friend bool SetNewText(LinkTable&, std::int32_t, std::string_view);
  friend void RecordScannedFile(LinkTable&, std::int32_t, const shared::hash::FileFingerprint&);

  std::int32_t Append(const LinkRecord& record, std::string_view newText,
                      std::string_view foundText);
  std::vector<std::int32_t>& ListOfFile(std::int32_t fileIndex);
  void ReplaceNewText(LinkRecord& record, std::string_view text);

  LinkRecords records_;
  TextArena texts_;
  SavedFromIndex savedFrom_;
  // fileIndex - firstFile_ -> record indices in table order. The list starts at the
  // lowest file with records, so that a table of one file's records (as each worker of a
  // scan makes) holds one list, not one for every file before it.
  std::int32_t firstFile_ = 0;
  std::vector<std::vector<std::int32_t>> recordsByFile_;
  // fileIndex -> what the scan read of it.
  std::vector<shared::hash::FileFingerprint> scannedFiles_;
};

}  // namespace hrefwise::scan
