#include "hrefwise/check/local_paths.h"

#include "shared/text/document_buffer.h"

namespace hrefwise::check {
namespace {

using shared::text::IsSeparator;
using shared::text::PathStyle;

constexpr std::size_t kNotAbsolute = std::string::npos;

bool IsAsciiLetter(char ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

// A separator of a path in file-path form: in the Posix style a '\\' there is a
// character of a name (the links' own separators are converted before that form).
bool Separates(char ch, PathStyle style) {
  return style == PathStyle::Posix ? ch == '/' : IsSeparator(ch);
}

std::size_t SeparatorFrom(std::string_view path, std::size_t from,
                          PathStyle style = PathStyle::Windows) {
  while (from < path.size() && !Separates(path[from], style)) {
    ++from;
  }
  return from;
}

// The length of the root that opens `path`: none for Posix's "/", "C:" for a drive,
// "\\server\share" for a share; kNotAbsolute when nothing absolute opens it.
std::size_t RootLength(std::string_view path, PathStyle style) {
  if (style == PathStyle::Posix) {
    return !path.empty() && IsSeparator(path.front()) ? 0 : kNotAbsolute;
  }
  if (path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == ':') {
    return path.size() == 2 || IsSeparator(path[2]) ? 2 : kNotAbsolute;  // not "C:a.htm"
  }
  if (path.size() >= 3 && IsSeparator(path[0]) && IsSeparator(path[1]) && !IsSeparator(path[2])) {
    const std::size_t serverEnd = SeparatorFrom(path, 2);
    if (serverEnd + 1 < path.size() && !IsSeparator(path[serverEnd + 1])) {
      return SeparatorFrom(path, serverEnd + 1);
    }
  }
  return kNotAbsolute;
}

// The names of a path, without empty ones.
std::vector<std::string_view> NamesOf(std::string_view path) {
  std::vector<std::string_view> names;
  std::size_t i = 0;
  while (i < path.size()) {
    while (i < path.size() && IsSeparator(path[i])) {
      ++i;
    }
    const std::size_t end = SeparatorFrom(path, i);
    if (end > i) {
      names.push_back(path.substr(i, end - i));
    }
    i = end;
  }
  return names;
}

// True when a Posix path is already as MakeNormal makes it: absolute, without empty
// names (no "//", no separator at the end but the root's) and without "." or "..".
// Most paths a check resolves are; one look at each character tells.
bool IsNormalPosixPath(std::string_view path) {
  if (path.empty() || path.front() != '/') {
    return false;
  }
  const std::size_t size = path.size();
  for (std::size_t i = 0; i + 1 < size; ++i) {
    if (path[i] != '/') {
      continue;
    }
    const char first = path[i + 1];
    if (first == '/') {
      return false;
    }
    if (first == '.' && (i + 2 == size || path[i + 2] == '/' ||
                         (path[i + 2] == '.' && (i + 3 == size || path[i + 3] == '/')))) {
      return false;
    }
  }
  return size == 1 || path.back() != '/';
}

}  // namespace

bool MakeNormal(std::string& path, PathStyle style) {
  if (style == PathStyle::Posix && IsNormalPosixPath(path)) {
    return true;
  }
  const std::size_t root = RootLength(path, style);
  if (root == kNotAbsolute) {
    return false;
  }
  const char separator = shared::text::FileSeparator(style);
  for (std::size_t i = 0; i < root; ++i) {
    if (IsSeparator(path[i])) {
      path[i] = separator;
    }
  }
  // Names are copied forward within the text: what is written never passes what is read.
  std::size_t read = root, written = root;
  const std::size_t size = path.size();
  while (read < size) {
    while (read < size && Separates(path[read], style)) {
      ++read;
    }
    const std::size_t end = SeparatorFrom(path, read, style);
    const std::size_t length = end - read;
    if (length == 0 || (length == 1 && path[read] == '.')) {
      read = end;
      continue;
    }
    if (length == 2 && path[read] == '.' && path[read + 1] == '.') {
      if (written == root) {
        return false;
      }
      written = path.rfind(separator, written - 1);
      read = end;
      continue;
    }
    path[written++] = separator;
    if (written != read) {  // most names of most paths stay where they are
      std::char_traits<char>::move(&path[written], &path[read], length);
    }
    written += length;
    read = end;
  }
  path.resize(written);
  if (written == root) {
    path += separator;
  }
  return true;
}

void MakeFileUrlPath(std::string& path, PathStyle style) {
  const auto isDrive = [&](std::size_t at) {
    return path.size() >= at + 2 && IsAsciiLetter(path[at]) && path[at + 1] == ':';
  };
  if (style != PathStyle::Windows || path.empty()) {
    return;
  }
  if (IsSeparator(path.front())) {
    if (isDrive(1)) {
      path.erase(0, 1);
    }
  } else if (!isDrive(0)) {
    path.insert(0, "\\\\");
  }
}

const std::string* TreeOf(const std::vector<std::string>& trees, std::string_view path,
                          PathStyle style) {
  for (const std::string& tree : trees) {
    if (path.size() < tree.size() || tree.empty()) {
      continue;
    }
    // A drive letter is the same drive in either case; every name is compared as it is.
    const std::size_t from = style == PathStyle::Windows && tree.size() >= 2 && tree[1] == ':' &&
                                     shared::text::SameCharNoCase(tree[0], path[0])
                                 ? 1
                                 : 0;
    if (path.substr(from, tree.size() - from) == std::string_view(tree).substr(from) &&
        (path.size() == tree.size() || IsSeparator(tree.back()) ||
         IsSeparator(path[tree.size()]))) {
      return &tree;
    }
  }
  return nullptr;
}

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

}  // namespace hrefwise::check
