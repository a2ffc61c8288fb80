// Conversions between the platform's UTF-8 texts and Qt's strings and colours.
#pragma once

#include <QColor>
#include <QString>

#include <string>
#include <string_view>

#include "platform/dialog.h"

namespace platform::qt {

inline QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string ToUtf8(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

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
