// Conversions between the platform's UTF-8 texts and Qt's strings and colours.
#pragma once

#include <QColor>
#include <QString>

#include <string>
#include <string_view>

#include "platform/dialog.h"

namespace platform::qt {

// The platform's texts are bytes, mostly UTF-8; paths may hold any bytes. A byte that is
// not part of valid UTF-8 becomes the lone surrogate U+DC00 + byte (never valid UTF-16 on
// its own), and ToUtf8 turns such a unit back into its byte, so a text shown in a control
// and read back, edited or not, keeps every byte it had.
QString ToQString(std::string_view text);
std::string ToUtf8(const QString& text);

// A text as a list box line shows it, one line for each entry whatever its bytes: a
// control character (C0, DEL, C1) as its C-style escape ("\n", "\x1B", "\u009B") and a
// byte that is not part of valid UTF-8 as "\xE9", where ToQString's lone surrogate would
// show as a box and a line break would end the line. Only for showing: the list keeps
// the entry's bytes beside it.
QString ToShownLine(std::string_view text);

inline QColor ToQColor(Colour colour) {
  return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF));
}

inline Colour FromQColor(const QColor& colour) {
  return Rgb(colour.red(), colour.green(), colour.blue());
}

// A static text as the original controls show it: "&&" is one '&', a single '&' only
// marks the next letter as a mnemonic and is not shown.
QString StaticText(std::string_view text);

}  // namespace platform::qt
