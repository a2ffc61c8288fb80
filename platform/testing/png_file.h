// Captured pixels saved as a PNG file, for backends with no image writer of their own:
// 8-bit RGB, the image data in stored (uncompressed) deflate blocks, which every PNG
// reader takes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/testing/test_harness.h"

namespace platform::testing {

std::vector<std::uint8_t> EncodePng(const Capture& capture);
// Writes the file whole (UTF-8 path); false on any failure.
bool WritePngFile(const std::string& path, const Capture& capture);

}  // namespace platform::testing
