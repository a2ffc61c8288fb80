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
#include <memory>
#include <optional>
#include <string>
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

class LinkChecker : public scan::DocumentStudy {
 public:
  // `fileSystem` reads a page again when a finding needs a place in it after the scan.
  LinkChecker(const setup::FileList& files, const scan::ScanOptions& options,
              const scan::LinkTable& table, CheckSettings settings,
              shared::fs::FileSystem& fileSystem,
              shared::text::PathStyle style = shared::text::NativePathStyle());

  // Reads a page's anchors on the scan's worker (give the checker to the scan as its
  // study); DocumentRead takes them up, or reads them itself when no study ran.
  void Study(std::int32_t fileIndex, const shared::text::DocumentBuffer& document) override;
  void DocumentRead(std::int32_t fileIndex, const shared::text::DocumentBuffer& document);
  void UrlTaken(const shared::text::DocumentBuffer& document, const scan::TakenUrl& url);
  void DocumentScanned(std::int32_t fileIndex, const shared::text::DocumentBuffer& document);
  CheckReport Finish();

 private:
  // What a link or file was found to be, with its texts in `texts_`: a tree with many
  // broken links has hundreds of thousands of them.
  struct Found {
    FindingKind kind;
    bool folderLink;
    bool hasUrl;
    std::int32_t fileIndex;
    std::uint32_t position;
    std::optional<LineColumn> at;
    std::uint32_t urlStart, urlLength;
    std::int32_t targetFile;  // the listed target, or -1: the text below
    std::uint32_t targetStart, targetLength;
    std::int32_t suggestionRecord;  // the record whose proposal is suggested, or -1
    std::uint32_t suggestionStart, suggestionLength;
  };
  // A fragment that waits for its target's anchors; placed only if it fails, from the
  // page read again.
  struct AnchorCheck {
    std::int32_t fileIndex;
    std::int32_t target;
    std::uint32_t position;
    std::uint32_t urlStart, urlLength;
    std::uint32_t fragmentStart, fragmentLength;  // decoded
    std::optional<LineColumn> at;                 // when the page's walk for its findings passed it
  };
  // Something of the current file that waits for its line and column.
  struct Pending {
    enum class What { Found, Anchor, External } what;
    std::size_t index;
    std::uint32_t position;
  };

  // Appends `text` to `texts_` and gives where it starts.
  std::uint32_t Keep(std::string_view text);
  std::string_view Text(std::uint32_t start, std::uint32_t length) const {
    return std::string_view(*texts_).substr(start, length);
  }
  void Judge(const scan::TakenUrl& url, std::string_view value, std::uint32_t position);
  void AddFound(FindingKind kind, std::int32_t fileIndex, std::uint32_t position,
                std::string_view url, std::int32_t targetFile, std::string_view targetText,
                bool folderLink);
  // Notes the record whose proposal the open broken finding suggests, now that the
  // value's records are made.
  void CloseSuggestion();
  void AddOrphans();
  // Works out the places of the findings whose page had no place worked out during the
  // scan (only links to anchors elsewhere), from the page read again.
  void PlaceUnplaced();
  // Copies the texts that a finding shows from the file list and the table into `texts_`,
  // so that the report stands alone.
  void KeepTexts(Found& found);
  Finding MakeFinding(const Found& found) const;

  const setup::FileList& files_;
  const scan::LinkTable& table_;
  CheckSettings settings_;
  shared::fs::FileSystem& fileSystem_;
  LinkResolver resolver_;

  std::shared_ptr<std::string> texts_ = std::make_shared<std::string>();
  std::vector<Found> found_;
  std::vector<ExternalLink> external_;
  std::vector<AnchorCheck> anchorChecks_;
  AnchorIndex anchors_;  // of the pages scanned
  std::vector<bool> linkedTo_;
  std::vector<bool> isPage_;  // listed HTML pages, whose fragments are checked
  // The anchors that Study read, per file, until DocumentRead takes them up: each slot is
  // written by one worker and read on the scan's thread after the file is handed on.
  std::vector<std::optional<std::vector<std::uint64_t>>> studied_;
  std::int64_t linksChecked_ = 0;

  std::int32_t currentFile_ = -1;
  std::vector<std::uint64_t> seen_;  // the value positions of the current file, one bit each
  std::string fragment_;             // room for decoding fragments
  std::vector<Pending> pending_;
  std::int64_t openFound_ = -1;  // a broken link waiting for its records
  std::int32_t openFirstRecord_ = 0;
};

}  // namespace hrefwise::check
