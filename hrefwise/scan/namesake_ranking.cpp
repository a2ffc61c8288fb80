#include "hrefwise/scan/namesake_ranking.h"

namespace hrefwise::scan {
namespace {

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

bool SameFolder(std::string_view a, std::string_view b) {
  return setup::CompareFileNames(a, b) == 0;
}

// Every element of `path` with its start, empty and "." elements left out.
struct Element {
  std::string_view text;
  std::size_t start;
};
void Elements(std::string_view path, std::vector<Element>& elements) {
  elements.clear();
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = start;
    while (end < path.size() && !IsSeparator(path[end])) {
      ++end;
    }
    const std::string_view text = path.substr(start, end - start);
    if (!text.empty() && text != ".") {
      elements.push_back({text, start});
    }
    start = end + 1;
  }
}

}  // namespace

void FolderElements(std::string_view path, std::vector<std::string_view>& folders) {
  folders.clear();
  std::size_t start = 0;
  while (true) {
    std::size_t end = start;
    while (end < path.size() && !IsSeparator(path[end])) {
      ++end;
    }
    if (end == path.size()) {
      return;  // the file name
    }
    const std::string_view text = path.substr(start, end - start);
    if (text == "..") {
      if (!folders.empty()) {
        folders.pop_back();
      }
    } else if (!text.empty() && text != ".") {
      folders.push_back(text);
    }
    start = end + 1;
  }
}

std::size_t CommonFolderSuffix(const std::vector<std::string_view>& a,
                               const std::vector<std::string_view>& b) {
  std::size_t common = 0;
  while (common < a.size() && common < b.size() &&
         SameFolder(a[a.size() - 1 - common], b[b.size() - 1 - common])) {
    ++common;
  }
  return common;
}

void RankNamesakes(const setup::FileList& files, std::string_view nameOf,
                   std::string_view namedPath, NamesakeChoice& choice) {
  choice.tied.clear();
  const std::vector<std::size_t>& namesakes = files.EntriesNamed(nameOf);
  choice.namesakes = namesakes.size();
  if (namesakes.empty()) {
    choice.target = -1;
    return;
  }
  choice.target = static_cast<std::int32_t>(namesakes.front());
  if (namesakes.size() == 1) {
    return;
  }
  thread_local std::vector<std::string_view> linkFolders;
  thread_local std::vector<std::string_view> candidateFolders;
  FolderElements(namedPath, linkFolders);
  std::size_t best = 0;
  for (const std::size_t index : namesakes) {
    FolderElements(files.Entry(index), candidateFolders);
    const std::size_t common = CommonFolderSuffix(linkFolders, candidateFolders);
    if (common > best || choice.tied.empty()) {
      best = common;
      choice.tied.clear();
    }
    if (common == best) {
      choice.tied.push_back(static_cast<std::int32_t>(index));
    }
  }
  choice.target = choice.tied.front();
  if (choice.tied.size() == 1) {
    choice.tied.clear();
  }
}

bool MayVote(std::string_view linkText) {
  if (linkText.empty() || IsSeparator(linkText.front())) {
    return false;
  }
  thread_local std::vector<Element> elements;
  Elements(linkText, elements);
  for (const Element& element : elements) {
    if (element.text == "..") {
      return false;
    }
  }
  return true;
}

std::string_view VotedFolder(const setup::FileList& files, std::string_view linkText) {
  thread_local std::vector<Element> link;
  thread_local std::vector<Element> candidate;
  Elements(linkText, link);
  if (link.empty()) {
    return {};
  }
  std::string_view folder;
  int matches = 0;
  for (const std::size_t index : files.EntriesNamed(linkText)) {
    const std::string& path = files.Entry(index);
    Elements(path, candidate);
    if (candidate.size() <= link.size()) {
      continue;  // F must be a folder of its own
    }
    const std::size_t offset = candidate.size() - link.size();
    bool ends = true;
    for (std::size_t i = 0; i < link.size() && ends; ++i) {
      ends = SameFolder(candidate[offset + i].text, link[i].text);
    }
    if (ends) {
      if (++matches > 1) {
        return {};
      }
      folder = std::string_view(path).substr(0, candidate[offset].start);
    }
  }
  return folder;
}

std::string WithoutDotElements(std::string_view linkText, shared::text::PathStyle style) {
  thread_local std::vector<Element> elements;
  Elements(linkText, elements);
  std::string joined;
  for (const Element& element : elements) {
    if (!joined.empty()) {
      joined += shared::text::FileSeparator(style);
    }
    joined += element.text;
  }
  return joined;
}

void PageVotes::StartPage(std::int32_t page) {
  if (fileIndex != page) {
    fileIndex = page;
    votes.clear();
    pending.clear();
  }
}

void PageVotes::AddVote(std::string_view folder) {
  for (Vote& vote : votes) {
    if (SameFolder(vote.folder, folder)) {
      ++vote.count;
      return;
    }
  }
  votes.push_back({std::string(folder), 1});
}

const std::string* PageVotes::WinningFolder() const {
  const Vote* best = nullptr;
  for (const Vote& vote : votes) {
    if (best == nullptr || vote.count > best->count) {
      best = &vote;
    }
  }
  return best == nullptr ? nullptr : &best->folder;
}

}  // namespace hrefwise::scan
