/*
 * Maps a tag name and the deletion options to one treatment, keeping no state between calls. The
 * name is tried against one group of tags after another, and the first group that holds it
 * decides. Image and background tags each follow an option of their own through a shared helper,
 * while links, areas, embedded elements and styles all follow the text link option.
 */
#include "hrefwise/rewrite/delete_treatment.h"

#include <array>

#include "shared/text/document_buffer.h"

namespace hrefwise::rewrite {
namespace {

// The length test comes first: it keeps "<A" from matching "<ABBR" and keeps the index inside `b`.
bool SameNameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!shared::text::SameCharNoCase(a[i], b[i])) {
      return false;
    }
  }
  return true;
}

template <std::size_t N>
bool IsOneOf(std::string_view name, const std::array<std::string_view, N>& names) {
  for (std::string_view candidate : names) {
    if (SameNameNoCase(name, candidate)) {
      return true;
    }
  }
  return false;
}

constexpr std::array<std::string_view, 5> kBackgroundTags = {"<INPUT", "<BODY", "<TABLE", "<TD",
                                                             "<TR"};
constexpr std::array<std::string_view, 2> kAreaTags = {"<AREA", "<LINK"};
constexpr std::array<std::string_view, 5> kEmbeddedTags = {"<BGSOUND", "<SCRIPT", "<APPLET",
                                                           "<EMBED", "<IFRAME"};

// The image and background groups differ just in `replace`, which the caller passes in. Leave and
// None both take the default branch.
DeleteTreatment ForUrlGroup(UrlTreatment choice, DeleteTreatment replace) {
  switch (choice) {
    case UrlTreatment::MakeEmpty:
      return DeleteTreatment::MakeEmpty;
    case UrlTreatment::Replace:
      return replace;
    default:
      return DeleteTreatment::None;
  }
}

}  // namespace

DeleteTreatment ChooseDeleteTreatment(std::string_view tagName, const DeletionOptions& options) {
  const TextLinkTreatment text = options.textLinks;
  if (SameNameNoCase(tagName, "<IMG")) {
    return ForUrlGroup(options.imageUrls, DeleteTreatment::ReplaceImage);
  }
  if (IsOneOf(tagName, kBackgroundTags)) {
    return ForUrlGroup(options.backgroundUrls, DeleteTreatment::ReplaceBackground);
  }
  if (SameNameNoCase(tagName, "<A")) {
    if (text == TextLinkTreatment::ConvertToText) {
      return DeleteTreatment::ConvertToText;
    }
    return text == TextLinkTreatment::MakeEmpty ? DeleteTreatment::WriteHash
                                                : DeleteTreatment::None;
  }
  // In HTML these elements have no content that could stay as text, so ConvertToText gives "#"
  // here just as MakeEmpty does.
  if (IsOneOf(tagName, kAreaTags)) {
    return text == TextLinkTreatment::ConvertToText || text == TextLinkTreatment::MakeEmpty
               ? DeleteTreatment::WriteHash
               : DeleteTreatment::None;
  }
  // Kept in a variable because MakeEmpty parts the two again: "<IFRAME" gets MakeEmpty, "<STYLE"
  // gets WriteHash.
  const bool embedded = IsOneOf(tagName, kEmbeddedTags);
  if (embedded || SameNameNoCase(tagName, "<STYLE")) {
    if (text == TextLinkTreatment::ConvertToText) {
      return DeleteTreatment::RemoveTags;
    }
    if (text == TextLinkTreatment::MakeEmpty) {
      return embedded ? DeleteTreatment::MakeEmpty : DeleteTreatment::WriteHash;
    }
  }
  return DeleteTreatment::None;
}

}  // namespace hrefwise::rewrite
