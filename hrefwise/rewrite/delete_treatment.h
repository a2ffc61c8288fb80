// What the rewriter does with a record whose proposal is empty (a broken URL), chosen by
// the name of the tag that holds it and the link deletion options.
#pragma once

#include <string_view>

#include "hrefwise/rewrite/deletion_options.h"

namespace hrefwise::rewrite {

enum class DeleteTreatment {
  None,               // the value stays as it is
  MakeEmpty,          // the record's own proposal is written: the delimiters stay, empty
  WriteHash,          // "#" between the value's delimiters
  ReplaceImage,       // the image replacement URL (edit box 1069)
  ReplaceBackground,  // the background replacement URL (edit box 1071)
  ConvertToText,      // the start tag of the link and its end tag go; the content stays
  RemoveTags,         // the element's start and end tag go; the content stays as text
};

// `tagName` is the name as read at the record's tag, "<" included ("<IMG"); empty for a
// value outside tags. Names compare whole, without regard to ASCII letter case.
DeleteTreatment ChooseDeleteTreatment(std::string_view tagName, const DeletionOptions& options);

}  // namespace hrefwise::rewrite
