// What a check reports: findings (a link that is broken, differs in letter case, names
// a missing anchor, or leaves the site; a file nothing links to), the web links it saw,
// and the sums of its summary line.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hrefwise/check/text_positions.h"

namespace hrefwise::check {

// In the order in which one link that is several of them reports the first.
enum class FindingKind { Outside, Broken, Case, Anchor, Orphan };
inline constexpr std::size_t kFindingKinds = 5;

// "broken", "case", "anchor", "outside", "orphan".
std::string_view FindingKindName(FindingKind kind);

// The texts of a finding are views into the texts of its report's FindingList.
struct Finding {
  FindingKind kind = FindingKind::Broken;
  std::int32_t fileIndex = 0;
  // The URL's first character; absent for an orphan (and for a link whose page could not
  // be read again to place it).
  std::optional<LineColumn> at;
  std::uint32_t position = 0;           // its byte offset, for ordering
  std::optional<std::string_view> url;  // as written; absent for an orphan
  // The path it leads to (an orphan: its own) is `targetHead` followed by `target`: the
  // head is the folder of a broken link that leads to the folder and the URL as written,
  // which its URL's text then ends (and is empty else).
  std::string_view targetHead;
  std::string_view target;
  std::optional<std::string_view> suggestion;
  bool folderLink = false;     // a broken or case link to a folder
  std::string_view shownPath;  // an orphan: its path below its tree
};

// A finding as a check keeps it, its texts in a text buffer (its file's, or the report's
// paths, as FindingList says): a tree with many broken links has hundreds of thousands
// of them.
struct KeptFinding {
  FindingKind kind;
  bool folderLink;
  bool hasUrl;
  bool placed;
  bool targetEndsInUrl;  // the target text below is only its folder's head: the URL follows
  std::int32_t fileIndex;
  std::uint32_t position;
  LineColumn at;  // when placed
  // The URL as written; an orphan's: its path below its tree.
  std::uint32_t urlStart, urlLength;
  std::int32_t targetFile;  // the listed target, or -1: the text below
  std::uint32_t targetStart, targetLength;
  std::int32_t suggestionRecord;  // while the file is judged: the record whose proposal is
                                  // suggested, or -1; then whether the text below is one
  std::uint32_t suggestionStart, suggestionLength;
};

// The order of findings: by file list order, an orphan before the links of its page,
// then by position; one key each (a page has one finding per position).
inline std::uint64_t OrderKey(const KeptFinding& f) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(f.fileIndex)) << 33) |
         (static_cast<std::uint64_t>(f.hasUrl) << 32) | f.position;
}
inline bool InOrder(const KeptFinding& a, const KeptFinding& b) {
  return OrderKey(a) < OrderKey(b);
}

// The findings of one file in order, and the texts their views look into.
struct FileFindings {
  std::int32_t fileIndex = 0;
  std::vector<KeptFinding> found;
  std::string texts;
};

// The findings of a report in order, each made into a Finding when it is looked at. They
// are kept as their files' verdicts gave them, never copied into one list: a finding's
// URL and suggestion look into its file's texts, the paths of listed files (the targets
// of case and anchor findings, the orphans) into the texts of the report's paths.
class FindingList {
 public:
  class Iterator {
   public:
    using value_type = Finding;
    using difference_type = std::ptrdiff_t;
    Iterator(const FindingList* list, std::size_t file) : list_(list), file_(file) {}
    Finding operator*() const { return list_->At(list_->files_[file_], index_); }
    Iterator& operator++() {
      if (++index_ == list_->files_[file_].found.size()) {
        ++file_;
        index_ = 0;
      }
      return *this;
    }
    bool operator==(const Iterator& other) const {
      return file_ == other.file_ && index_ == other.index_;
    }

   private:
    const FindingList* list_;
    std::size_t file_;
    std::size_t index_ = 0;
  };

  FindingList() = default;
  // `files` in file list order, each in order; `paths` the texts of the listed paths.
  FindingList(std::vector<FileFindings> files, std::string paths);

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, files_.size()}; }

 private:
  Finding At(const FileFindings& file, std::size_t index) const;

  std::vector<FileFindings> files_;  // none without findings
  std::string paths_;
  std::size_t size_ = 0;
};

// A web link, listed with the findings on request; never fetched.
struct ExternalLink {
  std::int32_t fileIndex = 0;
  LineColumn at;
  std::uint32_t position = 0;
  std::string url;
};

struct CheckReport {
  FindingList findings;  // by file list order, then position (an orphan first)
  std::vector<ExternalLink> external;
  std::int64_t linksChecked = 0;  // distinct local and web values looked at
  std::array<std::int64_t, kFindingKinds> counts{};
  std::int64_t filesWithFindings = 0;
  std::vector<std::string> indexNames;  // for the messages of folder links

  std::int64_t Count(FindingKind kind) const { return counts[static_cast<std::size_t>(kind)]; }
};

// The message of a finding, for example `broken link "img/a.gif" (no such file; did you
// mean "../img/a.gif"?)`; `indexNames` are the index files a folder link looked for.
// Made when it is shown, so that thousands of findings cost no texts of their own.
void AppendFindingMessage(std::string& out, const Finding& finding,
                          const std::vector<std::string>& indexNames);
std::string FindingMessage(const Finding& finding, const std::vector<std::string>& indexNames);

// "N broken, N case, N anchor, N outside[, N orphan] in N file(s); N links checked".
std::string SummaryLine(const CheckReport& report, bool withOrphans);

}  // namespace hrefwise::check
