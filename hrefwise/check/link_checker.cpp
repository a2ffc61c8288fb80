#include "hrefwise/check/link_checker.h"

#include <algorithm>
#include <iterator>

#include "hrefwise/scan/file_kind.h"
#include "shared/text/split_path.h"

namespace hrefwise::check {
namespace {

std::vector<bool> PagesOf(const setup::FileList& files, shared::text::PathStyle style) {
  std::vector<bool> pages(files.Count(), false);
  for (std::size_t i = 0; i < files.Count(); ++i) {
    pages[i] = scan::IsPageExtension(shared::text::SplitPath(files.Entry(i), style).ext);
  }
  return pages;
}

KeptFinding AnchorFound(const WaitingAnchor& check) {
  return KeptFinding{FindingKind::Anchor,
                     false,
                     true,
                     check.placed,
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

void LinkChecker::StudyIn(scan::ScanContext& context) {
  context.study = this;
  onWorkers_ = true;
}

std::unique_ptr<PageJudge> LinkChecker::TakeJudge() {
  {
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
    slot->judge->End(document, records);
    ReturnJudge(std::move(slot->judge));
  }
}

void LinkChecker::DocumentRead(std::int32_t fileIndex,
                               const shared::text::DocumentBuffer& document) {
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

std::uint32_t LinkChecker::Keep(std::string_view text) {
  const auto start = static_cast<std::uint32_t>(texts_->size());
  texts_->append(text);
  return start;
}

void LinkChecker::TakeVerdict(std::int32_t fileIndex, FileVerdict& verdict) {
  if (verdict.isPage) {
    anchors_.AddDigests(fileIndex, verdict.pageAnchors);
  }
  // The fragments to a page taken up already (this one included) are judged at once,
  // and only what stays needs its texts kept.
  std::size_t stays = 0;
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
    const auto base = static_cast<std::uint32_t>(texts_->size());
    texts_->append(verdict.texts);
    const std::size_t first = found_.size();
    found_.insert(found_.end(), verdict.found.begin(), verdict.found.end());
    for (auto it = found_.begin() + static_cast<std::ptrdiff_t>(first); it != found_.end(); ++it) {
      it->urlStart += base;
      it->targetStart += base;
      it->suggestionStart += base;
    }
    const auto anchorsFrom = static_cast<std::ptrdiff_t>(found_.size());
    for (WaitingAnchor& check : verdict.anchors) {
      check.urlStart += base;
      check.fragmentStart += base;
      if (anchors_.PageRead(check.target)) {
        found_.push_back(AnchorFound(check));
      } else {
        waiting_.push_back(check);
      }
    }
    // The file's findings came in order (End sorts them); its anchors go among them, so
    // that the findings taken up stay in order.
    const auto anchors = found_.begin() + anchorsFrom;
    std::sort(anchors, found_.end(), InOrder);
    std::inplace_merge(found_.begin() + static_cast<std::ptrdiff_t>(first), anchors, found_.end(),
                       InOrder);
  }
  std::move(verdict.external.begin(), verdict.external.end(), std::back_inserter(external_));
  for (const std::int32_t target : verdict.linkedTo) {
    linkedTo_[static_cast<std::size_t>(target)] = true;
  }
  linksChecked_ += verdict.linksChecked;
}

void LinkChecker::PlaceUnplaced() {
  std::vector<std::size_t> unplaced;
  for (std::size_t i = 0; i < found_.size(); ++i) {
    if (found_[i].hasUrl && !found_[i].placed) {
      unplaced.push_back(i);
    }
  }
  std::stable_sort(unplaced.begin(), unplaced.end(), [&](std::size_t a, std::size_t b) {
    return found_[a].fileIndex < found_[b].fileIndex;
  });
  for (std::size_t first = 0; first < unplaced.size();) {
    const std::int32_t file = found_[unplaced[first]].fileIndex;
    std::size_t end = first;
    std::vector<std::uint32_t> positions;
    while (end < unplaced.size() && found_[unplaced[end]].fileIndex == file) {
      positions.push_back(found_[unplaced[end++]].position);
    }
    // A page that cannot be read again keeps its findings without a place.
    if (const auto document =
            shared::text::LoadDocument(fileSystem_, files_.Entry(static_cast<std::size_t>(file)))) {
      const std::vector<LineColumn> places = LineColumnsAt(*document, positions);
      for (std::size_t i = first; i < end; ++i) {
        found_[unplaced[i]].placed = true;
        found_[unplaced[i]].at = places[i - first];
      }
    }
    first = end;
  }
}

void LinkChecker::AddOrphans() {
  std::vector<bool> start(files_.Count(), false);
  for (const std::string& page : settings_.startPages) {
    const int index = files_.FindInFileList(page, files_.Count());
    if (index >= 0) {
      start[static_cast<std::size_t>(index)] = true;
    }
  }
  for (std::size_t i = 0; i < files_.Count(); ++i) {
    if (linkedTo_[i] || start[i]) {
      continue;
    }
    const auto file = static_cast<std::int32_t>(i);
    found_.push_back(KeptFinding{
        FindingKind::Orphan, false, false, false, file, 0, {}, 0, 0, file, 0, 0, -1, 0, 0});
  }
}

CheckReport LinkChecker::Finish() {
  const std::size_t ordered = found_.size();
  for (const WaitingAnchor& check : waiting_) {
    if (!anchors_.PageRead(check.target) ||
        anchors_.Has(check.target, Text(check.fragmentStart, check.fragmentLength))) {
      continue;  // a page that could not be read has no anchors to judge by
    }
    found_.push_back(AnchorFound(check));
  }
  waiting_.clear();
  PlaceUnplaced();
  if (settings_.orphans) {
    AddOrphans();
  }
  // The findings taken up are in order already; those found since go among them.
  const auto since = found_.begin() + static_cast<std::ptrdiff_t>(ordered);
  std::sort(since, found_.end(), InOrder);
  std::inplace_merge(found_.begin(), since, found_.end(), InOrder);
  CheckReport report;
  std::int32_t lastFile = -1;
  for (KeptFinding& f : found_) {
    // The listed targets' paths, so that the report stands alone.
    if (f.targetFile >= 0) {
      const std::string& path = files_.Entry(static_cast<std::size_t>(f.targetFile));
      f.targetStart = Keep(path);
      f.targetLength = static_cast<std::uint32_t>(path.size());
    }
    if (f.kind == FindingKind::Orphan) {
      // Shown below its tree, in the place of a URL.
      std::uint32_t skip = 0;
      const std::string* tree =
          TreeOf(settings_.site.trees, Text(f.targetStart, f.targetLength), ground_.style);
      if (tree != nullptr && f.targetLength > tree->size()) {
        skip = static_cast<std::uint32_t>(tree->size() +
                                          (shared::text::IsSeparator(tree->back()) ? 0 : 1));
      }
      f.urlStart = f.targetStart + skip;
      f.urlLength = f.targetLength - skip;
    }
    ++report.counts[static_cast<std::size_t>(f.kind)];
    if (f.fileIndex != lastFile) {
      ++report.filesWithFindings;
      lastFile = f.fileIndex;
    }
  }
  report.findings = FindingList(std::move(found_), texts_);
  report.external = std::move(external_);
  std::stable_sort(report.external.begin(), report.external.end(),
                   [](const ExternalLink& a, const ExternalLink& b) {
                     return a.fileIndex != b.fileIndex ? a.fileIndex < b.fileIndex
                                                       : a.position < b.position;
                   });
  report.linksChecked = linksChecked_;
  report.indexNames = settings_.site.indexNames;
  report.texts = texts_;
  return report;
}

}  // namespace hrefwise::check
