// Binary resources compiled into the program (GIF pictures, bitmaps, icons, cursors),
// found by type and number as the programs were designed to find them.
//
// A program's CMakeLists declares them with hrefwise_add_resources (cmake/
// HrefwiseResources.cmake), which turns each file into a generated source that registers
// its bytes here before main runs. Add them to an executable (a program or a test), not
// to a static library, so that the linker keeps the registration.
//
// Backend-neutral (resources.cpp): a backend defines nothing here; it reads its icons and
// cursors through FindResource. The table is written before main and only read after
// it, so FindResource may be called from any thread; RegisterResource only before other
// threads start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace platform {

// Resource types by the names the programs use.
inline constexpr std::string_view kGifResourceType = "GIFBITMAP";
inline constexpr std::string_view kBitmapResourceType = "BITMAP";
inline constexpr std::string_view kIconResourceType = "ICON";
inline constexpr std::string_view kCursorResourceType = "CURSOR";

// The bytes of the resource of that type (letter case ignored) and number, or nullopt.
// The bytes live as long as the program.
std::optional<std::span<const std::uint8_t>> FindResource(std::string_view type, int number);

// Registers a resource; a later registration of the same type and number replaces the
// earlier one. `type` and `bytes` must live as long as the program (static data).
void RegisterResource(std::string_view type, int number, std::span<const std::uint8_t> bytes);

// Used by the generated sources: registers one resource when constructed.
struct ResourceRegistration {
  ResourceRegistration(std::string_view type, int number, const std::uint8_t* data,
                       std::size_t size) {
    RegisterResource(type, number, std::span<const std::uint8_t>(data, size));
  }
};

}  // namespace platform
