// The settings of this run: loaded when the wizard starts (settings_store.h) and read by
// the pages while they initialise.
#pragma once

#include "hrefwise/shell/settings.h"

namespace hrefwise::shell {

Settings& CurrentSettings();

}  // namespace hrefwise::shell
