#include "hrefwise/check/link_resolution.h"

#include "hrefwise/check/html_text.h"
#include "hrefwise/check/page_reading.h"
#include "hrefwise/scan/classify_url.h"
#include "hrefwise/scan/url_parts.h"
#include "shared/text/document_buffer.h"
#include "shared/text/numeric_reference.h"
#include "shared/text/split_path.h"
#include "shared/text/url_text.h"

namespace hrefwise::check {
namespace {

constexpr std::string_view kWebSchemes[] = {"http://", "https://", "ftp://", "gopher://"};
constexpr std::string_view kFileScheme = "file://";
constexpr std::string_view kLocalHost = "localhost";
constexpr std::string_view kWebAddressStart = "www.";
constexpr std::string_view kHttpScheme = "http://";
constexpr std::string_view kMailtoScheme = "mailto:";

}  // namespace

LinkResolver::LinkResolver(const setup::FileList& files, const scan::ScanOptions& options,
                           const scan::SavedFromIndex& savedFrom, const Site& site,
                           shared::text::PathStyle style)
    : files_(files), options_(options), savedFrom_(savedFrom), site_(site), style_(style) {}

void LinkResolver::ResolveLocal(LinkTarget& link) {
  link.kind = LinkKind::Local;
  const std::string* tree =
      MakeNormal(path_, style_) ? TreeOf(site_.trees, path_, style_) : nullptr;
  if (tree == nullptr) {
    link.leavesSite = true;
    link.path = path_;
    return;
  }
  // A drive letter is written as its tree's, as the listed files have it.
  path_[0] = (*tree)[0];
  if (!link.folderLink) {
    FindListed(files_, path_, link.listed, link.caseListed);
    link.path = path_;
    return;
  }
  const char separator = shared::text::FileSeparator(style_);
  if (!shared::text::IsSeparator(path_.back())) {
    path_ += separator;  // the folder, as its index files are named from it
  }
  for (const std::string& name : site_.indexNames) {
    candidate_.assign(path_);
    candidate_ += name;
    std::int32_t listed = -1, caseListed = -1;
    FindListed(files_, candidate_, listed, caseListed);
    if (listed >= 0) {
      link.listed = listed;
      link.caseListed = -1;
      path_.swap(candidate_);
      link.path = path_;
      return;
    }
    if (link.caseListed < 0) {
      link.caseListed = caseListed;
    }
  }
  link.path = link.caseListed >= 0
                  ? std::string_view(files_.Entry(static_cast<std::size_t>(link.caseListed)))
                  : std::string_view(path_);
}

std::string_view DecodeFragment(std::string_view fragment, std::string& room) {
  if (!HasEscapes(fragment)) {
    return fragment;
  }
  room = PercentDecode(DecodeCharacterReferences(fragment));
  return room;
}

ResolvedLink LinkResolver::Resolve(std::string_view url, std::int32_t fileIndex,
                                   shared::text::DeclaredCharset charset) {
  ResolvedLink link;
  const std::size_t hash = shared::text::FindFragmentMark(url);
  const std::string_view beforeFragment = url.substr(0, hash);
  if (hash != std::string_view::npos) {
    link.hasFragment = true;
    link.fragment = url.substr(hash + 1);
  }
  link.writtenPath = beforeFragment.substr(0, beforeFragment.find('?'));
  const std::string& page = files_.Entry(static_cast<std::size_t>(fileIndex));
  if (beforeFragment.empty()) {
    // "#name": the page itself ("" is nothing to follow).
    if (link.hasFragment) {
      link.target.kind = LinkKind::Local;
      link.target.listed = fileIndex;
      link.target.path = page;
    }
    return link;
  }
  if (fileIndex != folderOf_) {
    folderOf_ = fileIndex;
    std::string folder = shared::text::SplitPath(page, style_).dir;
    if (folder != folder_) {
      folder_ = std::move(folder);
      targets_.Clear();
    }
  }
  // The value as its page's browser reads it is the key: pages of one folder may declare
  // different character sets, and a reading means what the same text written in UTF-8
  // means.
  const std::string_view read = ReadAsDeclared(beforeFragment, charset, read_);
  const std::uint64_t digest = std::hash<std::string_view>{}(read);
  if (!targets_.Find(read, digest, link.target)) {
    link.target = ResolveTarget(read, read.substr(0, read.find('?')));
    targets_.Keep(read, digest, link.target);
  }
  return link;
}

LinkTarget LinkResolver::ResolveTarget(std::string_view beforeFragment,
                                       std::string_view writtenPath) {
  using shared::text::IsSeparator;
  using shared::text::StartsWithNoCase;
  LinkTarget link;
  // Most values hold nothing to decode; those are looked at as they stand.
  std::string_view decoded = beforeFragment;
  const bool decodes = options_.decode && HasEscapes(beforeFragment);
  if (decodes) {
    decoded_.assign(beforeFragment);
    shared::text::DecodeUrlText(decoded_);
    decoded = decoded_;
  }
  // Pages saved from a web address are found by it, as the scan finds them.
  const auto savedOrWeb = [&](std::string_view address) {
    const std::int32_t saved = savedFrom_.Find(address);
    if (saved >= 0) {
      link.kind = LinkKind::Local;
      link.listed = savedFrom_.entry(saved).fileIndex;
      link.path = files_.Entry(static_cast<std::size_t>(link.listed));
    } else {
      link.kind = LinkKind::Web;
    }
    return link;
  };
  for (std::string_view scheme : kWebSchemes) {
    if (StartsWithNoCase(decoded, scheme)) {
      return savedOrWeb(decoded);
    }
  }
  if (beforeFragment.starts_with("//") || beforeFragment.starts_with("\\\\")) {
    link.kind = LinkKind::Web;
    return link;
  }
  if (options_.addHttp && StartsWithNoCase(decoded, kWebAddressStart)) {
    // The saved-from comparison of a "www." address keeps its fragment, as the scan's.
    path_.assign(kHttpScheme);
    path_ += decoded;
    return savedOrWeb(path_);
  }
  // The path alone: the query as written is not part of it. In the Posix style a '\\'
  // written in the link separates and one that an escape gives is part of a name, as are
  // the folder's: the separators are converted before the escapes are decoded.
  const bool posix = style_ == shared::text::PathStyle::Posix;
  path_.assign(writtenPath);
  if (posix) {
    scan::ConvertLinkSeparators(path_, style_);
  }
  if (decodes) {
    shared::text::DecodeUrlText(path_);
  }
  link.folderLink = NamesFolder(path_);
  if (StartsWithNoCase(path_, kFileScheme)) {
    path_.erase(0, kFileScheme.size());
    if (StartsWithNoCase(path_, kLocalHost) &&
        (path_.size() == kLocalHost.size() || IsSeparator(path_[kLocalHost.size()]))) {
      path_.erase(0, kLocalHost.size());
    }
    if (!posix) {
      shared::text::ConvertSeparators(path_, shared::text::PathForm::FilePathForm, style_);
    }
    MakeFileUrlPath(path_, style_);
    ResolveLocal(link);
    return link;
  }
  if (StartsWithNoCase(decoded, kMailtoScheme) || scan::BeginsWithUriScheme(decoded)) {
    return link;
  }
  const std::string& base =
      !writtenPath.empty() && IsSeparator(writtenPath.front()) ? site_.root : folder_;
  path_.insert(0, base.size() + 1, '/');  // one move of the written path, then the base
  path_.replace(0, base.size(), base);
  if (!posix) {
    shared::text::ConvertSeparators(path_, shared::text::PathForm::FilePathForm, style_);
  }
  ResolveLocal(link);
  return link;
}

}  // namespace hrefwise::check
