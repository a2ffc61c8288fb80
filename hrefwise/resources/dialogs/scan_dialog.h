// Dialog 105: the scan page, a log list, two progress bars and a status line.
#pragma once

#include "platform/dialog_template.h"

namespace hrefwise::resources {

inline constexpr int kScanDialogId = 105;
inline constexpr int kScanLogList = 1027;
inline constexpr int kScanFileProgress = 1025;
inline constexpr int kScanStepProgress = 1026;
inline constexpr int kScanStatusText = 1035;

const platform::DialogTemplate& ScanDialog();

}  // namespace hrefwise::resources
