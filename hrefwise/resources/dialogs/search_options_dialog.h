// Dialog 104: the search options page, nine check boxes in two groups.
#pragma once

#include "platform/dialog_template.h"

namespace hrefwise::resources {

inline constexpr int kSearchOptionsDialogId = 104;
inline constexpr int kTagsInScriptsBox = 1028;
inline constexpr int kProtocolNamesInScriptsBox = 1029;
inline constexpr int kSavedFromCommentBox = 1030;
inline constexpr int kRelativePathsBox = 1031;
inline constexpr int kFindReplacementsBox = 1032;
inline constexpr int kDecodeCharactersBox = 1033;
inline constexpr int kAddWebSchemeBox = 1076;
inline constexpr int kAddMailSchemeBox = 1077;
inline constexpr int kModernLinksBox = 1080;

const platform::DialogTemplate& SearchOptionsDialog();

}  // namespace hrefwise::resources
