// Dialog 108: the About box, with the version, the ownership notice, the credits and the
// maker's web and e-mail addresses as clickable lines.
#pragma once

#include "platform/dialog_template.h"

namespace hrefwise::resources {

inline constexpr int kAboutDialogId = 108;
inline constexpr int kAboutVersion = 1056;
inline constexpr int kAboutNotice = 1062;
inline constexpr int kAboutRoles = 1057;
inline constexpr int kAboutCredits = 1058;
inline constexpr int kAboutWebLabel = 1059;
inline constexpr int kAboutWebLink = 1060;
inline constexpr int kAboutMailLabel = 1063;
inline constexpr int kAboutMailLink = 1061;
inline constexpr int kAboutOkButton = 1;

const platform::DialogTemplate& AboutDialog();

}  // namespace hrefwise::resources
