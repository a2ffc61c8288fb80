// The search options page (step 2, dialog 104): nine check boxes whose live states the
// scan reads when it runs.
#pragma once

#include "hrefwise/scan/scan_options.h"

namespace platform {
class Dialog;
struct Message;
}  // namespace platform

namespace hrefwise::setup {

bool SearchOptionsPageProc(platform::Dialog& page, const platform::Message& message);

// The page window recorded at its initialisation (nullptr before).
platform::Dialog* SearchOptionsPageWindow();

// The boxes as they stand now.
scan::ScanOptions ReadSearchOptions();

}  // namespace hrefwise::setup
