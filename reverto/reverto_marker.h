// How Reverto's window is found by Hrefwise's Reverto button: the window is announced
// under its title and answers a knock with this marker. Hrefwise is built with the same
// value (Reverto links nothing of Hrefwise, so the value is written down in both).
#pragma once

#include <cstdint>
#include <string_view>

namespace reverto {

inline constexpr std::uint32_t kRevertoMarker = 0x52565254;  // "RVRT"
// The main window's title, which is also the name it is found by.
inline constexpr std::string_view kRevertoTitle = "Reverto";

}  // namespace reverto
