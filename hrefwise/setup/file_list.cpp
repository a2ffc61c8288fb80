#include "hrefwise/setup/file_list.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace hrefwise::setup {
namespace {

unsigned char FoldByte(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// Eight bytes at a time: every byte A-Z of `word` folded to a-z, the others as they are.
std::uint64_t FoldWord(std::uint64_t word) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHigh = 0x8080808080808080u;
  // The low seven bits of each byte plus a constant carry into the byte's high bit
  // exactly when they are at least 'A' (at least 'Z' + 1); no sum leaves its byte.
  const std::uint64_t low = word & ~kHigh;
  const std::uint64_t atLeastA = low + (0x80 - 'A') * kOnes;
  const std::uint64_t aboveZ = low + (0x80 - 'Z' - 1) * kOnes;
  const std::uint64_t upper = atLeastA & ~aboveZ & ~word & kHigh;
  return word | (upper >> 2);  // 0x80 >> 2 is the 0x20 between the cases
}

// Bytes `at` to `at` + `count` (at most 8) of `text` as a word, zeros after them.
std::uint64_t LoadWord(std::string_view text, std::size_t at, std::size_t count) {
  std::uint64_t word = 0;
  std::memcpy(&word, text.data() + at, count);
  return word;
}

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

// ResolveParentElements into `text` (which holds the path on entry); false where
// ResolveParentElements gives std::nullopt.
bool ResolveInPlace(std::string& text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const bool parent = IsSeparator(text[i]) && i + 2 < text.size() && text[i + 1] == '.' &&
                        text[i + 2] == '.' && (i + 3 == text.size() || IsSeparator(text[i + 3]));
    if (!parent) {
      ++i;
      continue;
    }
    std::size_t earlier = i;
    while (earlier > 0 && !IsSeparator(text[earlier - 1])) {
      --earlier;
    }
    if (earlier == 0) {
      return false;
    }
    --earlier;  // the separator itself
    if (i + 3 == text.size()) {
      text.erase(earlier + 1);
    } else {
      text.erase(earlier, i + 3 - earlier);
    }
    i = earlier;  // chains of ".." resolve one after the other
  }
  return true;
}

// The folder, the style's separator unless the folder already ends with it, the name.
std::string JoinPath(std::string_view folder, std::string_view name,
                     shared::text::PathStyle style) {
  const char separator = shared::text::FileSeparator(style);
  std::string path(folder);
  if (path.empty() || path.back() != separator) {
    path += separator;
  }
  path += name;
  return path;
}

}  // namespace

int CompareFileNames(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const unsigned char x = FoldByte(static_cast<unsigned char>(a[i]));
    const unsigned char y = FoldByte(static_cast<unsigned char>(b[i]));
    if (x != y) {
      return x < y ? -1 : 1;
    }
  }
  if (a.size() == b.size()) {
    return 0;
  }
  return a.size() < b.size() ? -1 : 1;
}

std::optional<std::string> ResolveParentElements(std::string_view path) {
  std::string text(path);
  if (!ResolveInPlace(text)) {
    return std::nullopt;
  }
  return text;
}

std::string_view FileNameOfPath(std::string_view path) {
  std::size_t separator = path.rfind('\\');
  if (separator == std::string_view::npos) {
    separator = path.rfind('/');
  }
  return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

std::size_t FileList::FoldedHash::operator()(std::string_view text) const noexcept {
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15u;
  std::uint64_t hash = text.size() * kMultiplier;
  std::size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    hash = (hash ^ FoldWord(LoadWord(text, at, 8))) * kMultiplier;
    hash ^= hash >> 29;
  }
  if (at < text.size()) {
    hash = (hash ^ FoldWord(LoadWord(text, at, text.size() - at))) * kMultiplier;
  }
  hash ^= hash >> 32;
  return static_cast<std::size_t>(hash);
}

bool FileList::FoldedEqual::operator()(std::string_view a, std::string_view b) const noexcept {
  if (a.size() != b.size()) {
    return false;
  }
  std::size_t at = 0;
  for (; at + 8 <= a.size(); at += 8) {
    if (FoldWord(LoadWord(a, at, 8)) != FoldWord(LoadWord(b, at, 8))) {
      return false;
    }
  }
  const std::size_t rest = a.size() - at;
  return rest == 0 || FoldWord(LoadWord(a, at, rest)) == FoldWord(LoadWord(b, at, rest));
}

int FileList::FindInFileList(std::string_view path, std::size_t n) const {
  std::string_view key = path;
  // Most paths have no ".." at all and are looked up as they stand; the others are
  // resolved in a buffer that each thread keeps from one lookup to the next.
  thread_local std::string resolved;
  if (path.find("..") != std::string_view::npos) {
    resolved.assign(path);
    if (!ResolveInPlace(resolved)) {
      return -1;
    }
    key = resolved;
  }
  const auto found = byPath_.find(key);
  if (found == byPath_.end() || found->second >= n) {
    return -1;
  }
  return static_cast<int>(found->second);
}

int FileList::FindByFileName(std::string_view text, std::size_t first) const {
  const std::string_view name = FileNameOfPath(text);
  if (name.empty()) {
    return -1;
  }
  const auto found = byName_.find(name);
  if (found == byName_.end()) {
    return -1;
  }
  const std::vector<std::size_t>& indices = found->second;
  const auto at = std::lower_bound(indices.begin(), indices.end(), first);
  return at == indices.end() ? -1 : static_cast<int>(*at);
}

void FileList::Append(std::string path) {
  entries_.push_back(std::move(path));
  IndexEntry(entries_.size() - 1);
}

void FileList::AppendBlock(std::vector<std::string> paths) {
  entries_.reserve(entries_.size() + paths.size());
  for (std::string& path : paths) {
    Append(std::move(path));
  }
}

void FileList::RemoveEntries(std::vector<std::size_t> indices) {
  std::vector<bool> removed(entries_.size(), false);
  bool any = false;
  for (const std::size_t index : indices) {
    if (index < entries_.size()) {
      removed[index] = true;
      any = true;
    }
  }
  if (!any) {
    return;
  }
  std::vector<std::string> kept;
  kept.reserve(entries_.size());
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (!removed[i]) {
      kept.push_back(std::move(entries_[i]));
    }
  }
  entries_ = std::move(kept);
  RebuildIndex();
}

void FileList::Clear() {
  entries_.clear();
  byPath_.clear();
  byName_.clear();
}

void FileList::IndexEntry(std::size_t index) {
  const std::string& path = entries_[index];
  byPath_.try_emplace(path, index);  // an earlier equal entry stays the first
  const std::string_view name = FileNameOfPath(path);
  if (!name.empty()) {
    auto found = byName_.find(name);
    if (found == byName_.end()) {
      found = byName_.emplace(std::string(name), std::vector<std::size_t>()).first;
    }
    found->second.push_back(index);
  }
}

void FileList::RebuildIndex() {
  byPath_.clear();
  byName_.clear();
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    IndexEntry(i);
  }
}

FileSelection ParseMultiSelection(std::string_view buffer) {
  FileSelection selection;
  std::vector<std::string_view> texts;
  std::size_t at = 0;
  while (at < buffer.size()) {
    const std::size_t end = std::min(buffer.find('\0', at), buffer.size());
    if (end == at) {
      break;  // the empty text that ends the selection
    }
    texts.push_back(buffer.substr(at, end - at));
    at = end + 1;
  }
  if (!texts.empty()) {
    selection.first = std::string(texts.front());
    for (std::size_t i = 1; i < texts.size(); ++i) {
      selection.names.emplace_back(texts[i]);
    }
  }
  return selection;
}

void AddSelectedFiles(FileList& list, const FileSelection& selection, shared::text::PathStyle style,
                      AddObserver& observer) {
  const std::size_t start = list.Count();
  if (selection.names.empty()) {
    if (!selection.first.empty() && list.FindInFileList(selection.first, start) == -1) {
      list.Append(selection.first);
      observer.FileAdded(list.Count() - 1);
    }
    return;
  }
  for (const std::string& name : selection.names) {
    std::string path = JoinPath(selection.first, name, style);
    if (list.FindInFileList(path, start) == -1) {
      list.Append(std::move(path));
      observer.FileAdded(list.Count() - 1);
    }
    if (observer.StopRequested()) {
      return;
    }
  }
}

bool AddFolder(FileList& list, shared::fs::FileSystem& fs, bool includeSubfolders,
               const std::string& folder, shared::text::PathStyle style, AddObserver& observer) {
  std::vector<std::string> files;
  std::vector<std::string> subfolders;
  if (std::optional<std::vector<shared::fs::FolderEntry>> listing = fs.ListFolder(folder)) {
    for (shared::fs::FolderEntry& entry : *listing) {
      switch (entry.kind) {
        case shared::fs::EntryKind::Folder:
          if (includeSubfolders) {
            subfolders.push_back(std::move(entry.name));
          }
          break;
        case shared::fs::EntryKind::FolderLink:
          break;  // never entered, and not a file either
        case shared::fs::EntryKind::File:
        case shared::fs::EntryKind::Other:
          files.push_back(std::move(entry.name));
          break;
      }
    }
  }
  bool stopped = observer.StopRequested();

  const std::size_t start = list.Count();
  std::vector<std::string> block;
  std::string lastKeptPath;
  for (const std::string& name : files) {
    lastKeptPath = JoinPath(folder, name, style);
    if (list.FindInFileList(lastKeptPath, start) == -1) {
      block.push_back(lastKeptPath);
    }
  }
  // Inserting each new path before the first greater one gives a stable sort.
  std::stable_sort(block.begin(), block.end(), [](const std::string& a, const std::string& b) {
    return CompareFileNames(a, b) < 0;
  });
  const std::size_t added = block.size();
  list.AppendBlock(std::move(block));
  if (!files.empty()) {
    observer.FolderBlockAdded(start, added, lastKeptPath);
  }

  if (includeSubfolders && !stopped && !subfolders.empty()) {
    std::stable_sort(
        subfolders.begin(), subfolders.end(),
        [](const std::string& a, const std::string& b) { return CompareFileNames(a, b) < 0; });
    for (const std::string& name : subfolders) {
      if (AddFolder(list, fs, true, JoinPath(folder, name, style), style, observer)) {
        stopped = true;
        break;
      }
    }
  }
  return stopped;
}

}  // namespace hrefwise::setup
