/*
 * Decides whether a URL matches a shell-style pattern, and reads such patterns from text.
 * IgnoreList tries its patterns in the order they were added, through MatchesShellPattern, which
 * hands a "[" and the current byte to MatchSet. ParseIgnoreFile only trims and filters lines: a
 * pattern's syntax is first looked at when it is matched.
 */
#include "hrefwise/check/shell_pattern.h"

namespace hrefwise::check {
namespace {

bool IsBlank(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\f' || ch == '\v';
}

// Matches the set that opens at pattern[p] ("[") against `ch`. Gives the position after
// the set's "]" in `next`; a "[" without a closing "]" is an ordinary character.
bool MatchSet(std::string_view pattern, std::size_t p, unsigned char ch, std::size_t& next,
              bool& isSet) {
  std::size_t i = p + 1;
  bool negate = false;
  if (i < pattern.size() && (pattern[i] == '!' || pattern[i] == '^')) {
    negate = true;
    ++i;
  }
  bool matched = false;
  bool first = true;
  // The first member is taken even when it is "]", so "[]]" is a set that holds "]".
  while (i < pattern.size() && (first || pattern[i] != ']')) {
    first = false;
    unsigned char low = static_cast<unsigned char>(pattern[i]);
    if (low == '\\' && i + 1 < pattern.size()) {
      low = static_cast<unsigned char>(pattern[++i]);
    }
    unsigned char high = low;
    // A '-' just before the closing "]" makes no range: "[a-]" holds 'a' and '-'.
    if (i + 2 < pattern.size() && pattern[i + 1] == '-' && pattern[i + 2] != ']') {
      high = static_cast<unsigned char>(pattern[i + 2]);
      i += 2;
    }
    if (ch >= low && ch <= high) {
      matched = true;
    }
    ++i;
  }
  // `next` is not set here, so the caller has to look at `isSet` first.
  if (i >= pattern.size()) {
    isSet = false;
    return false;
  }
  isSet = true;
  next = i + 1;
  return matched != negate;
}

}  // namespace

bool MatchesShellPattern(std::string_view pattern, std::string_view text) {
  // Iterative matching with one back-up point for the last '*': linear in practice and
  // never exponential, whatever the pattern.
  std::size_t p = 0, t = 0;
  // The pattern position after the last '*', and the text position up to which that '*' has taken
  // characters.
  std::size_t starP = std::string_view::npos, starT = 0;
  while (t < text.size()) {
    if (p < pattern.size()) {
      const char pc = pattern[p];
      if (pc == '*') {
        starP = ++p;
        starT = t;
        continue;
      }
      if (pc == '?') {
        ++p;
        ++t;
        continue;
      }
      if (pc == '[') {
        std::size_t next = 0;
        bool isSet = false;
        const bool matched = MatchSet(pattern, p, static_cast<unsigned char>(text[t]), next, isSet);
        if (isSet) {
          if (matched) {
            p = next;
            ++t;
            continue;
          }
        } else if (text[t] == '[') {
          ++p;
          ++t;
          continue;
        }
      } else {
        std::size_t q = p;
        // A '\' that ends the pattern has nothing to escape and stands for itself.
        if (pc == '\\' && p + 1 < pattern.size()) {
          ++q;
        }
        if (pattern[q] == text[t]) {
          p = q + 1;
          ++t;
          continue;
        }
      }
    }
    if (starP == std::string_view::npos) {
      return false;
    }
    // The last '*' takes one more character and the rest is tried again: "*.pdf" on "a.b.pdf"
    // fails at 'b' after the first '.', then matches from the second. A pattern used up before the
    // text comes here too.
    p = starP;
    t = ++starT;
  }
  // With the text used up, only '*' can still match, each taking nothing.
  while (p < pattern.size() && pattern[p] == '*') {
    ++p;
  }
  return p == pattern.size();
}

std::vector<std::string> ParseIgnoreFile(std::string_view text) {
  // Editors on Windows begin a UTF-8 file with a byte-order mark; it is no pattern's.
  if (text.starts_with("\xEF\xBB\xBF")) {
    text.remove_prefix(3);
  }
  std::vector<std::string> patterns;
  std::size_t start = 0;
  // `start` may equal the size after a final newline; the empty line this gives is dropped below.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      end = text.size();
    }
    std::string_view line = text.substr(start, end - start);
    while (!line.empty() && IsBlank(line.front())) {
      line.remove_prefix(1);
    }
    while (!line.empty() && IsBlank(line.back())) {
      line.remove_suffix(1);
    }
    // Tested after trimming, so an indented '#' also begins a comment; a pattern for "#top" can be
    // written "\#top".
    if (!line.empty() && line.front() != '#') {
      patterns.emplace_back(line);
    }
    start = end + 1;
  }
  return patterns;
}

bool IgnoreList::Matches(std::string_view url) const {
  for (const std::string& pattern : patterns_) {
    if (MatchesShellPattern(pattern, url)) {
      return true;
    }
  }
  return false;
}

}  // namespace hrefwise::check
