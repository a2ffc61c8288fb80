// The link check over a scan: every URL value the scanners take is resolved as a web
// server would (see link_resolution.h) and judged; the anchors of every scanned page are
// collected while the scan holds it; after the scan the fragments are checked against
// them, the orphans found and the findings put in order.
//
// Feed it from the scan observer (CheckingObserver): DocumentRead, UrlTaken for every
// value and DocumentScanned for every document, then Finish once the scan is over. A value that two
// tag searches reach (the prefix rule) is judged once.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "hrefwise/check/anchor_collector.h"
#include "hrefwise/check/findings.h"
#include "hrefwise/check/link_resolution.h"
#include "hrefwise/check/shell_pattern.h"
#include "hrefwise/scan/scan_options.h"
#include "shared/fs/file_system.h"

namespace hrefwise::check {

struct CheckSettings {
  Site site;
  IgnoreList ignore;                    // URLs as written (fragment included) passed over
  bool orphans = false;                 // report the files nothing links to
  std::vector<std::string> startPages;  // absolute paths; never orphans
  bool external = false;                // list the web links
};

class LinkChecker {
 public:
  // `fileSystem` reads a page again when a finding needs a place in it after the scan.
  LinkChecker(const setup::FileList& files, const scan::ScanOptions& options,
              const scan::LinkTable& table, CheckSettings settings,
              shared::fs::FileSystem& fileSystem,
              shared::text::PathStyle style = shared::text::NativePathStyle());

  void DocumentRead(std::int32_t fileIndex, const shared::text::DocumentBuffer& document);
  void UrlTaken(const shared::text::DocumentBuffer& document, const scan::TakenUrl& url);
  void DocumentScanned(std::int32_t fileIndex, const shared::text::DocumentBuffer& document);
  CheckReport Finish();

 private:
  // Something of the current file that waits for its line and column.
  struct Pending {
    enum class What { Finding, Anchor, External } what;
    std::size_t index;
    std::uint32_t position;
  };
  // A fragment that waits for its target's anchors. Its texts stand in `checkText_`, so
  // that the thousands of links to anchors cost no texts of their own.
  struct AnchorCheck {
    std::int32_t fileIndex;
    std::int32_t target;  // -1 once judged sound
    std::uint32_t position;
    std::optional<LineColumn> at;  // worked out with the page's other places, or later
    std::uint32_t urlStart, urlLength;
    std::uint32_t fragmentStart, fragmentLength;  // decoded
  };
  std::string_view UrlOf(const AnchorCheck& check) const {
    return std::string_view(checkText_).substr(check.urlStart, check.urlLength);
  }
  std::string_view FragmentOf(const AnchorCheck& check) const {
    return std::string_view(checkText_).substr(check.fragmentStart, check.fragmentLength);
  }
  // Works out the places of the anchor findings whose page had no other finding, from
  // the page read again.
  void PlaceAnchorFindings();

  void Judge(const scan::TakenUrl& url, std::string_view value, std::uint32_t position);
  void AddFinding(FindingKind kind, std::int32_t fileIndex, std::uint32_t position,
                  std::string_view url, std::string target, bool folderLink);
  // Notes the record whose proposal the open broken finding suggests, now that the
  // value's records are made.
  void CloseSuggestion();
  // Gives the broken findings their suggestions, once the scan has settled every
  // proposal (a page's proposals may change when its scan ends).
  void AddSuggestions();
  void AddOrphans();

  const setup::FileList& files_;
  const scan::LinkTable& table_;
  CheckSettings settings_;
  shared::fs::FileSystem& fileSystem_;
  LinkResolver resolver_;

  std::vector<Finding> findings_;
  std::vector<ExternalLink> external_;
  std::vector<AnchorCheck> anchorChecks_;
  std::string checkText_;
  AnchorIndex anchors_;  // of the pages scanned
  std::vector<bool> linkedTo_;
  std::vector<bool> isPage_;  // listed HTML pages, whose fragments are checked
  std::int64_t linksChecked_ = 0;

  std::int32_t currentFile_ = -1;
  std::vector<std::uint64_t> seen_;  // the value positions of the current file, one bit each
  std::string fragment_;             // room for decoding fragments
  std::vector<Pending> pending_;
  std::int64_t openFinding_ = -1;  // a broken finding waiting for its records
  std::int32_t openFirstRecord_ = 0;
  std::vector<std::pair<std::size_t, std::int32_t>> suggestionRecords_;  // finding, record
};

}  // namespace hrefwise::check
