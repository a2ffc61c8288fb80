/*
 * Judges the links of a scan and gathers the findings into one report. A file is judged either on
 * a worker (Study, StudyUrl, Studied) or on the scan's thread (DocumentRead, UrlTaken,
 * DocumentScanned), and both ways leave a verdict in the file's slot. DocumentScanned takes the
 * verdicts up in file order, which later lets AddWaitingAnchors and AddOrphans walk the lists side
 * by side. A fragment whose page has not been taken up yet waits for Finish, which runs once,
 * after the last document, and moves the lists out.
 */
#include "hrefwise/check/link_checker.h"

#include <algorithm>
#include <iterator>

#include "hrefwise/scan/file_kind.h"
#include "shared/text/split_path.h"

namespace hrefwise::check {
namespace {

// Goes by the extension alone, split off in the given path style; the contents of a file play no
// part. The answer for file i stands at index i.
std::vector<bool> PagesOf(const setup::FileList& files, shared::text::PathStyle style) {
  std::vector<bool> pages(files.Count(), false);
  for (std::size_t i = 0; i < files.Count(); ++i) {
    pages[i] = scan::IsPageExtension(shared::text::SplitPath(files.Entry(i), style).ext);
  }
  return pages;
}

// The values are given by position, so their order must follow that of KeptFinding. `placed` and
// `at` are handed on as they stand: without a place, PlaceUnplaced looks for one later.
KeptFinding AnchorFound(const WaitingAnchor& check) {
  return KeptFinding{FindingKind::Anchor,
                     false,
                     true,
                     check.placed,
                     false,
                     check.fileIndex,
                     check.position,
                     check.at,
                     check.urlStart,
                     check.urlLength,
                     check.target,
                     0,
                     0,
                     -1,
                     0,
                     0};
}

}  // namespace

// Members are initialised in the order of their declaration, so settings_ and isPage_ must stay
// declared before ground_, and ground_ before judgeHere_. The parameter `settings` has been moved
// from by then, which is why ground_ is built from the member.
LinkChecker::LinkChecker(const setup::FileList& files, const scan::ScanOptions& options,
                         const scan::LinkTable& table, CheckSettings settings,
                         shared::fs::FileSystem& fileSystem, shared::text::PathStyle style)
    : files_(files),
      table_(table),
      settings_(std::move(settings)),
      fileSystem_(fileSystem),
      isPage_(PagesOf(files, style)),
      ground_{files,   options,           table.savedFromIndex(), settings_.site, settings_.ignore,
              isPage_, settings_.orphans, settings_.external,     style},
      judgeHere_(ground_),
      slots_(files.Count()),
      linkedTo_(files.Count(), false) {}

LinkChecker::~LinkChecker() = default;

// Call this before the scan starts. The context keeps a bare pointer to the checker, which must
// therefore outlive the scan.
void LinkChecker::StudyIn(scan::ScanContext& context) {
  context.study = this;
  // Every file is judged on its worker from its own records (Studied): the run's table
  // need not copy or keep them.
  context.keepRecords = false;
  onWorkers_ = true;
}

std::unique_ptr<PageJudge> LinkChecker::TakeJudge() {
  {
    // The lock covers the list of idle judges only; a new judge is made after it is released, so
    // workers do not wait for each other's construction.
    const std::lock_guard<std::mutex> lock(idleMutex_);
    if (!idleJudges_.empty()) {
      std::unique_ptr<PageJudge> judge = std::move(idleJudges_.back());
      idleJudges_.pop_back();
      return judge;
    }
  }
  return std::make_unique<PageJudge>(ground_);
}

void LinkChecker::ReturnJudge(std::unique_ptr<PageJudge> judge) {
  const std::lock_guard<std::mutex> lock(idleMutex_);
  idleJudges_.push_back(std::move(judge));
}

// Each file has its own element of slots_, whose size is fixed in the constructor, so no lock is
// taken. Begin is given the verdict inside the heap-allocated slot, which keeps its address when
// the pointer to it moves into slots_.
void LinkChecker::Study(std::int32_t fileIndex, const scan::DocumentIndex& index) {
  auto slot = std::make_unique<FileSlot>();
  slot->judge = TakeJudge();
  slot->judge->Begin(fileIndex, index.document(), &index, slot->verdict);
  slots_[static_cast<std::size_t>(fileIndex)] = std::move(slot);
}

void LinkChecker::StudyUrl(const shared::text::DocumentBuffer& document,
                           const scan::TakenUrl& url) {
  FileSlot* slot = slots_[static_cast<std::size_t>(url.fileIndex)].get();
  if (slot != nullptr && slot->judge) {
    slot->judge->Take(document, url);
  }
}

void LinkChecker::Studied(std::int32_t fileIndex, const shared::text::DocumentBuffer& document,
                          const scan::LinkTable& records) {
  FileSlot* slot = slots_[static_cast<std::size_t>(fileIndex)].get();
  if (slot != nullptr && slot->judge) {
    // End must come before the judge is returned, since another worker may take it at once. The
    // move leaves slot->judge null, so a later StudyUrl for this file does nothing.
    slot->judge->End(document, records);
    ReturnJudge(std::move(slot->judge));
  }
}

void LinkChecker::DocumentRead(std::int32_t fileIndex,
                               const shared::text::DocumentBuffer& document) {
  // A slot already here was made by Study, and its verdict is left alone. Otherwise the one
  // judgeHere_ serves, so a file must be finished by DocumentScanned before the next such file
  // begins.
  std::unique_ptr<FileSlot>& slot = slots_[static_cast<std::size_t>(fileIndex)];
  if (!slot) {
    slot = std::make_unique<FileSlot>();
    slot->judgedHere = true;
    judgeHere_.Begin(fileIndex, document, nullptr, slot->verdict);
  }
}

void LinkChecker::UrlTaken(const shared::text::DocumentBuffer& document,
                           const scan::TakenUrl& url) {
  const FileSlot* slot = slots_[static_cast<std::size_t>(url.fileIndex)].get();
  if (slot != nullptr && slot->judgedHere) {
    judgeHere_.Take(document, url);
  }
}

void LinkChecker::DocumentScanned(std::int32_t fileIndex,
                                  const shared::text::DocumentBuffer& document) {
  // Moving the slot out frees it when this call ends, so verdicts do not pile up over a long scan.
  // A second call for the same file finds nothing and returns.
  std::unique_ptr<FileSlot> slot = std::move(slots_[static_cast<std::size_t>(fileIndex)]);
  if (!slot) {
    return;
  }
  if (slot->judgedHere) {
    // The observer sees the run's table, where the file's records stand last.
    judgeHere_.End(document, table_);
  }
  TakeVerdict(fileIndex, slot->verdict);
}

void LinkChecker::TakeVerdict(std::int32_t fileIndex, FileVerdict& verdict) {
  if (verdict.isPage) {
    // This comes before the fragments are looked at, so that a page's links to its own anchors can
    // be settled right here.
    anchors_.AddDigests(fileIndex, verdict.pageAnchors);
  }
  // The fragments to a page taken up already (this one included) are judged at once,
  // and only what stays needs its texts kept.
  std::size_t stays = 0;
  // Compacts the list in place: `stays` never passes the element being read. Dropped are the
  // fragments whose page is taken up and has the anchor; failed ones and those still waiting
  // remain.
  for (const WaitingAnchor& check : verdict.anchors) {
    if (!anchors_.PageRead(check.target) ||
        !anchors_.Has(
            check.target,
            std::string_view(verdict.texts).substr(check.fragmentStart, check.fragmentLength))) {
      verdict.anchors[stays++] = check;
    }
  }
  verdict.anchors.resize(stays);
  if (!verdict.found.empty() || !verdict.anchors.empty()) {
    // The verdict's findings and texts become the report's as they stand.
    FileFindings& file = found_.emplace_back();
    file.fileIndex = fileIndex;
    file.found = std::move(verdict.found);
    file.texts = std::move(verdict.texts);
    // An index rather than an iterator, because the reserve and push_back calls below may move the
    // elements.
    const auto anchorsFrom = static_cast<std::ptrdiff_t>(file.found.size());
    file.found.reserve(file.found.size() + static_cast<std::size_t>(std::count_if(
                                               verdict.anchors.begin(), verdict.anchors.end(),
                                               [&](const WaitingAnchor& check) {
                                                 return anchors_.PageRead(check.target);
                                               })));
    for (const WaitingAnchor& check : verdict.anchors) {
      // A fragment that found its anchor was dropped above, so a page already taken up means here
      // that the anchor is missing.
      if (anchors_.PageRead(check.target)) {
        file.found.push_back(AnchorFound(check));
      } else {
        waiting_.push_back(check);
      }
    }
    // The file's findings came in order (End sorts them); its anchors go among them.
    const auto anchors = file.found.begin() + anchorsFrom;
    std::sort(anchors, file.found.end(), InOrder);
    std::inplace_merge(file.found.begin(), anchors, file.found.end(), InOrder);
  }
  std::move(verdict.external.begin(), verdict.external.end(), std::back_inserter(external_));
  // Written only here, on the scan's thread: neighbouring elements of a vector<bool> share memory,
  // so workers could not set them without a lock.
  for (const std::int32_t target : verdict.linkedTo) {
    linkedTo_[static_cast<std::size_t>(target)] = true;
  }
  linksChecked_ += verdict.linksChecked;
}

void LinkChecker::AddWaitingAnchors() {
  // Both in file order; the file of a fragment that waits has its findings and texts kept.
  auto file = found_.begin();
  std::vector<KeptFinding> failed;  // of one file
  for (auto check = waiting_.begin(); check != waiting_.end();) {
    // Needs no test for the end: TakeVerdict adds an entry to found_ for every file that leaves a
    // fragment in waiting_, even when it has no findings yet.
    while (file->fileIndex != check->fileIndex) {
      ++file;
    }
    failed.clear();
    for (; check != waiting_.end() && check->fileIndex == file->fileIndex; ++check) {
      const std::string_view fragment =
          std::string_view(file->texts).substr(check->fragmentStart, check->fragmentLength);
      // A page that could not be read has no anchors to judge by.
      if (anchors_.PageRead(check->target) && !anchors_.Has(check->target, fragment)) {
        failed.push_back(AnchorFound(*check));
      }
    }
    // The inner loop has already moved `check` on to the next file, so going on here does not
    // repeat this one.
    if (failed.empty()) {
      continue;
    }
    std::sort(failed.begin(), failed.end(), InOrder);
    std::vector<KeptFinding> merged;
    merged.reserve(file->found.size() + failed.size());
    std::merge(file->found.begin(), file->found.end(), failed.begin(), failed.end(),
               std::back_inserter(merged), InOrder);
    file->found = std::move(merged);
  }
  waiting_.clear();
}

void LinkChecker::PlaceUnplaced() {
  std::vector<std::uint32_t> positions;
  for (FileFindings& file : found_) {
    positions.clear();
    for (const KeptFinding& found : file.found) {
      if (found.hasUrl && !found.placed) {
        positions.push_back(found.position);
      }
    }
    if (positions.empty()) {
      continue;
    }
    // A page that cannot be read again keeps its findings without a place.
    const auto document = shared::text::LoadDocument(
        fileSystem_, files_.Entry(static_cast<std::size_t>(file.fileIndex)));
    if (!document) {
      continue;
    }
    // The places come back in the order of `positions`. The loop below must therefore pick
    // findings by the same test as the loop above, or places would go to the wrong findings.
    const std::vector<LineColumn> places = LineColumnsAt(*document, positions);
    std::size_t next = 0;
    for (KeptFinding& found : file.found) {
      if (found.hasUrl && !found.placed) {
        found.placed = true;
        found.at = places[next++];
      }
    }
  }
}

void LinkChecker::AddOrphans() {
  std::vector<bool> start(files_.Count(), false);
  for (const std::string& page : settings_.startPages) {
    // A start page that is not among the listed files gives a negative index and is passed over.
    const int index = files_.FindInFileList(page, files_.Count());
    if (index >= 0) {
      start[static_cast<std::size_t>(index)] = true;
    }
  }
  // An orphan comes before the links of its page; a file with nothing else gets its own
  // place among the files with findings.
  std::vector<FileFindings> merged;
  merged.reserve(found_.size());
  auto next = found_.begin();
  for (std::size_t i = 0; i < files_.Count(); ++i) {
    const auto fileIndex = static_cast<std::int32_t>(i);
    // `next` moves on only when its file is reached, so found_ must be in rising file order. An
    // entry out of order would stop the walk and lose all entries after it.
    const bool has = next != found_.end() && next->fileIndex == fileIndex;
    if (!linkedTo_[i] && !start[i]) {
      // A file with findings is changed in place and moved to `merged` below; one without is added
      // there directly. Either way `file` is used before `merged` grows again.
      FileFindings& file = has ? *next : merged.emplace_back();
      file.fileIndex = fileIndex;
      file.found.insert(file.found.begin(), KeptFinding{FindingKind::Orphan,
                                                        false,
                                                        false,
                                                        false,
                                                        false,
                                                        fileIndex,
                                                        0,
                                                        {},
                                                        0,
                                                        0,
                                                        fileIndex,
                                                        0,
                                                        0,
                                                        -1,
                                                        0,
                                                        0});
    }
    if (has) {
      merged.push_back(std::move(*next++));
    }
  }
  found_ = std::move(merged);
}

// Offsets are handed out instead of views because paths_ may move as it grows. With "/site/a.htm"
// kept first at 0, the next new path starts at 11; asking again for either gives the same offset.
std::uint32_t LinkChecker::PathStart(std::int32_t fileIndex) {
  constexpr std::uint32_t kNoPath = 0xFFFFFFFFu;
  if (pathStarts_.empty()) {
    pathStarts_.assign(files_.Count(), kNoPath);
  }
  std::uint32_t& start = pathStarts_[static_cast<std::size_t>(fileIndex)];
  if (start == kNoPath) {
    start = static_cast<std::uint32_t>(paths_.size());
    paths_ += files_.Entry(static_cast<std::size_t>(fileIndex));
  }
  return start;
}

CheckReport LinkChecker::Finish() {
  // The waiting anchors come first, since those that fail may still need a place from
  // PlaceUnplaced.
  AddWaitingAnchors();
  PlaceUnplaced();
  if (settings_.orphans) {
    AddOrphans();
  }
  CheckReport report;
  for (FileFindings& file : found_) {
    // Such an entry was kept only for the texts of fragments that waited and then turned out well.
    if (file.found.empty()) {
      continue;
    }
    ++report.filesWithFindings;
    for (KeptFinding& f : file.found) {
      // The listed targets' paths, each kept once, so that the report stands alone.
      if (f.targetFile >= 0) {
        f.targetStart = PathStart(f.targetFile);
        f.targetLength =
            static_cast<std::uint32_t>(files_.Entry(static_cast<std::size_t>(f.targetFile)).size());
      }
      if (f.kind == FindingKind::Orphan) {
        // Shown below its tree, in the place of a URL.
        std::uint32_t skip = 0;
        const std::string* tree =
            TreeOf(settings_.site.trees,
                   std::string_view(paths_).substr(f.targetStart, f.targetLength), ground_.style);
        // For the tree "/site" and the file "/site/old/c.htm" the skip is 5 + 1 = 6, leaving
        // "old/c.htm". A tree that ends in a separator, such as "/", has it counted already.
        if (tree != nullptr && f.targetLength > tree->size()) {
          skip = static_cast<std::uint32_t>(tree->size() +
                                            (shared::text::IsSeparator(tree->back()) ? 0 : 1));
        }
        f.urlStart = f.targetStart + skip;
        f.urlLength = f.targetLength - skip;
      }
      ++report.counts[static_cast<std::size_t>(f.kind)];
    }
  }
  // Only now may paths_ be moved away: PathStart and the view given to TreeOf use it throughout
  // the loop above.
  report.findings = FindingList(std::move(found_), std::move(paths_));
  report.external = std::move(external_);
  // Links with the same file and position keep the order in which they were taken up.
  std::stable_sort(report.external.begin(), report.external.end(),
                   [](const ExternalLink& a, const ExternalLink& b) {
                     return a.fileIndex != b.fileIndex ? a.fileIndex < b.fileIndex
                                                       : a.position < b.position;
                   });
  report.linksChecked = linksChecked_;
  report.indexNames = settings_.site.indexNames;
  return report;
}

}  // namespace hrefwise::check
