// SHA-256 as the command line's plans name it; the engine's own (shared/hash/sha256.h).
#pragma once

#include "shared/hash/sha256.h"

namespace hrefwise::cli {

using shared::hash::HexOf;
using shared::hash::Sha256;
using shared::hash::Sha256Engine;
using shared::hash::Sha256Hex;
using shared::hash::ShaExtensionsAvailable;

}  // namespace hrefwise::cli
