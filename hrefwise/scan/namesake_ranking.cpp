#include "hrefwise/scan/namesake_ranking.h"

#include <algorithm>

#include "shared/text/document_buffer.h"

namespace hrefwise::scan {
namespace {

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

bool SameFolder(std::string_view a, std::string_view b) {
  return setup::CompareFileNames(a, b) == 0;
}

// SameFolder for two paths of folders, compared from their ends, where paths of one site
// differ first.
bool SamePathFromEnd(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = a.size(); i-- > 0;) {
    if (!shared::text::SameCharNoCase(a[i], b[i])) {
      return false;
    }
  }
  return true;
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

// The element of `path` that ends at `end` (exclusive), or the first before it when that
// one is empty or "."; [start, end) is it. False when none is left.
bool PreviousElement(std::string_view path, std::size_t& end, std::size_t& start) {
  while (true) {
    start = end;
    while (start > 0 && !IsSeparator(path[start - 1])) {
      --start;
    }
    const std::string_view element = path.substr(start, end - start);
    if (!element.empty() && element != ".") {
      return true;
    }
    if (start == 0) {
      return false;
    }
    end = start - 1;
  }
}

// Where in `path` the elements that end it like `link` (compared folder by folder) begin,
// when some folder stands before them; npos otherwise.
std::size_t StartOfEnding(std::string_view path, const std::vector<Element>& link) {
  std::size_t end = path.size();
  std::size_t start = 0;
  for (std::size_t i = link.size(); i-- > 0;) {
    if (!PreviousElement(path, end, start) ||
        !SameFolder(path.substr(start, end - start), link[i].text) || start == 0) {
      return std::string_view::npos;
    }
    end = start - 1;
  }
  std::size_t before = 0;
  return PreviousElement(path, end, before) ? start : std::string_view::npos;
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
  // Plain locals, not thread_local: objects with destructors in thread storage are freed
  // at a worker's end, and the Windows threads library frees them twice.
  std::vector<std::string_view> linkFolders;
  std::vector<std::string_view> candidateFolders;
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
  if (choice.tied.size() == 1) {
    choice.target = choice.tied.front();
    choice.tied.clear();
    return;
  }
  // Among tied namesakes, one whose name has the link's very letter case comes first: on a
  // disk that tells "X.GIF" from "x.gif" it is the file the link names.
  const std::string_view name = setup::FileNameOfPath(nameOf);
  const auto exact = std::find_if(choice.tied.begin(), choice.tied.end(), [&](std::int32_t at) {
    return setup::FileNameOfPath(files.Entry(static_cast<std::size_t>(at))) == name;
  });
  if (exact != choice.tied.end()) {
    std::rotate(choice.tied.begin(), exact, exact + 1);  // the others keep their list order
  }
  choice.target = choice.tied.front();
}

bool MayVote(std::string_view linkText) {
  if (linkText.empty() || IsSeparator(linkText.front())) {
    return false;
  }
  std::vector<Element> elements;
  Elements(linkText, elements);
  for (const Element& element : elements) {
    if (element.text == "..") {
      return false;
    }
  }
  return true;
}

std::string_view VotedFolder(const setup::FileList& files, std::string_view linkText) {
  std::vector<Element> link;
  Elements(linkText, link);
  if (link.empty()) {
    return {};
  }
  std::string_view folder;
  int matches = 0;
  for (const std::size_t index : files.EntriesNamed(linkText)) {
    const std::string_view path = files.Entry(index);
    const std::size_t start = StartOfEnding(path, link);
    if (start == std::string_view::npos) {
      continue;
    }
    if (++matches > 1) {
      return {};
    }
    folder = path.substr(0, start);
  }
  return folder;
}

std::string WithoutDotElements(std::string_view linkText, shared::text::PathStyle style) {
  std::vector<Element> elements;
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
    if (SamePathFromEnd(vote.folder, folder)) {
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
