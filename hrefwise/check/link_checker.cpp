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
std::optional<std::string> SuggestionOf(const scan::LinkRecord& record) {
  std::string_view text = record.newText;
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    text = text.substr(1, text.size() - 2);
  }
  if (text.empty() || text == record.foundText) {
    return std::nullopt;
  }
  return std::string(text);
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
      isPage_(files.Count(), false) {
  for (std::size_t i = 0; i < files.Count(); ++i) {
    isPage_[i] = scan::IsPageExtension(shared::text::SplitPath(files.Entry(i), style).ext);
  }
  findings_.reserve(1024);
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
    converted = CodePageTextAsUtf8(value);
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
    AddFinding(FindingKind::Outside, page, position, value, to.path, to.folderLink);
    return;
  }
  const std::int32_t target = to.listed >= 0 ? to.listed : to.caseListed;
  if (target < 0) {
    AddFinding(FindingKind::Broken, page, position, value, to.path, to.folderLink);
    openFinding_ = static_cast<std::int64_t>(findings_.size()) - 1;
    return;
  }
  if (target != page) {
    linkedTo_[static_cast<std::size_t>(target)] = true;
  }
  const std::string& targetPath = files_.Entry(static_cast<std::size_t>(target));
  if (to.listed < 0) {
    AddFinding(FindingKind::Case, page, position, value, targetPath, to.folderLink);
    return;
  }
  if (!link.hasFragment || !isPage_[static_cast<std::size_t>(target)]) {
    return;
  }
  const std::string_view fragment = DecodeFragment(link.fragment, fragment_);
  // A page scanned already is judged at once; the others (this page included) once
  // their anchors are known.
  if (anchors_.PageRead(target) ? anchors_.Has(target, fragment) : AlwaysPresent(fragment)) {
    return;
  }
  pending_.push_back({Pending::What::Anchor, anchorChecks_.size(), position});
  const auto urlStart = static_cast<std::uint32_t>(checkText_.size());
  checkText_ += value;
  checkText_ += fragment;
  anchorChecks_.push_back(AnchorCheck{page, target, position, std::nullopt, urlStart,
                                      static_cast<std::uint32_t>(value.size()),
                                      urlStart + static_cast<std::uint32_t>(value.size()),
                                      static_cast<std::uint32_t>(fragment.size())});
}

void LinkChecker::AddFinding(FindingKind kind, std::int32_t fileIndex, std::uint32_t position,
                             std::string_view url, std::string target, bool folderLink) {
  pending_.push_back({Pending::What::Finding, findings_.size(), position});
  Finding finding;
  finding.kind = kind;
  finding.fileIndex = fileIndex;
  finding.position = position;
  finding.url = std::string(url);
  finding.target = std::move(target);
  finding.folderLink = folderLink;
  findings_.push_back(std::move(finding));
}

void LinkChecker::CloseSuggestion() {
  if (openFinding_ < 0) {
    return;
  }
  const std::int32_t end = table_.recordCount();
  if (end > openFirstRecord_) {
    // A "www." value makes its "http://" record first; the resolving one is the last.
    suggestionRecords_.push_back({static_cast<std::size_t>(openFinding_), end - 1});
  }
  openFinding_ = -1;
}

void LinkChecker::AddSuggestions() {
  for (const auto& [findingIndex, recordIndex] : suggestionRecords_) {
    findings_[findingIndex].suggestion = SuggestionOf(table_.record(recordIndex));
  }
  suggestionRecords_.clear();
}

void LinkChecker::DocumentRead(std::int32_t fileIndex,
                               const shared::text::DocumentBuffer& document) {
  // Read before the page's links are judged, so that its links to its own anchors (a
  // documentation page has hundreds) are judged at once.
  if (isPage_[static_cast<std::size_t>(fileIndex)]) {
    anchors_.AddPage(fileIndex, document);
  }
}

void LinkChecker::DocumentScanned(std::int32_t fileIndex,
                                  const shared::text::DocumentBuffer& document) {
  CloseSuggestion();
  // A page with findings has its places worked out now, while it is at hand; one whose
  // only waiting links are to anchors elsewhere is read again if one of them fails.
  const bool placesNeeded = std::any_of(pending_.begin(), pending_.end(), [](const Pending& item) {
    return item.what != Pending::What::Anchor;
  });
  if (placesNeeded) {
    std::vector<std::uint32_t> positions;
    positions.reserve(pending_.size());
    for (const Pending& item : pending_) {
      positions.push_back(item.position);
    }
    const std::vector<LineColumn> places = LineColumnsAt(document, positions);
    for (std::size_t i = 0; i < pending_.size(); ++i) {
      const Pending& item = pending_[i];
      switch (item.what) {
        case Pending::What::Finding:
          findings_[item.index].at = places[i];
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

void LinkChecker::PlaceAnchorFindings() {
  std::vector<std::size_t> unplaced;
  for (std::size_t i = 0; i < findings_.size(); ++i) {
    if (findings_[i].url && !findings_[i].at) {
      unplaced.push_back(i);
    }
  }
  std::stable_sort(unplaced.begin(), unplaced.end(), [&](std::size_t a, std::size_t b) {
    return findings_[a].fileIndex < findings_[b].fileIndex;
  });
  for (std::size_t first = 0; first < unplaced.size();) {
    const std::int32_t file = findings_[unplaced[first]].fileIndex;
    std::size_t end = first;
    std::vector<std::uint32_t> positions;
    while (end < unplaced.size() && findings_[unplaced[end]].fileIndex == file) {
      positions.push_back(findings_[unplaced[end++]].position);
    }
    // A page that cannot be read again keeps its findings without a place.
    if (const auto document =
            shared::text::LoadDocument(fileSystem_, files_.Entry(static_cast<std::size_t>(file)))) {
      const std::vector<LineColumn> places = LineColumnsAt(*document, positions);
      for (std::size_t i = first; i < end; ++i) {
        findings_[unplaced[i]].at = places[i - first];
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
    const std::string& path = files_.Entry(i);
    const std::string* tree = resolver_.TreeOf(path);
    std::string_view shown = path;
    if (tree != nullptr && path.size() > tree->size()) {
      shown.remove_prefix(tree->size() + (*tree == "/" ? 0 : 1));
    }
    Finding finding;
    finding.kind = FindingKind::Orphan;
    finding.fileIndex = static_cast<std::int32_t>(i);
    finding.target = path;
    finding.shownPath = std::string(shown);
    findings_.push_back(std::move(finding));
  }
}

CheckReport LinkChecker::Finish() {
  CloseSuggestion();
  AddSuggestions();
  pending_.clear();  // a file whose scan never finished gives no places
  for (AnchorCheck& check : anchorChecks_) {
    if (check.target < 0) {
      continue;
    }
    if (!anchors_.PageRead(check.target) || anchors_.Has(check.target, FragmentOf(check))) {
      continue;  // a page that could not be read has no anchors to judge by
    }
    Finding finding;
    finding.kind = FindingKind::Anchor;
    finding.fileIndex = check.fileIndex;
    finding.at = check.at;
    finding.position = check.position;
    finding.url = std::string(UrlOf(check));
    finding.target = files_.Entry(static_cast<std::size_t>(check.target));
    findings_.push_back(std::move(finding));
  }
  anchorChecks_.clear();
  checkText_.clear();
  PlaceAnchorFindings();
  if (settings_.orphans) {
    AddOrphans();
  }
  CheckReport report;
  // Sorted through their indices, so that each finding moves once.
  std::vector<std::uint32_t> order(findings_.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    order[i] = static_cast<std::uint32_t>(i);
  }
  std::stable_sort(order.begin(), order.end(), [&](std::uint32_t x, std::uint32_t y) {
    const Finding& a = findings_[x];
    const Finding& b = findings_[y];
    if (a.fileIndex != b.fileIndex) {
      return a.fileIndex < b.fileIndex;
    }
    if (a.url.has_value() != b.url.has_value()) {
      return !a.url.has_value();  // an orphan is named before the links of its page
    }
    return a.position < b.position;
  });
  report.findings.reserve(findings_.size());
  for (std::uint32_t i : order) {
    report.findings.push_back(std::move(findings_[i]));
  }
  findings_.clear();
  std::int32_t lastFile = -1;
  for (const Finding& finding : report.findings) {
    ++report.counts[static_cast<std::size_t>(finding.kind)];
    if (finding.fileIndex != lastFile) {
      ++report.filesWithFindings;
      lastFile = finding.fileIndex;
    }
  }
  report.external = std::move(external_);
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
