#include "hrefwise/check/link_checker.h"

#include <algorithm>

#include "hrefwise/check/html_text.h"
#include "hrefwise/scan/saved_from.h"
#include "shared/text/split_path.h"

namespace hrefwise::check {
namespace {

bool IsBlank(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f';
}

// A proposal as the user would write it: without the quotes the rewriter adds.
std::optional<std::string_view> SuggestionOf(const scan::LinkRecord& record) {
  std::string_view text = record.newText;
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    text = text.substr(1, text.size() - 2);
  }
  if (text.empty() || text == record.foundText) {
    return std::nullopt;
  }
  return text;
}

}  // namespace

LinkChecker::LinkChecker(const setup::FileList& files, const scan::ScanOptions& options,
                         const scan::LinkTable& table, CheckSettings settings,
                         shared::fs::FileSystem& fileSystem, shared::text::PathStyle style)
    : files_(files),
      table_(table),
      settings_(std::move(settings)),
      fileSystem_(fileSystem),
      resolver_(files, options, table, settings_.site, style),
      linkedTo_(files.Count(), false),
      isPage_(files.Count(), false),
      studied_(files.Count()) {
  for (std::size_t i = 0; i < files.Count(); ++i) {
    isPage_[i] = scan::IsPageExtension(shared::text::SplitPath(files.Entry(i), style).ext);
  }
}

void LinkChecker::UrlTaken(const shared::text::DocumentBuffer& document,
                           const scan::TakenUrl& url) {
  CloseSuggestion();
  if (url.fileIndex != currentFile_) {
    currentFile_ = url.fileIndex;
    seen_.assign(document.bytes.size() / 64 + 1, 0);
  }
  const std::size_t word = url.valuePos / 64;
  const std::uint64_t bit = std::uint64_t{1} << (url.valuePos % 64);
  if (word >= seen_.size() || (seen_[word] & bit) != 0) {
    return;
  }
  seen_[word] |= bit;
  std::string converted;
  std::string_view value = url.value;
  if (document.isWide) {
    shared::text::SeenTextAsUtf8(
        document, url.valuePos + static_cast<std::int64_t>(url.quoteWidth) * document.Width(),
        value, converted);
    value = converted;
  }
  std::size_t lead = 0;
  while (lead < value.size() && IsBlank(value[lead])) {
    ++lead;
  }
  value.remove_prefix(lead);
  while (!value.empty() && IsBlank(value.back())) {
    value.remove_suffix(1);
  }
  if (value.empty() || settings_.ignore.Matches(value)) {
    return;
  }
  const auto position = static_cast<std::uint32_t>(
      url.valuePos + (static_cast<std::uint32_t>(url.quoteWidth) + lead) * document.Width());
  openFirstRecord_ = url.firstRecord;
  Judge(url, value, position);
}

std::uint32_t LinkChecker::Keep(std::string_view text) {
  const auto start = static_cast<std::uint32_t>(texts_->size());
  texts_->append(text);
  return start;
}

void LinkChecker::Judge(const scan::TakenUrl& url, std::string_view value, std::uint32_t position) {
  const std::int32_t page = url.fileIndex;
  const ResolvedLink link = resolver_.Resolve(value, page);
  const LinkTarget& to = *link.target;
  if (to.kind == LinkKind::Unchecked) {
    return;
  }
  ++linksChecked_;
  if (to.kind == LinkKind::Web) {
    if (settings_.external) {
      pending_.push_back({Pending::What::External, external_.size(), position});
      external_.push_back(ExternalLink{page, {}, position, std::string(value)});
    }
    return;
  }
  if (to.leavesSite) {
    AddFound(FindingKind::Outside, page, position, value, -1, to.path, to.folderLink);
    return;
  }
  const std::int32_t target = to.listed >= 0 ? to.listed : to.caseListed;
  if (target < 0) {
    AddFound(FindingKind::Broken, page, position, value, -1, to.path, to.folderLink);
    openFound_ = static_cast<std::int64_t>(found_.size()) - 1;
    return;
  }
  if (target != page) {
    linkedTo_[static_cast<std::size_t>(target)] = true;
  }
  if (to.listed < 0) {
    AddFound(FindingKind::Case, page, position, value, target, {}, to.folderLink);
    return;
  }
  if (!link.hasFragment || !isPage_[static_cast<std::size_t>(target)]) {
    return;
  }
  const std::string_view fragment = DecodeFragment(link.fragment, fragment_);
  // A page scanned already is judged at once; the others once their anchors are known.
  if (anchors_.PageRead(target) ? anchors_.Has(target, fragment) : AlwaysPresent(fragment)) {
    return;
  }
  const std::uint32_t urlStart = Keep(value);
  const std::uint32_t fragmentStart = Keep(fragment);
  pending_.push_back({Pending::What::Anchor, anchorChecks_.size(), position});
  anchorChecks_.push_back(AnchorCheck{page, target, position, urlStart,
                                      static_cast<std::uint32_t>(value.size()), fragmentStart,
                                      static_cast<std::uint32_t>(fragment.size()), std::nullopt});
}

void LinkChecker::AddFound(FindingKind kind, std::int32_t fileIndex, std::uint32_t position,
                           std::string_view url, std::int32_t targetFile,
                           std::string_view targetText, bool folderLink) {
  pending_.push_back({Pending::What::Found, found_.size(), position});
  const std::uint32_t urlStart = Keep(url);
  const std::uint32_t targetStart = Keep(targetText);
  found_.push_back(Found{kind, folderLink, true, fileIndex, position, std::nullopt, urlStart,
                         static_cast<std::uint32_t>(url.size()), targetFile, targetStart,
                         static_cast<std::uint32_t>(targetText.size()), -1, 0, 0});
}

void LinkChecker::CloseSuggestion() {
  if (openFound_ < 0) {
    return;
  }
  const std::int32_t end = table_.recordCount();
  if (end > openFirstRecord_) {
    // A "www." value makes its "http://" record first; the resolving one is the last.
    found_[static_cast<std::size_t>(openFound_)].suggestionRecord = end - 1;
  }
  openFound_ = -1;
}

void LinkChecker::DocumentRead(std::int32_t fileIndex,
                               const shared::text::DocumentBuffer& document) {
  // Read before the page's links are judged, so that its links to its own anchors (a
  // documentation page has hundreds) are judged at once.
  const auto index = static_cast<std::size_t>(fileIndex);
  if (!isPage_[index]) {
    return;
  }
  if (studied_[index]) {
    anchors_.AddDigests(fileIndex, *studied_[index]);
    studied_[index].reset();
  } else {
    anchors_.AddPage(fileIndex, document);
  }
}

void LinkChecker::Study(std::int32_t fileIndex, const shared::text::DocumentBuffer& document) {
  const auto index = static_cast<std::size_t>(fileIndex);
  if (isPage_[index]) {
    studied_[index] = AnchorIndex::PageDigests(fileIndex, document);
  }
}

void LinkChecker::DocumentScanned(std::int32_t /*fileIndex*/,
                                  const shared::text::DocumentBuffer& document) {
  CloseSuggestion();
  // The page's findings and web links get their places now, while it is at hand, and
  // so do the links to anchors elsewhere that stand before the last of them (the walk
  // passes them anyway); a later one is placed only if it fails, from the page read
  // again: most lead somewhere, and placing them would mean walking the whole page.
  std::uint32_t walked = 0;
  bool walk = false;
  for (const Pending& item : pending_) {
    if (item.what != Pending::What::Anchor) {
      walk = true;
      walked = std::max(walked, item.position);
    }
  }
  if (walk) {
    std::vector<std::uint32_t> positions;
    std::vector<const Pending*> placed;
    for (const Pending& item : pending_) {
      if (item.what != Pending::What::Anchor || item.position <= walked) {
        positions.push_back(item.position);
        placed.push_back(&item);
      }
    }
    const std::vector<LineColumn> places = LineColumnsAt(document, positions);
    for (std::size_t i = 0; i < placed.size(); ++i) {
      const Pending& item = *placed[i];
      switch (item.what) {
        case Pending::What::Found:
          found_[item.index].at = places[i];
          break;
        case Pending::What::Anchor:
          anchorChecks_[item.index].at = places[i];
          break;
        case Pending::What::External:
          external_[item.index].at = places[i];
          break;
      }
    }
  }
  pending_.clear();
  currentFile_ = -1;
}

void LinkChecker::PlaceUnplaced() {
  std::vector<std::size_t> unplaced;
  for (std::size_t i = 0; i < found_.size(); ++i) {
    if (found_[i].hasUrl && !found_[i].at) {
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
    found_.push_back(Found{FindingKind::Orphan, false, false, static_cast<std::int32_t>(i), 0,
                           std::nullopt, 0, 0, static_cast<std::int32_t>(i), 0, 0, -1, 0, 0});
  }
}

void LinkChecker::KeepTexts(Found& found) {
  if (found.targetFile >= 0) {
    const std::string& path = files_.Entry(static_cast<std::size_t>(found.targetFile));
    found.targetStart = Keep(path);
    found.targetLength = static_cast<std::uint32_t>(path.size());
  }
  if (found.suggestionRecord >= 0) {
    if (const auto suggestion = SuggestionOf(table_.record(found.suggestionRecord))) {
      found.suggestionStart = Keep(*suggestion);
      found.suggestionLength = static_cast<std::uint32_t>(suggestion->size());
    } else {
      found.suggestionRecord = -1;
    }
  }
}

Finding LinkChecker::MakeFinding(const Found& found) const {
  Finding finding;
  finding.kind = found.kind;
  finding.fileIndex = found.fileIndex;
  finding.at = found.at;
  finding.position = found.position;
  finding.folderLink = found.folderLink;
  if (found.hasUrl) {
    finding.url = Text(found.urlStart, found.urlLength);
  }
  finding.target = Text(found.targetStart, found.targetLength);
  if (found.suggestionRecord >= 0) {
    finding.suggestion = Text(found.suggestionStart, found.suggestionLength);
  }
  if (found.kind == FindingKind::Orphan) {
    const std::string_view path = finding.target;
    const std::string* tree = resolver_.TreeOf(path);
    finding.shownPath = path;
    if (tree != nullptr && path.size() > tree->size()) {
      finding.shownPath.remove_prefix(tree->size() + (*tree == "/" ? 0 : 1));
    }
  }
  return finding;
}

CheckReport LinkChecker::Finish() {
  CloseSuggestion();
  pending_.clear();  // a file whose scan never finished gives no places
  for (const AnchorCheck& check : anchorChecks_) {
    if (!anchors_.PageRead(check.target) ||
        anchors_.Has(check.target, Text(check.fragmentStart, check.fragmentLength))) {
      continue;  // a page that could not be read has no anchors to judge by
    }
    found_.push_back(Found{FindingKind::Anchor, false, true, check.fileIndex, check.position,
                           check.at, check.urlStart, check.urlLength, check.target, 0, 0, -1, 0,
                           0});
  }
  anchorChecks_.clear();
  PlaceUnplaced();
  if (settings_.orphans) {
    AddOrphans();
  }
  // In file list order, an orphan before the links of its page, then by position: one
  // key each (a page has one finding per position), sorted as numbers.
  std::vector<std::pair<std::uint64_t, std::uint32_t>> order(found_.size());
  for (std::size_t i = 0; i < found_.size(); ++i) {
    const Found& f = found_[i];
    order[i] = {(static_cast<std::uint64_t>(static_cast<std::uint32_t>(f.fileIndex)) << 33) |
                    (static_cast<std::uint64_t>(f.hasUrl) << 32) | f.position,
                static_cast<std::uint32_t>(i)};
  }
  std::sort(order.begin(), order.end());
  for (Found& found : found_) {
    KeepTexts(found);
  }
  CheckReport report;
  report.findings.reserve(found_.size());
  std::int32_t lastFile = -1;
  for (const auto& [key, index] : order) {
    const Found& f = found_[index];
    report.findings.push_back(MakeFinding(f));
    ++report.counts[static_cast<std::size_t>(f.kind)];
    if (f.fileIndex != lastFile) {
      ++report.filesWithFindings;
      lastFile = f.fileIndex;
    }
  }
  found_.clear();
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
