// The link check over a scan: every URL value the scanners take is resolved as a web
// server would (see link_resolution.h) and judged; the anchors of every scanned page are
// collected while the scan holds it; after the scan the fragments are checked against
// them, the orphans found and the findings put in order.
//
// Feed it from the scan observer (CheckingObserver): DocumentRead, UrlTaken for every
// value and DocumentScanned for every document, then Finish once the scan is over; as
// the scan's study (StudyIn) it judges each file on the worker that scans it, and the
// observer's calls take up the verdicts in file order. A value that two tag searches
// reach (the prefix rule) is judged once.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "hrefwise/check/anchor_collector.h"
#include "hrefwise/check/findings.h"
#include "hrefwise/check/link_resolution.h"
#include "hrefwise/check/page_judge.h"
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
  ~LinkChecker() override;

  // Makes the checker the study of `context`: the links are then judged on the scan's
  // workers, and the scan need neither hand the values taken to the observer nor keep
  // the files' records in its table.
  void StudyIn(scan::ScanContext& context);
  bool StudiesOnWorkers() const { return onWorkers_; }

  // The study, on the scan's workers (one file on one worker at a time).
  void Study(std::int32_t fileIndex, const scan::DocumentIndex& index) override;
  void StudyUrl(const shared::text::DocumentBuffer& document, const scan::TakenUrl& url) override;
  void Studied(std::int32_t fileIndex, const shared::text::DocumentBuffer& document,
               const scan::LinkTable& records) override;

  // The observer's calls, in file order on the scan's thread: they judge the files that
  // no study judged, and take up every file's verdict.
  void DocumentRead(std::int32_t fileIndex, const shared::text::DocumentBuffer& document);
  void UrlTaken(const shared::text::DocumentBuffer& document, const scan::TakenUrl& url);
  void DocumentScanned(std::int32_t fileIndex, const shared::text::DocumentBuffer& document);
  CheckReport Finish();

 private:
  // A file between Study (or DocumentRead) and DocumentScanned: written by the worker
  // that judges it, read on the scan's thread once the file is handed on.
  struct FileSlot {
    std::unique_ptr<PageJudge> judge;  // while it is judged on a worker
    FileVerdict verdict;
    bool judgedHere = false;  // by the scan's thread, from the observer's calls
  };

  std::unique_ptr<PageJudge> TakeJudge();
  void ReturnJudge(std::unique_ptr<PageJudge> judge);
  // Takes up the verdict of file `fileIndex`, in file order.
  void TakeVerdict(std::int32_t fileIndex, FileVerdict& verdict);
  // Puts each fragment that waited for a page taken up later and fails among its file's
  // findings.
  void AddWaitingAnchors();
  void AddOrphans();
  // Works out the places of the findings whose page had no place worked out during the
  // scan (only links to anchors elsewhere), from the page read again.
  void PlaceUnplaced();
  // Where the path of listed file `fileIndex` stands in paths_, kept there once.
  std::uint32_t PathStart(std::int32_t fileIndex);

  const setup::FileList& files_;
  const scan::LinkTable& table_;
  CheckSettings settings_;
  shared::fs::FileSystem& fileSystem_;
  std::vector<bool> isPage_;
  JudgeGround ground_;
  PageJudge judgeHere_;  // for the files no study judged
  bool onWorkers_ = false;

  std::mutex idleMutex_;
  std::vector<std::unique_ptr<PageJudge>> idleJudges_;  // one per worker, once made
  std::vector<std::unique_ptr<FileSlot>> slots_;        // by file index

  std::vector<FileFindings> found_;        // of the files taken up that have some, in order
  std::string paths_;                      // the paths of listed files that findings show
  std::vector<std::uint32_t> pathStarts_;  // by file index: where in paths_, or kNoPath
  std::vector<ExternalLink> external_;
  std::vector<WaitingAnchor> waiting_;  // in file order
  AnchorIndex anchors_;                 // of the pages taken up
  std::vector<bool> linkedTo_;
  std::int64_t linksChecked_ = 0;
};

}  // namespace hrefwise::check
