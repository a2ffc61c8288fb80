// The value by which Hrefwise recognises Reverto's window, and its title (the one
// definition is shared/window/reverto_marker.h, which Reverto announces itself with).
#pragma once

#include "shared/window/reverto_marker.h"

namespace hrefwise::shell {

using shared::window::kRevertoMarker;
using shared::window::kRevertoTitle;

}  // namespace hrefwise::shell
