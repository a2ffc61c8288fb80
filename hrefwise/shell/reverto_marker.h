// The value by which Hrefwise recognises Reverto's window: Reverto answers a knock on
// its window with it. Both programs are built with the same value.
#pragma once

#include <cstdint>
#include <string_view>

namespace hrefwise::shell {

inline constexpr std::uint32_t kRevertoMarker = 0x52565254;  // "RVRT"
inline constexpr std::string_view kRevertoTitle = "Reverto";

}  // namespace hrefwise::shell
