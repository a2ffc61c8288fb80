// The judging of one file's links, apart from every other file, so that the scan's
// workers judge several files at once: each value taken is resolved and judged, the
// findings and web links are placed while the file is at hand, and what it found is
// kept in a FileVerdict for the checker to take up in file order. A fragment to another
// page waits there for that page's anchors.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hrefwise/check/findings.h"
#include "hrefwise/check/link_resolution.h"
#include "hrefwise/check/shell_pattern.h"
#include "hrefwise/scan/scan_options.h"
#include "shared/text/charset_declaration.h"

namespace hrefwise::check {

// A fragment that waits for its target's anchors; placed only if it fails, from the page
// read again, unless the walk for the page's findings passed it.
struct WaitingAnchor {
  std::int32_t fileIndex;
  std::int32_t target;
  std::uint32_t position;
  std::uint32_t urlStart, urlLength;
  std::uint32_t fragmentStart, fragmentLength;  // decoded
  bool placed;
  LineColumn at;
};

// What one file's links were found to be; its text offsets count in `texts`.
struct FileVerdict {
  std::string texts;
  std::vector<KeptFinding> found;
  std::vector<WaitingAnchor> anchors;  // fragments to pages, its own included, that failed
                                       // or wait for the page's anchors
  std::vector<ExternalLink> external;
  std::vector<std::int32_t> linkedTo;  // listed targets other than itself, with orphans on
  bool isPage = false;
  std::vector<std::uint64_t> pageAnchors;  // the digests of its own anchors
  std::int64_t linksChecked = 0;
};

// What every judge reads and none changes.
struct JudgeGround {
  const setup::FileList& files;
  const scan::ScanOptions& options;
  const scan::SavedFromIndex& savedFrom;
  const Site& site;
  const IgnoreList& ignore;
  const std::vector<bool>& isPage;  // listed HTML pages, whose fragments are checked
  bool orphans;
  bool external;
  shared::text::PathStyle style;
};

// Judges one file at a time (Begin, Take for each value, End); a thread keeps its own,
// for the answers its resolver keeps from file to file.
class PageJudge {
 public:
  explicit PageJudge(const JudgeGround& ground);

  // `index`, when given, is the scan's index of the document, whose table of its "<"
  // the page's anchors are read by.
  void Begin(std::int32_t fileIndex, const shared::text::DocumentBuffer& document,
             const scan::DocumentIndex* index, FileVerdict& out);
  // A value taken, its first record counted in the records that End is given.
  void Take(const shared::text::DocumentBuffer& document, const scan::TakenUrl& url);
  // The file's scanners have ended and `records` hold its settled proposals.
  void End(const shared::text::DocumentBuffer& document, const scan::LinkTable& records);

 private:
  struct Pending {
    enum class What { Found, Anchor, External } what;
    std::size_t index;
    std::uint32_t position;
  };

  std::uint32_t Keep(std::string_view text);
  std::string_view Kept(std::int64_t start, std::size_t length) const {
    return std::string_view(out_->texts).substr(static_cast<std::size_t>(start), length);
  }
  void Judge(const scan::TakenUrl& url, std::string_view value, std::uint32_t position);
  void AddFound(FindingKind kind, std::uint32_t position, std::string_view url,
                std::int32_t targetFile, std::string_view targetText, bool folderLink);
  bool HasOwnAnchor(std::string_view name) const;
  // Notes the record whose proposal the open broken finding suggests: the last of its
  // value's, which end at `recordEnd`.
  void CloseSuggestion(std::int32_t recordEnd);
  void Place(const shared::text::DocumentBuffer& document);

  const JudgeGround& ground_;
  LinkResolver resolver_;
  FileVerdict* out_ = nullptr;
  std::int32_t file_ = -1;
  std::vector<std::uint64_t> ownAnchors_;  // sorted
  std::vector<std::uint64_t> seen_;        // the value positions of the file, one bit each
  std::string fragment_;                   // room for decoding fragments
  std::string converted_;                  // room for a UTF-16 page's value
  // The character set an 8-bit page declares, told at its first value with bytes outside
  // ASCII (the only ones it changes): most pages have none.
  bool charsetTold_ = false;
  shared::text::DeclaredCharset charset_ = shared::text::DeclaredCharset::None;
  std::vector<Pending> pending_;
  std::int64_t headStart_ = -1;  // in the verdict's texts: the folder's head of broken links
  std::int64_t openFound_ = -1;  // a broken link waiting for its records
  std::int32_t openFirstRecord_ = 0;
};

}  // namespace hrefwise::check
