#include "hrefwise/setup/file_list.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "shared/fs/folder_walk.h"
#include "shared/fs/temporary_files.h"

namespace hrefwise::setup {
namespace {

unsigned char FoldByte(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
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

int FileList::FindInFileList(std::string_view path, std::size_t n) const {
  std::string_view key = path;
  // Most paths have no ".." at all and are looked up as they stand; the others are
  // resolved in a buffer of their own (not thread_local: thread storage with a destructor
  // is freed twice at a worker's end by the Windows threads library).
  std::string resolved;
  if (path.find("..") != std::string_view::npos) {
    resolved.assign(path);
    if (!ResolveInPlace(resolved)) {
      return -1;
    }
    key = resolved;
  }
  const std::uint32_t found = byPath_.Find(
      key, [this](std::uint32_t index) -> std::string_view { return entries_[index]; });
  if (found == FoldedTextIndex::kNone || found >= n) {
    return -1;
  }
  return static_cast<int>(found);
}

const std::vector<std::size_t>& FileList::EntriesNamed(std::string_view text) const {
  static const std::vector<std::size_t> kNone;
  const std::string_view name = FileNameOfPath(text);
  if (name.empty()) {
    return kNone;
  }
  const std::uint32_t group = byName_.Find(name, [this](std::uint32_t number) {
    return FileNameOfPath(entries_[nameGroups_[number].front()]);
  });
  return group == FoldedTextIndex::kNone ? kNone : nameGroups_[group];
}

int FileList::FindByFileName(std::string_view text, std::size_t first) const {
  const std::vector<std::size_t>& indices = EntriesNamed(text);
  const auto at = std::lower_bound(indices.begin(), indices.end(), first);
  return at == indices.end() ? -1 : static_cast<int>(*at);
}

int FileList::FindByIdentity(const shared::fs::FileIdentity& identity, std::size_t n) const {
  if (!identity.Known()) {
    return -1;
  }
  const auto found = byIdentity_.find(identity);
  if (found == byIdentity_.end() || found->second >= n) {
    return -1;
  }
  return static_cast<int>(found->second);
}

void FileList::Append(std::string path, shared::fs::FileIdentity identity) {
  entries_.push_back(std::move(path));
  identities_.push_back(identity);
  IndexEntry(entries_.size() - 1);
}

void FileList::AppendBlock(std::vector<std::string> paths) {
  entries_.reserve(entries_.size() + paths.size());
  identities_.reserve(identities_.size() + paths.size());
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
  std::vector<shared::fs::FileIdentity> keptIdentities;
  kept.reserve(entries_.size());
  keptIdentities.reserve(entries_.size());
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (!removed[i]) {
      kept.push_back(std::move(entries_[i]));
      keptIdentities.push_back(identities_[i]);
    }
  }
  entries_ = std::move(kept);
  identities_ = std::move(keptIdentities);
  RebuildIndex();
}

void FileList::Clear() {
  places_.Clear();
  entries_.clear();
  identities_.clear();
  byIdentity_.clear();
  byPath_.Clear();
  byName_.Clear();
  nameGroups_.clear();
}

void FileList::IndexEntry(std::size_t index) {
  const std::string& path = entries_[index];
  const auto number = static_cast<std::uint32_t>(index);
  // An earlier equal entry stays the first.
  byPath_.Insert(path, number,
                 [this](std::uint32_t earlier) -> std::string_view { return entries_[earlier]; });
  if (identities_[index].Known()) {
    byIdentity_.try_emplace(identities_[index], index);
  }
  const std::string_view name = FileNameOfPath(path);
  if (!name.empty()) {
    const auto fresh = static_cast<std::uint32_t>(nameGroups_.size());
    const std::uint32_t group = byName_.Insert(name, fresh, [this](std::uint32_t earlier) {
      return FileNameOfPath(entries_[nameGroups_[earlier].front()]);
    });
    if (group == fresh) {
      nameGroups_.emplace_back();
    }
    nameGroups_[group].push_back(index);
  }
}

void FileList::RebuildIndex() {
  byIdentity_.clear();
  byPath_.Clear();
  byName_.Clear();
  nameGroups_.clear();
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

void AddSelectedFiles(FileList& list, shared::fs::FileSystem& fs, const FileSelection& selection,
                      shared::text::PathStyle style, AddObserver& observer) {
  const std::size_t start = list.Count();
  // A file counts once however many of its paths are picked; the first one stays.
  const auto addNew = [&](std::string path) {
    list.Places().AddFile(path);
    if (list.FindInFileList(path, start) != -1) {
      return;
    }
    const std::optional<shared::fs::FileInfo> info = fs.Examine(path);
    const shared::fs::FileIdentity identity = info ? info->identity : shared::fs::FileIdentity{};
    if (const int same = list.FindByIdentity(identity, list.Count()); same != -1) {
      observer.SameFileLeftOut(path, static_cast<std::size_t>(same));
      return;
    }
    list.Append(std::move(path), identity);
    observer.FileAdded(list.Count() - 1);
  };
  if (selection.names.empty()) {
    if (!selection.first.empty()) {
      addNew(selection.first);
    }
    return;
  }
  for (const std::string& name : selection.names) {
    addNew(JoinPath(selection.first, name, style));
    if (observer.StopRequested()) {
      return;
    }
  }
}

namespace {

// Adds each folder's block as the walk reaches it and names its subfolders in
// CompareFileNames order.
class FolderAdder final : public shared::fs::FolderWalkVisitor {
 public:
  FolderAdder(FileList& list, bool includeSubfolders, shared::text::PathStyle style,
              AddObserver& observer)
      : list_(list), includeSubfolders_(includeSubfolders), style_(style), observer_(observer) {}

  bool Stopped() const { return stopped_; }

  bool VisitFolder(const std::string& folder,
                   std::optional<std::vector<shared::fs::FolderEntry>> listing,
                   std::vector<std::string>& subfolders) override {
    std::vector<shared::fs::FolderEntry> files;
    if (!listing) {
      observer_.FolderNotListed(folder);
    } else {
      for (shared::fs::FolderEntry& entry : *listing) {
        switch (entry.kind) {
          case shared::fs::EntryKind::Folder:
            if (includeSubfolders_) {
              subfolders.push_back(std::move(entry.name));
            }
            break;
          case shared::fs::EntryKind::FolderLink:
            break;  // never entered, and not a file either
          case shared::fs::EntryKind::File:
          case shared::fs::EntryKind::Other:
            // Our own temporary files are no pages of the user's: one that a killed run
            // left as a second name of a page came first in the folder and took the
            // page's place in the list as the same file, so the page went unread.
            if (!shared::fs::TemporaryFileProcess(entry.name)) {
              files.push_back(std::move(entry));
            }
            break;
        }
      }
    }
    stopped_ = observer_.StopRequested();
    AddBlock(folder, files);
    if (stopped_) {
      return false;
    }
    // Inserting each name before the first greater one gives a stable sort.
    std::stable_sort(
        subfolders.begin(), subfolders.end(),
        [](const std::string& a, const std::string& b) { return CompareFileNames(a, b) < 0; });
    return true;
  }

 private:
  void AddBlock(const std::string& folder, const std::vector<shared::fs::FolderEntry>& files) {
    struct Kept {
      std::string path;
      shared::fs::FileIdentity identity;
    };
    const std::size_t start = list_.Count();
    std::vector<Kept> block;
    std::string lastKeptPath;
    for (const shared::fs::FolderEntry& entry : files) {
      lastKeptPath = JoinPath(folder, entry.name, style_);
      if (list_.FindInFileList(lastKeptPath, start) == -1) {
        block.push_back({lastKeptPath, entry.identity});
      }
    }
    std::stable_sort(block.begin(), block.end(), [](const Kept& a, const Kept& b) {
      return CompareFileNames(a.path, b.path) < 0;
    });
    // In list order, the first path of a file stays: the one before the block, or the
    // first in the block. Appending as it goes lets the list's index find the earlier.
    for (Kept& kept : block) {
      if (const int same = list_.FindByIdentity(kept.identity, list_.Count()); same != -1) {
        observer_.SameFileLeftOut(kept.path, static_cast<std::size_t>(same));
      } else {
        list_.Append(std::move(kept.path), kept.identity);
      }
    }
    if (!files.empty()) {
      observer_.FolderBlockAdded(start, list_.Count() - start, lastKeptPath);
    }
  }

  FileList& list_;
  const bool includeSubfolders_;
  const shared::text::PathStyle style_;
  AddObserver& observer_;
  bool stopped_ = false;
};

}  // namespace

bool AddFolder(FileList& list, shared::fs::FileSystem& fs, bool includeSubfolders,
               const std::string& folder, shared::text::PathStyle style, AddObserver& observer) {
  list.Places().AddFolder(folder, includeSubfolders);
  FolderAdder adder(list, includeSubfolders, style, observer);
  shared::fs::WalkFolders(fs, folder, shared::text::FileSeparator(style), adder);
  return adder.Stopped();
}

}  // namespace hrefwise::setup
