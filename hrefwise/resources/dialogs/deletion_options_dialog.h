// Dialog 119: the link deletion options page, four radio groups, two replacement URLs
// and two check boxes.
#pragma once

#include "platform/dialog_template.h"

namespace hrefwise::resources {

inline constexpr int kDeletionOptionsDialogId = 119;
// " Broken Text Links "
inline constexpr int kTextLeaveRadio = 1040;
inline constexpr int kTextConvertRadio = 1041;
inline constexpr int kTextEmptyRadio = 1042;
// " Broken Image URLs "
inline constexpr int kImageLeaveRadio = 1043;
inline constexpr int kImageEmptyRadio = 1044;
inline constexpr int kImageReplaceRadio = 1045;
inline constexpr int kImageUrlEdit = 1069;
inline constexpr int kImageBrowseButton = 1073;
// " Broken Background Image URLs "
inline constexpr int kBackgroundLeaveRadio = 1046;
inline constexpr int kBackgroundEmptyRadio = 1047;
inline constexpr int kBackgroundReplaceRadio = 1048;
inline constexpr int kBackgroundUrlEdit = 1071;
inline constexpr int kBackgroundBrowseButton = 1074;
// " Other URLs and Links "
inline constexpr int kOtherLeaveRadio = 1049;
inline constexpr int kOtherEmptyRadio = 1050;

inline constexpr int kRelativeReplacementsBox = 1075;
inline constexpr int kMakeBackupsBox = 1055;

const platform::DialogTemplate& DeletionOptionsDialog();

}  // namespace hrefwise::resources
