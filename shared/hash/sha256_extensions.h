// The SHA-256 compression over the x86 SHA instructions, and whether this processor has
// them. Internal to sha256.cpp; elsewhere the extensions are reached through Sha256.
#pragma once

#include <cstddef>
#include <cstdint>

namespace shared::hash::detail {

// True when the build targets x86-64 and the processor reports the SHA, SSSE3 and
// SSE4.1 instructions; asked of the processor once.
bool ShaExtensionsUsable();

// Compresses `blocks` 64-byte blocks into `state` (the eight working words, in the
// standard order) with the 64 round constants `rounds`. Only where ShaExtensionsUsable().
void CompressWithShaExtensions(std::uint32_t* state, const std::uint32_t* rounds,
                               const std::uint8_t* data, std::size_t blocks);

}  // namespace shared::hash::detail
