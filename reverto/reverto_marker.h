// The marker and title under which Reverto's window is announced (the one definition is
// shared/window/reverto_marker.h, which Hrefwise's Reverto button knocks with).
#pragma once

#include "shared/window/reverto_marker.h"

namespace reverto {

using shared::window::kRevertoMarker;
using shared::window::kRevertoTitle;

}  // namespace reverto
