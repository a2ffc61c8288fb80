/*
 * Builds names that carry the number of the process making the file, reads that number back from
 * the names in a folder listing, and deletes a file once the FileSystem calls it left over. Writer
 * and parser must agree on prefix, dash and suffix, since a name the parser turns down stays in
 * the folder.
 */
#include "shared/fs/temporary_files.h"

#include <atomic>

#include "shared/fs/process.h"

namespace shared::fs {
namespace {

std::atomic<std::uint64_t> nextSerial{0};

// A decimal number without sign or leading zero that fits 63 bits.
std::optional<std::int64_t> NumberOf(std::string_view digits) {
  // Eighteen digits stay below 10^18, so the multiplication in the loop cannot overflow; "0"
  // passes, "007" does not.
  if (digits.empty() || digits.size() > 18 || (digits.size() > 1 && digits[0] == '0')) {
    return std::nullopt;
  }
  std::int64_t value = 0;
  for (char ch : digits) {
    if (ch < '0' || ch > '9') {
      return std::nullopt;
    }
    value = value * 10 + (ch - '0');
  }
  return value;
}

}  // namespace

std::string FolderOf(std::string_view path) {
  const std::size_t last = path.find_last_of(kNativeSeparators);
  return last == std::string_view::npos ? std::string() : std::string(path.substr(0, last + 1));
}

std::string NextTemporaryName(std::string_view folder) {
  std::string name(folder);
  name += kTemporaryPrefix;
  // Asked once: the number stays for the life of the process (a child made by fork that
  // writes temporary files would carry its parent's number, which only delays removal).
  static const std::string process = std::to_string(CurrentProcessId());
  name += process;
  name += '-';
  // Relaxed order is enough because the counter guards no other memory; fetch_add alone keeps two
  // threads from getting the same serial.
  name += std::to_string(nextSerial.fetch_add(1, std::memory_order_relaxed));
  name += kTemporarySuffix;
  return name;
}

std::optional<std::int64_t> TemporaryFileProcess(std::string_view name) {
  // The prefix has 10 characters and the suffix 4, so names under 15 stop here and the subtraction
  // below cannot wrap.
  if (name.size() <= kTemporaryPrefix.size() + kTemporarySuffix.size() ||
      !name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporarySuffix)) {
    return std::nullopt;
  }
  const std::string_view middle = name.substr(
      kTemporaryPrefix.size(), name.size() - kTemporaryPrefix.size() - kTemporarySuffix.size());
  const std::size_t dash = middle.find('-');
  // The first dash splits the numbers; a second one, as in "12-3-4", leaves "3-4" as the serial,
  // which NumberOf refuses.
  if (dash == std::string_view::npos || !NumberOf(middle.substr(dash + 1))) {
    return std::nullopt;
  }
  return NumberOf(middle.substr(0, dash));
}

void RemoveLeftoverTemporaryFiles(FileSystem& files, const std::string& folder) {
  // Only the listing needs "."; the paths below are plain concatenations, so a non-empty `folder`
  // must end in its separator.
  const std::optional<std::vector<FolderEntry>> entries =
      files.ListFolder(folder.empty() ? std::string(".") : folder);
  if (!entries) {
    return;
  }
  for (const FolderEntry& entry : *entries) {
    if (entry.kind != EntryKind::File) {
      continue;
    }
    const std::optional<std::int64_t> process = TemporaryFileProcess(entry.name);
    if (process && files.TemporaryFileLeftOver(folder + entry.name, *process)) {
      files.Delete(folder + entry.name);
    }
  }
}

}  // namespace shared::fs
