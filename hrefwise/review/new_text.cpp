/*
 * Splits a proposal into views of the caller's text, without copying, and derives the review
 * category from the parts.
 */
#include "hrefwise/review/new_text.h"

namespace hrefwise::review {

NewTextParts ParseNewText(std::string_view newText) {
  NewTextParts parts;
  parts.marker = newText.starts_with(kRelativeMarker);
  parts.rest = parts.marker ? newText.substr(kRelativeMarker.size()) : newText;
  // The size test keeps a lone quote, both first and last character, from counting as a pair.
  parts.quoted = parts.rest.size() >= 2 && parts.rest.front() == '"' && parts.rest.back() == '"';
  parts.value = parts.quoted ? parts.rest.substr(1, parts.rest.size() - 2) : parts.rest;
  parts.compared = parts.quoted ? parts.rest.substr(1) : parts.rest;
  return parts;
}

Category CategoryOf(std::string_view foundText, std::string_view newText) {
  const NewTextParts parts = ParseNewText(newText);
  // Comes first, so an empty proposal for an empty found text means no change, not deletion.
  if (foundText == parts.compared) {
    return Category::DoNotChange;
  }
  if (parts.value.empty()) {
    return Category::Delete;
  }
  return parts.marker ? Category::ReplaceWithRelativePath : Category::Replace;
}

bool IsEmptyProposal(std::string_view newText) {
  return newText.empty() || newText == "\"\"";
}

}  // namespace hrefwise::review
