// Shell-style patterns for the URLs a check passes over: '*' matches any run of
// characters, '/' included; '?' one character; "[...]" one character of a set (a range
// "a-z", "!" or "^" first for the set's complement); '\' takes the next character as it
// stands. Characters are bytes and are compared with letter case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hrefwise::check {

bool MatchesShellPattern(std::string_view pattern, std::string_view text);

// The patterns of an ignore file: one a line, surrounding white space dropped; empty
// lines and lines that begin with '#' are none; a UTF-8 byte-order mark is left out.
std::vector<std::string> ParseIgnoreFile(std::string_view text);

class IgnoreList {
 public:
  void Add(std::string pattern) { patterns_.push_back(std::move(pattern)); }
  bool Empty() const { return patterns_.empty(); }
  // True when some pattern matches the whole of `url`.
  bool Matches(std::string_view url) const;

 private:
  std::vector<std::string> patterns_;
};

}  // namespace hrefwise::check
