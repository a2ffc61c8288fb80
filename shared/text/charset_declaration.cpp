#include "shared/text/charset_declaration.h"

#include <algorithm>
#include <cstddef>

namespace shared::text {
namespace {

constexpr std::size_t kPrescanBytes = 1024;  // how far a browser looks for the declaration

char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

bool StartsWithNoCase(std::string_view text, std::string_view lowerPrefix) {
  return text.size() >= lowerPrefix.size() &&
         std::equal(lowerPrefix.begin(), lowerPrefix.end(), text.begin(),
                    [](char a, char b) { return a == LowerAscii(b); });
}

// The names of Windows-1252 that browsers take: ISO-8859-1 and ASCII among them, since
// they read both as Windows-1252.
constexpr std::string_view kWindows1252Names[] = {
    "windows-1252", "x-cp1252",  "cp1252",     "iso-8859-1", "iso8859-1",       "iso88591",
    "iso_8859-1",   "iso-ir-100", "latin1",    "l1",         "iso_8859-1:1987", "cp819",
    "ibm819",       "csisolatin1", "us-ascii", "ascii",      "ansi_x3.4-1968"};

bool EndsCharsetName(char c) {
  return c == '"' || c == '\'' || c == ';' || c == ',' || c == '>' || c == '/' || c == ' ' ||
         c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

DeclaredCharset CharsetNamed(std::string_view text) {
  if (StartsWithNoCase(text, "utf-8") || StartsWithNoCase(text, "utf8")) {
    return DeclaredCharset::Utf8;
  }
  std::size_t length = 0;
  while (length < text.size() && !EndsCharsetName(text[length])) {
    ++length;
  }
  if (length == text.size()) {
    return DeclaredCharset::Other;  // cut off by the end of the bytes looked at
  }
  const std::string_view name = text.substr(0, length);
  for (const std::string_view known : kWindows1252Names) {
    if (name.size() == known.size() && StartsWithNoCase(name, known)) {
      return DeclaredCharset::Windows1252;
    }
  }
  return DeclaredCharset::Other;
}

bool IsDeclarationSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// True when `at` lies inside a meta tag: the last '<' before it opens "meta" and no '>'
// stands between them.
bool InsideMetaTag(std::string_view head, std::size_t at) {
  const std::size_t open = head.rfind('<', at);
  return open != std::string_view::npos &&
         head.substr(open, at - open).find('>') == std::string_view::npos &&
         StartsWithNoCase(head.substr(open + 1), "meta") && open + 5 < head.size() &&
         (IsDeclarationSpace(head[open + 5]) || head[open + 5] == '/');
}

}  // namespace

DeclaredCharset DeclaredCharsetOf(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) {
    return DeclaredCharset::Utf8;
  }
  const std::string_view head = bytes.substr(0, kPrescanBytes);
  constexpr std::string_view kCharset = "charset";
  for (std::size_t at = 0; at + kCharset.size() <= head.size(); ++at) {
    if (!StartsWithNoCase(head.substr(at), kCharset)) {
      continue;
    }
    std::size_t i = at + kCharset.size();
    while (i < head.size() && IsDeclarationSpace(head[i])) {
      ++i;
    }
    // A style sheet's rule opens the file; a page's declaration stands in a meta tag.
    const bool styleRule = at == 1 && head[0] == '@';
    if (!styleRule) {
      if (i >= head.size() || head[i] != '=' || !InsideMetaTag(head, at)) {
        continue;  // the word in a text or in another tag, not a declaration
      }
      ++i;
    }
    while (i < head.size() && (IsDeclarationSpace(head[i]) || head[i] == '"' || head[i] == '\'')) {
      ++i;
    }
    // The first declaration is the one that counts.
    return CharsetNamed(head.substr(i));
  }
  return DeclaredCharset::None;
}

}  // namespace shared::text
