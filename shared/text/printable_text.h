// Texts that the command-line programs print as lines for a person or a terminal to read:
// names come from the disk and from pages, and may hold anything.
#pragma once

#include <string>
#include <string_view>

namespace shared::text {

// Appends `text` to `out` with the control characters written as C-style escapes: C0 and
// DEL as "\n", "\t", "\r", "\x1B", ...; C1 (U+0080 to U+009F) as "\u009B" where UTF-8
// encodes it and as "\x9B" where a byte outside UTF-8 is one (an 8-bit terminal reads it
// so). A name can then neither break its line nor send a terminal commands. Other bytes
// outside UTF-8 stay, so a Latin-1 name reads on a Latin-1 terminal. A backslash stays as
// it is (Windows paths are full of them), so a name that holds such escapes as text reads
// the same as one that holds the characters; the JSON output tells them apart.
void AppendPrintable(std::string& out, std::string_view text);

// True when `text` is plain printable ASCII, which AppendPrintable appends as it is.
bool IsPlainPrintable(std::string_view text);

std::string PrintableText(std::string_view text);

}  // namespace shared::text
