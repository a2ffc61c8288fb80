/*
 * Turns a file's bytes into a DocumentBuffer and turns text found by a search back into UTF-8.
 * Both loaders end in DocumentFromBytes, which recognises UTF-16 by its byte-order mark and brings
 * it to low byte first, the order UnitsOfSeenText relies on when it reads units.
 */
#include "shared/text/document_buffer.h"

#include <utility>

#include "shared/text/code_page.h"
#include "shared/text/wide_text.h"

namespace shared::text {

// An odd last byte stays where it is: of 5 bytes, two pairs are swapped.
void SwapByteOrder(char* bytes, std::size_t count) {
  for (std::size_t i = 0; i + 1 < count; i += 2) {
    std::swap(bytes[i], bytes[i + 1]);
  }
}

std::optional<DocumentBuffer> DocumentFromBytes(std::string bytes, LoadFailure* failure) {
  // Checked before the size is narrowed to 32 bits below.
  if (bytes.size() > kMaxDocumentSize) {
    if (failure != nullptr) {
      *failure = LoadFailure::TooLarge;
    }
    return std::nullopt;
  }
  DocumentBuffer document;
  document.bytes = std::move(bytes);
  document.size = static_cast<std::uint32_t>(document.bytes.size());
  if (document.size >= 2) {
    const auto b0 = static_cast<unsigned char>(document.bytes[0]);
    const auto b1 = static_cast<unsigned char>(document.bytes[1]);
    if (b0 == 0xFF && b1 == 0xFE) {
      document.isWide = true;
    } else if (b0 == 0xFE && b1 == 0xFF) {
      // The mark is swapped along with the text, so it then reads FF FE; `swapped` records that
      // the bytes no longer have the file's order.
      SwapByteOrder(document.bytes);
      document.isWide = true;
      document.swapped = true;
    }
  }
  return document;
}

std::optional<DocumentBuffer> LoadDocument(shared::fs::FileSystem& files, const std::string& path,
                                           LoadFailure* failure) {
  return LoadDocumentReusing(files, path, std::string(), failure);
}

std::optional<DocumentBuffer> LoadDocumentReusing(shared::fs::FileSystem& files,
                                                  const std::string& path, std::string room,
                                                  LoadFailure* failure) {
  std::string bytes = std::move(room);
  // Drops the old content of `room`; the string is handed on for its storage alone.
  bytes.clear();
  const shared::fs::ReadStatus status = files.ReadFile(path, bytes, kMaxDocumentSize);
  if (status != shared::fs::ReadStatus::Ok) {
    if (failure != nullptr) {
      switch (status) {
        case shared::fs::ReadStatus::NotFound:
          *failure = LoadFailure::NotFound;
          break;
        case shared::fs::ReadStatus::NotAFile:
          *failure = LoadFailure::NotAFile;
          break;
        case shared::fs::ReadStatus::TooLarge:
          *failure = LoadFailure::TooLarge;
          break;
        // Any other status counts as Unreadable.
        default:
          *failure = LoadFailure::Unreadable;
          break;
      }
    }
    return std::nullopt;
  }
  return DocumentFromBytes(std::move(bytes), failure);
}

namespace {

// The units that `seen` was seen in, when it stands at `start`.
bool UnitsOfSeenText(const DocumentBuffer& document, std::int64_t start, std::string_view seen,
                     std::u16string& units) {
  // An 8-bit document has no units to recover, so the caller converts `seen` itself.
  if (!document.isWide || start < 0) {
    return false;
  }
  const auto* data = reinterpret_cast<const unsigned char*>(document.bytes.data());
  const std::int64_t limit = SearchLimit(document);
  units.reserve(seen.size());
  std::int64_t p = start;
  for (const char c : seen) {
    // Each character of `seen` takes the next unit that reads as it, passing over control
    // characters in between: "ab" matches the units a, U+0000, b, but not a, x, b. The comparison
    // comes first, so a tab in `seen` can still match a tab.
    for (;;) {
      if (p + 2 > limit) {
        return false;
      }
      const auto unit = static_cast<std::uint16_t>(data[p] | (data[p + 1] << 8));
      const char seenAs = UnitToCodePage(unit);
      p += 2;
      if (seenAs == c) {
        // Keeps the real unit, not the character seen: U+4E2D is seen as '_' but comes back as
        // U+4E2D.
        units.push_back(static_cast<char16_t>(unit));
        break;
      }
      // Without the cast, bytes from 0x80 up would be negative where char is signed and pass for
      // control characters.
      if (static_cast<unsigned char>(seenAs) >= 0x20) {
        return false;  // not a skipped control character: the text is not this one
      }
    }
  }
  return true;
}

}  // namespace

void SeenTextAsUtf8(const DocumentBuffer& document, std::int64_t start, std::string_view seen,
                    std::string& out) {
  std::u16string units;
  if (UnitsOfSeenText(document, start, seen, units)) {
    out = NarrowName(units);
    return;
  }
  // The conversion below appends, so the old content has to go first; any units gathered before
  // the mismatch are discarded.
  out.clear();
  AppendCodePageAsUtf8(seen, out);
}

}  // namespace shared::text
