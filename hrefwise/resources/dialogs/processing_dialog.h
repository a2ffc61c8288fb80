// Dialog 107: the processing page, a log list, a progress bar and a status line.
#pragma once

#include "platform/dialog_template.h"

namespace hrefwise::resources {

inline constexpr int kProcessingDialogId = 107;
inline constexpr int kProcessingLogList = 1027;
inline constexpr int kProcessingProgress = 1025;
inline constexpr int kProcessingStatusText = 1035;

const platform::DialogTemplate& ProcessingDialog();

}  // namespace hrefwise::resources
