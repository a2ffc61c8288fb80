/*
 * Carries byte strings into QString and back so that bytes outside valid UTF-8 are not lost.
 * ToQString and ToShownLine walk their input with ValidSequenceLength, which tells a whole
 * character from a stray byte; the first turns a stray byte into a lone low surrogate, the second
 * into visible escape text. ToUtf8 undoes only the first form, finding the surrogates with
 * IsEscapedByte.
 */
#include "platform/qt/qt_text.h"

#include <cstddef>
#include <cstdint>

namespace platform::qt {
namespace {

constexpr char16_t kEscapeBase = 0xDC00;  // + a byte of 0x80..0xFF: that byte, not a character

// The length of the valid UTF-8 sequence at the start of `text` (1 to 4), or 0 when its first
// byte begins none: overlong forms, encoded surrogates and code points past U+10FFFF are not
// valid.
std::size_t ValidSequenceLength(std::string_view text) {
  // Plain char may be signed, and the range checks need 0..255. Reading byte(0) relies on the
  // callers passing a text that is not empty.
  const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) {
    return 1;
  }
  std::size_t length = 0;
  // These bound the second byte only, where the forms to refuse show: E0 80 80 would be an
  // overlong U+0000, ED A0 80 the surrogate U+D800, F4 90 80 80 U+110000.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    low = lead == 0xE0 ? 0xA0 : 0x80;
    high = lead == 0xED ? 0x9F : 0xBF;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    low = lead == 0xF0 ? 0x90 : 0x80;
    high = lead == 0xF4 ? 0x8F : 0xBF;
  } else {
    return 0;
  }
  // The size test comes first so that byte(1) is not read past the end; a sequence cut short gives
  // 0, and its bytes are then taken one at a time.
  if (text.size() < length || byte(1) < low || byte(1) > high) {
    return 0;
  }
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) {
      return 0;
    }
  }
  return length;
}

bool IsEscapedByte(char16_t unit) {
  return unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF;
}

}  // namespace

QString ToQString(std::string_view text) {
  QString shown;
  shown.reserve(static_cast<qsizetype>(text.size()));
  std::size_t runStart = 0;
  std::size_t i = 0;
  const auto flushRun = [&] {
    if (i > runStart) {
      shown += QString::fromUtf8(text.data() + runStart, static_cast<qsizetype>(i - runStart));
    }
  };
  while (i < text.size()) {
    const std::size_t length = ValidSequenceLength(text.substr(i));
    if (length > 0) {
      i += length;
      continue;
    }
    // Must run before i moves past the bad byte: for "a\xE9b" it appends "a", then come U+DCE9
    // and, from the last flush, "b".
    flushRun();
    shown += QChar(static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(text[i])));
    ++i;
    runStart = i;
  }
  flushRun();
  return shown;
}

QString ToShownLine(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  shown.reserve(text.size());
  const auto escape = [&shown](std::string_view prefix, unsigned value) {
    shown += prefix;
    shown += kHex[(value >> 4) & 0xF];
    shown += kHex[value & 0xF];
  };
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = ValidSequenceLength(text.substr(i));
    if (length == 0) {
      escape("\\x", lead);
      ++i;
    } else if (lead < 0x20 || lead == 0x7F) {
      // Both are in the same order, so a position found in one picks the letter from the other.
      // NUL is not among them and comes out as \x00.
      constexpr std::string_view kNamed = "\a\b\t\n\v\f\r";
      constexpr std::string_view kNames = "abtnvfr";
      const std::size_t named = kNamed.find(static_cast<char>(lead));
      if (named != std::string_view::npos) {
        shown += '\\';
        shown += kNames[named];
      } else {
        escape("\\x", lead);
      }
      ++i;
    } else if (lead == 0xC2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      escape("\\u00", static_cast<unsigned char>(text[i + 1]));  // C2 80..9F: U+0080..9F
      i += 2;
    } else {
      shown.append(text, i, length);
      i += length;
    }
  }
  return QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
}

std::string ToUtf8(const QString& text) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(text.size()));
  qsizetype runStart = 0;
  const auto flushRun = [&](qsizetype end) {
    if (end > runStart) {
      const QByteArray run = text.mid(runStart, end - runStart).toUtf8();
      bytes.append(run.constData(), static_cast<std::size_t>(run.size()));
    }
  };
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t unit = text.at(i).unicode();
    // A low unit after a high one is half of a real character: U+1F480 is D83D DC80, and taking
    // DC80 as an escape would tear it into a stray byte 0x80.
    const bool pairedWithHigh = i > 0 && QChar::isHighSurrogate(text.at(i - 1).unicode());
    if (!IsEscapedByte(unit) || pairedWithHigh) {
      continue;
    }
    flushRun(i);
    bytes.push_back(static_cast<char>(unit - kEscapeBase));
    runStart = i + 1;
  }
  flushRun(text.size());
  return bytes;
}

}  // namespace platform::qt
