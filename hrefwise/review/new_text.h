// Reading a record's proposal (`newText`): its "???" marker, its enclosing double quotes
// and the value between them, and the category that the review shows for the record.
#pragma once

#include <string>
#include <string_view>

#include "hrefwise/scan/link_table.h"

namespace hrefwise::review {

inline constexpr std::string_view kRelativeMarker = "???";

struct NewTextParts {
  bool marker = false;        // the text begins with "???"
  std::string_view rest;      // the text after the marker (all of it without one)
  bool quoted = false;        // rest has two or more characters, a '"' at each end
  std::string_view value;     // rest without its enclosing quotes
  std::string_view compared;  // rest without its opening quote (the closing one stays)
};

// The views point into `newText`, which must outlive them.
NewTextParts ParseNewText(std::string_view newText);

enum class Category {
  DoNotChange,              // foundText equals the compared text byte for byte
  Delete,                   // the value is empty
  ReplaceWithRelativePath,  // the marker is there
  Replace,                  // everything else
};

Category CategoryOf(std::string_view foundText, std::string_view newText);
inline Category CategoryOf(const scan::LinkRecord& record) {
  return CategoryOf(record.foundText(), record.newText());
}

// True for the proposals that ask for an empty value: "" and exactly two double quotes.
bool IsEmptyProposal(std::string_view newText);

}  // namespace hrefwise::review
