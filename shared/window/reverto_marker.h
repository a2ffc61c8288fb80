// How Reverto's window is found by Hrefwise's Reverto button: the window is announced
// under its title and answers a knock with this marker. Both programs take the value
// from here (Reverto links nothing of Hrefwise).
#pragma once

#include <cstdint>
#include <string_view>

namespace shared::window {

inline constexpr std::uint32_t kRevertoMarker = 0x52565254;  // "RVRT"
// Reverto's main window's title, which is also the name it is found by.
inline constexpr std::string_view kRevertoTitle = "Reverto";

}  // namespace shared::window
