#include "hrefwise/check/link_resolution.h"

#include "hrefwise/check/html_text.h"
#include "hrefwise/scan/classify_url.h"
#include "shared/text/document_buffer.h"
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

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) {
    return false;
  }
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (!shared::text::SameCharNoCase(text[i], prefix[i])) {
      return false;
    }
  }
  return true;
}

bool IsSeparator(char ch) {
  return ch == '/' || ch == '\\';
}

// True when a path as written names a folder: empty, ending in a separator, or ending
// in a "." or ".." element.
bool NamesFolder(std::string_view path) {
  if (path.empty() || IsSeparator(path.back())) {
    return true;
  }
  std::size_t start = path.size();
  while (start > 0 && !IsSeparator(path[start - 1])) {
    --start;
  }
  const std::string_view last = path.substr(start);
  return last == "." || last == "..";
}

// The names of a path, without empty ones.
std::vector<std::string_view> NamesOf(std::string_view path) {
  std::vector<std::string_view> names;
  std::size_t i = 0;
  while (i < path.size()) {
    while (i < path.size() && IsSeparator(path[i])) {
      ++i;
    }
    std::size_t end = i;
    while (end < path.size() && !IsSeparator(path[end])) {
      ++end;
    }
    if (end > i) {
      names.push_back(path.substr(i, end - i));
    }
    i = end;
  }
  return names;
}

}  // namespace

bool MakeNormal(std::string& path) {
  // Names are copied forward within the text: what is written never passes what is read.
  std::size_t read = 0, written = 0;
  const std::size_t size = path.size();
  while (read < size) {
    while (read < size && IsSeparator(path[read])) {
      ++read;
    }
    std::size_t end = read;
    while (end < size && !IsSeparator(path[end])) {
      ++end;
    }
    const std::size_t length = end - read;
    if (length == 0 || (length == 1 && path[read] == '.')) {
      read = end;
      continue;
    }
    if (length == 2 && path[read] == '.' && path[read + 1] == '.') {
      if (written == 0) {
        return false;
      }
      written = path.rfind('/', written - 1);
      read = end;
      continue;
    }
    path[written++] = '/';
    std::char_traits<char>::move(&path[written], &path[read], length);
    written += length;
    read = end;
  }
  path.resize(written);
  if (path.empty()) {
    path = "/";
  }
  return true;
}

std::string SpelledAsListed(std::string_view writtenPath, std::string_view listedPath,
                            bool folderLink) {
  std::vector<std::string_view> listed = NamesOf(listedPath);
  if (folderLink && !listed.empty()) {
    listed.pop_back();
  }
  std::string spelled(writtenPath);
  // Walk the written names from the end and put the listed ones in their place.
  std::size_t end = spelled.size();
  std::size_t next = listed.size();
  while (end > 0 && next > 0) {
    while (end > 0 && IsSeparator(spelled[end - 1])) {
      --end;
    }
    std::size_t start = end;
    while (start > 0 && !IsSeparator(spelled[start - 1])) {
      --start;
    }
    const std::string_view name = std::string_view(spelled).substr(start, end - start);
    if (name.empty() || name == "." || name == "..") {
      break;
    }
    spelled.replace(start, end - start, listed[--next]);
    end = start;
  }
  return spelled;
}

namespace {

void FoldCase(std::string& text) {
  for (char& ch : text) {
    if (ch >= 'A' && ch <= 'Z') {
      ch = static_cast<char>(ch - 'A' + 'a');
    }
  }
}

}  // namespace

ListedPaths::ListedPaths(const setup::FileList& files) : files_(files) {
  exact_.reserve(files.Count());
  folded_.reserve(files.Count());
  for (std::size_t i = 0; i < files.Count(); ++i) {
    exact_.emplace(files.Entry(i), static_cast<std::int32_t>(i));
    std::string folded = files.Entry(i);
    FoldCase(folded);
    folded_.emplace(std::move(folded), static_cast<std::int32_t>(i));
  }
}

std::int32_t ListedPaths::FindExactly(const std::string& path) const {
  const auto it = exact_.find(path);
  return it == exact_.end() ? -1 : it->second;
}

void ListedPaths::FindListed(const std::string& path, std::string& room, std::int32_t& listed,
                             std::int32_t& caseListed) const {
  // One lookup without regard to letter case answers most paths: none listed, or the
  // first so listed is the very path.
  room.assign(path);
  FoldCase(room);
  const auto it = folded_.find(room);
  listed = -1;
  caseListed = -1;
  if (it == folded_.end()) {
    return;
  }
  if (files_.Entry(static_cast<std::size_t>(it->second)) == path) {
    listed = it->second;
    return;
  }
  listed = FindExactly(path);
  if (listed < 0) {
    caseListed = it->second;
  }
}

const std::string* TreeOf(const Site& site, std::string_view path) {
  for (const std::string& tree : site.trees) {
    const bool atRoot = tree == "/";
    if (path.size() >= tree.size() && path.compare(0, tree.size(), tree) == 0 &&
        (path.size() == tree.size() || atRoot || path[tree.size()] == '/')) {
      return &tree;
    }
  }
  return nullptr;
}

LinkResolver::LinkResolver(const setup::FileList& files, const ListedPaths& listed,
                           const scan::ScanOptions& options, const scan::SavedFromIndex& savedFrom,
                           const Site& site, shared::text::PathStyle style)
    : files_(files),
      listed_(listed),
      options_(options),
      savedFrom_(savedFrom),
      site_(site),
      style_(style) {}

void LinkResolver::ResolveLocal(std::string path, LinkTarget& link) {
  link.kind = LinkKind::Local;
  const bool absolute = path.starts_with('/');
  link.path = std::move(path);
  if (!absolute || !MakeNormal(link.path)) {
    link.leavesSite = true;
    return;
  }
  if (TreeOf(site_, link.path) == nullptr) {
    link.leavesSite = true;
    return;
  }
  if (!link.folderLink) {
    listed_.FindListed(link.path, foldedPath_, link.listed, link.caseListed);
    return;
  }
  const std::string folder = link.path == "/" ? std::string() : link.path;
  for (const std::string& name : site_.indexNames) {
    const std::string candidate = folder + "/" + name;
    std::int32_t listed = -1, caseListed = -1;
    listed_.FindListed(candidate, foldedPath_, listed, caseListed);
    if (listed >= 0) {
      link.listed = listed;
      link.caseListed = -1;
      link.path = candidate;
      return;
    }
    if (link.caseListed < 0) {
      link.caseListed = caseListed;
    }
  }
  if (link.caseListed >= 0) {
    link.path = files_.Entry(static_cast<std::size_t>(link.caseListed));
  } else {
    link.path = folder + "/";
  }
}

std::string_view DecodeFragment(std::string_view fragment, std::string& room) {
  if (fragment.find_first_of("%&") == std::string_view::npos) {
    return fragment;
  }
  room = PercentDecode(DecodeCharacterReferences(fragment));
  return room;
}

ResolvedLink LinkResolver::Resolve(std::string_view url, std::int32_t fileIndex) {
  ResolvedLink link;
  const std::size_t hash = url.find('#');
  const std::string_view beforeFragment = url.substr(0, hash);
  if (hash != std::string_view::npos) {
    link.hasFragment = true;
    link.fragment = url.substr(hash + 1);
  }
  link.writtenPath = beforeFragment.substr(0, beforeFragment.find('?'));
  const std::string& page = files_.Entry(static_cast<std::size_t>(fileIndex));
  if (beforeFragment.empty()) {
    // "#name": the page itself ("" is nothing to follow).
    if (!link.hasFragment) {
      link.target = &nothing_;
      return link;
    }
    if (self_.listed != fileIndex) {
      self_.kind = LinkKind::Local;
      self_.listed = fileIndex;
      self_.path = page;
    }
    link.target = &self_;
    return link;
  }
  if (fileIndex != folderOf_) {
    folderOf_ = fileIndex;
    std::string folder = shared::text::SplitPath(page, style_).dir;
    if (folder != folder_) {
      folder_ = std::move(folder);
      targets_.clear();
    }
  }
  key_.assign(beforeFragment);
  auto it = targets_.find(key_);
  if (it == targets_.end()) {
    it = targets_.emplace(key_, ResolveTarget(beforeFragment, link.writtenPath)).first;
  }
  link.target = &it->second;
  return link;
}

LinkTarget LinkResolver::ResolveTarget(std::string_view beforeFragment,
                                       std::string_view writtenPath) {
  LinkTarget link;
  // Most values hold nothing to decode; those are looked at as they stand.
  std::string_view decoded = beforeFragment;
  const bool decodes =
      options_.decode && beforeFragment.find_first_of("%&") != std::string_view::npos;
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
    return savedOrWeb(std::string(kHttpScheme) + std::string(decoded));
  }
  // The path alone: the query as written is not part of it.
  std::string path(writtenPath);
  if (decodes) {
    shared::text::DecodeUrlText(path);
  }
  link.folderLink = NamesFolder(path);
  if (StartsWithNoCase(path, kFileScheme)) {
    path.erase(0, kFileScheme.size());
    if (StartsWithNoCase(path, kLocalHost) &&
        (path.size() == kLocalHost.size() || IsSeparator(path[kLocalHost.size()]))) {
      path.erase(0, kLocalHost.size());
    }
    shared::text::ConvertSeparators(path, shared::text::PathForm::FilePathForm, style_);
    ResolveLocal(std::move(path), link);
    return link;
  }
  if (StartsWithNoCase(decoded, kMailtoScheme) || scan::BeginsWithUriScheme(decoded)) {
    return link;
  }
  std::string full =
      !writtenPath.empty() && IsSeparator(writtenPath.front()) ? site_.root : folder_;
  full += '/';
  full += path;
  shared::text::ConvertSeparators(full, shared::text::PathForm::FilePathForm, style_);
  ResolveLocal(std::move(full), link);
  return link;
}

}  // namespace hrefwise::check
