/*
 * Cuts an address at its first "::" into file and topic, takes the window name off the topic, and
 * joins the rest into one page path with forward slashes. It works on text alone, so a mapped page
 * need not exist.
 */
#include "platform/help_address.h"

#include <vector>

namespace platform {
namespace {

bool EndsWithChmExtension(std::string_view path) {
  if (path.size() < 4) {
    return false;
  }
  const std::string_view tail = path.substr(path.size() - 4);
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return tail[0] == '.' && lower(tail[1]) == 'c' && lower(tail[2]) == 'h' && lower(tail[3]) == 'm';
}

// The path with every '\' as '/'.
std::string Slashed(std::string_view path) {
  std::string result(path);
  for (char& c : result) {
    if (c == '\\') {
      c = '/';
    }
  }
  return result;
}

}  // namespace

std::optional<HelpLocation> MapHelpAddress(std::string_view address) {
  const auto separator = address.find("::");
  if (separator == std::string_view::npos) {
    return std::nullopt;
  }
  const std::string_view file = address.substr(0, separator);
  std::string_view topic = address.substr(separator + 2);
  HelpLocation location;
  // Cut before the topic is split, or the window name would stay in the last path part. The last
  // '>' counts.
  if (const auto window = topic.rfind('>'); window != std::string_view::npos) {
    location.window = std::string(topic.substr(window + 1));
    topic = topic.substr(0, window);
  }
  // Four characters are the bare extension, which leaves no name for the folder.
  if (!EndsWithChmExtension(file) || file.size() == 4) {
    return std::nullopt;
  }
  // The topic's parts, with "." dropped and ".." taken back, never above the help folder.
  std::vector<std::string_view> parts;
  std::string_view rest = topic;
  while (!rest.empty()) {
    const auto end = rest.find_first_of("/\\");
    const std::string_view part = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (part.empty() || part == ".") {
      continue;
    }
    // "Files/./sub/../step2.htm" holds Files, sub, then Files again, and ends as Files, step2.htm.
    // A ".." with nothing left to take back refuses the whole address.
    if (part == "..") {
      if (parts.empty()) {
        return std::nullopt;
      }
      parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  if (parts.empty()) {
    return std::nullopt;
  }
  // Only the file part still needs its separators changed; the topic was split at both kinds.
  location.page = Slashed(file.substr(0, file.size() - 4));
  for (const std::string_view part : parts) {
    location.page += '/';
    location.page += part;
  }
  return location;
}

}  // namespace platform
