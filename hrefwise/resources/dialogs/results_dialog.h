// Dialog 106: the search results page, one list line per group of found URLs, two boxes
// that hide groups by kind, and the controls that choose a group's replacement.
#pragma once

#include "platform/dialog_template.h"

namespace hrefwise::resources {

inline constexpr int kResultsDialogId = 106;
inline constexpr int kResultsList = 1036;
inline constexpr int kResultsLabel = 1054;
inline constexpr int kHideDeleteBox = 1028;
inline constexpr int kHideReplaceBox = 1029;
inline constexpr int kReplacementEdit = 1037;
inline constexpr int kApplyButton = 1078;
inline constexpr int kBrowseButton = 1038;
inline constexpr int kDoNotChangeButton = 1039;
inline constexpr int kUseRelativePathBox = 1075;

const platform::DialogTemplate& ResultsDialog();

}  // namespace hrefwise::resources
