#include "platform/resources.h"

#include <map>
#include <string>
#include <utility>

namespace platform {
namespace {

std::string FoldCase(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return folded;
}

// Built on first use: the generated registrations run during static initialisation, in
// an order between files that nothing fixes.
std::map<std::pair<std::string, int>, std::span<const std::uint8_t>>& Table() {
  static std::map<std::pair<std::string, int>, std::span<const std::uint8_t>> table;
  return table;
}

}  // namespace

std::optional<std::span<const std::uint8_t>> FindResource(std::string_view type, int number) {
  const auto& table = Table();
  const auto found = table.find({FoldCase(type), number});
  if (found == table.end()) {
    return std::nullopt;
  }
  return found->second;
}

void RegisterResource(std::string_view type, int number, std::span<const std::uint8_t> bytes) {
  Table()[{FoldCase(type), number}] = bytes;
}

}  // namespace platform
