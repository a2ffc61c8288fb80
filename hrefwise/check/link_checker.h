// The link check over a scan: every URL value the scanners take is resolved as a web
// server would (see link_resolution.h) and judged; the anchors of every scanned page are
// collected while the scan holds it; after the scan the fragments are checked against
// them, the orphans found and the findings put in order.
//
// Feed it from the scan observer: UrlTaken for every value, DocumentScanned for every
// document, then Finish once the scan is over. A value that two tag searches reach (the
// prefix rule) is judged once.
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
  LinkChecker(const setup::FileList& files, const scan::ScanOptions& options,
              const scan::LinkTable& table, CheckSettings settings,
              shared::text::PathStyle style = shared::text::NativePathStyle());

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
  struct AnchorCheck {
    std::int32_t fileIndex;
    std::int32_t target;
    std::uint32_t position;
    LineColumn at;
    std::string url;
    std::string fragment;  // decoded
  };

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
  LinkResolver resolver_;

  std::vector<Finding> findings_;
  std::vector<ExternalLink> external_;
  std::vector<AnchorCheck> anchorChecks_;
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
