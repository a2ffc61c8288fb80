#include "hrefwise/check/page_judge.h"

#include <algorithm>

#include "hrefwise/check/anchor_collector.h"
#include "hrefwise/check/html_text.h"
#include "shared/text/document_buffer.h"
#include "shared/text/path_style.h"

namespace hrefwise::check {
namespace {

bool IsBlank(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f';
}

bool IsAscii(char ch) {
  return static_cast<unsigned char>(ch) < 0x80;
}

// A proposal as the user would write it: without the quotes the rewriter adds.
std::optional<std::string_view> SuggestionOf(const scan::LinkRecord& record) {
  std::string_view text = record.newText();
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    text = text.substr(1, text.size() - 2);
  }
  if (text.empty() || text == record.foundText()) {
    return std::nullopt;
  }
  return text;
}

}  // namespace

PageJudge::PageJudge(const JudgeGround& ground)
    : ground_(ground),
      resolver_(ground.files, ground.options, ground.savedFrom, ground.site, ground.style) {}

void PageJudge::Begin(std::int32_t fileIndex, const shared::text::DocumentBuffer& document,
                      const scan::DocumentIndex* index, FileVerdict& out) {
  out_ = &out;
  file_ = fileIndex;
  seen_.assign(document.bytes.size() / 64 + 1, 0);
  pending_.clear();
  openFound_ = -1;
  headStart_ = -1;
  out.isPage = ground_.isPage[static_cast<std::size_t>(fileIndex)];
  // A UTF-16 page's values are its characters already.
  charsetTold_ = document.isWide;
  charset_ = shared::text::DeclaredCharset::None;
  ownAnchors_.clear();
  if (out.isPage) {
    // Read before the page's links are judged, so that its links to its own anchors (a
    // documentation page has hundreds) are judged at once.
    out.pageAnchors = index != nullptr ? AnchorIndex::PageDigests(fileIndex, *index)
                                       : AnchorIndex::PageDigests(fileIndex, document);
    ownAnchors_ = out.pageAnchors;
    std::sort(ownAnchors_.begin(), ownAnchors_.end());
  }
}

std::uint32_t PageJudge::Keep(std::string_view text) {
  const auto start = static_cast<std::uint32_t>(out_->texts.size());
  out_->texts.append(text);
  return start;
}

bool PageJudge::HasOwnAnchor(std::string_view name) const {
  return AnchorIndex::SortedHave(ownAnchors_, file_, name);
}

void PageJudge::Take(const shared::text::DocumentBuffer& document, const scan::TakenUrl& url) {
  CloseSuggestion(url.firstRecord);
  const std::size_t word = url.valuePos / 64;
  const std::uint64_t bit = std::uint64_t{1} << (url.valuePos % 64);
  if (url.fileIndex != file_ || word >= seen_.size() || (seen_[word] & bit) != 0) {
    return;
  }
  seen_[word] |= bit;
  std::string_view value = url.value;
  if (document.isWide) {
    shared::text::SeenTextAsUtf8(
        document, url.valuePos + static_cast<std::int64_t>(url.quoteWidth) * document.Width(),
        value, converted_);
    value = converted_;
  }
  std::size_t lead = 0;
  while (lead < value.size() && IsBlank(value[lead])) {
    ++lead;
  }
  value.remove_prefix(lead);
  while (!value.empty() && IsBlank(value.back())) {
    value.remove_suffix(1);
  }
  if (value.empty() || ground_.ignore.Matches(value)) {
    return;
  }
  if (!charsetTold_ && !std::all_of(value.begin(), value.end(), IsAscii)) {
    charset_ = shared::text::DeclaredCharsetOf(document.bytes);
    charsetTold_ = true;
  }
  const auto position = static_cast<std::uint32_t>(
      url.valuePos + (static_cast<std::uint32_t>(url.quoteWidth) + lead) * document.Width());
  openFirstRecord_ = url.firstRecord;
  Judge(url, value, position);
}

void PageJudge::Judge(const scan::TakenUrl& url, std::string_view value, std::uint32_t position) {
  const std::int32_t page = url.fileIndex;
  const ResolvedLink link = resolver_.Resolve(value, page, charset_);
  const LinkTarget& to = link.target;
  if (to.kind == LinkKind::Unchecked) {
    return;
  }
  ++out_->linksChecked;
  if (to.kind == LinkKind::Web) {
    if (ground_.external) {
      pending_.push_back({Pending::What::External, out_->external.size(), position});
      out_->external.push_back(ExternalLink{page, {}, position, std::string(value)});
    }
    return;
  }
  if (to.leavesSite) {
    AddFound(FindingKind::Outside, position, value, -1, to.path, to.folderLink);
    return;
  }
  const std::int32_t target = to.listed >= 0 ? to.listed : to.caseListed;
  if (target < 0) {
    AddFound(FindingKind::Broken, position, value, -1, to.path, to.folderLink);
    openFound_ = static_cast<std::int64_t>(out_->found.size()) - 1;
    return;
  }
  if (target != page && ground_.orphans) {
    out_->linkedTo.push_back(target);
  }
  if (to.listed < 0) {
    AddFound(FindingKind::Case, position, value, target, {}, to.folderLink);
    return;
  }
  if (!link.hasFragment || !ground_.isPage[static_cast<std::size_t>(target)]) {
    return;
  }
  const std::string_view fragment = DecodeFragment(link.fragment, fragment_);
  // The page's own anchors are known; the other pages' once the checker has them.
  if (target == page ? HasOwnAnchor(fragment) : AlwaysPresent(fragment)) {
    return;
  }
  const std::uint32_t urlStart = Keep(value);
  const std::uint32_t fragmentStart = Keep(fragment);
  pending_.push_back({Pending::What::Anchor, out_->anchors.size(), position});
  out_->anchors.push_back(WaitingAnchor{page,
                                        target,
                                        position,
                                        urlStart,
                                        static_cast<std::uint32_t>(value.size()),
                                        fragmentStart,
                                        static_cast<std::uint32_t>(fragment.size()),
                                        false,
                                        {}});
}

void PageJudge::AddFound(FindingKind kind, std::uint32_t position, std::string_view url,
                         std::int32_t targetFile, std::string_view targetText, bool folderLink) {
  pending_.push_back({Pending::What::Found, out_->found.size(), position});
  const std::uint32_t urlStart = Keep(url);
  // Most broken links lead to their page's folder and the URL as written: the folder's
  // head is kept once for all of them.
  const std::size_t head = resolver_.Folder().size() + 1;
  const bool endsInUrl =
      targetText.size() == head + url.size() && targetText.starts_with(resolver_.Folder()) &&
      shared::text::IsSeparator(targetText[head - 1]) && targetText.ends_with(url);
  std::uint32_t targetStart = 0;
  if (!endsInUrl) {
    targetStart = Keep(targetText);
  } else if (headStart_ >= 0 && Kept(headStart_, head) == targetText.substr(0, head)) {
    targetStart = static_cast<std::uint32_t>(headStart_);
  } else {
    targetStart = Keep(targetText.substr(0, head));
    headStart_ = targetStart;
  }
  out_->found.push_back(
      KeptFinding{kind,
                  folderLink,
                  true,
                  false,
                  endsInUrl,
                  file_,
                  position,
                  {},
                  urlStart,
                  static_cast<std::uint32_t>(url.size()),
                  targetFile,
                  targetStart,
                  static_cast<std::uint32_t>(endsInUrl ? head : targetText.size()),
                  -1,
                  0,
                  0});
}

void PageJudge::CloseSuggestion(std::int32_t recordEnd) {
  if (openFound_ < 0) {
    return;
  }
  if (recordEnd > openFirstRecord_) {
    // A "www." value makes its "http://" record first; the resolving one is the last.
    out_->found[static_cast<std::size_t>(openFound_)].suggestionRecord = recordEnd - 1;
  }
  openFound_ = -1;
}

void PageJudge::End(const shared::text::DocumentBuffer& document, const scan::LinkTable& records) {
  CloseSuggestion(records.recordCount());
  // The suggestions are the settled proposals; the texts are copied, so that the verdict
  // stands alone.
  for (KeptFinding& found : out_->found) {
    if (found.suggestionRecord < 0) {
      continue;
    }
    if (const auto suggestion = SuggestionOf(records.record(found.suggestionRecord))) {
      found.suggestionStart = Keep(*suggestion);
      found.suggestionLength = static_cast<std::uint32_t>(suggestion->size());
      found.suggestionRecord = 0;
    } else {
      found.suggestionRecord = -1;
    }
  }
  Place(document);
  pending_.clear();
  std::sort(out_->found.begin(), out_->found.end(), InOrder);
  // The verdict is kept until the report is written: without the room its growth left.
  out_->found.shrink_to_fit();
  out_->texts.shrink_to_fit();
  out_ = nullptr;
  file_ = -1;
}

void PageJudge::Place(const shared::text::DocumentBuffer& document) {
  // The page's findings and web links get their places now, while it is at hand, and
  // so do the links to anchors that stand before the last of them (the walk passes them
  // anyway); a later one is placed only if it fails, from the page read again: most
  // lead somewhere, and placing them would mean walking the whole page.
  std::uint32_t walked = 0;
  bool walk = false;
  for (const Pending& item : pending_) {
    if (item.what != Pending::What::Anchor) {
      walk = true;
      walked = std::max(walked, item.position);
    }
  }
  if (!walk) {
    return;
  }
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
        out_->found[item.index].placed = true;
        out_->found[item.index].at = places[i];
        break;
      case Pending::What::Anchor:
        out_->anchors[item.index].placed = true;
        out_->anchors[item.index].at = places[i];
        break;
      case Pending::What::External:
        out_->external[item.index].at = places[i];
        break;
    }
  }
}

}  // namespace hrefwise::check
