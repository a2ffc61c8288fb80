// A link's bytes as a browser reads them in the character set its page declares: the
// path it asks the server for is that text in UTF-8. Percent escapes are bytes of the
// URL itself and stay as written; only the raw bytes outside ASCII are read.
#pragma once

#include <string>
#include <string_view>

#include "shared/text/charset_declaration.h"

namespace hrefwise::check {

// `value` read as `charset`, in UTF-8: its Windows-1252 reading for a page declared in
// Windows-1252 (or a name browsers take for it), the replacement character for each byte
// that is no UTF-8 in a page declared UTF-8. A page without a declaration, or with
// another one, is read by the bytes (UTF-8 where they are, Windows-1252 where they are
// not, as the file list is searched): `value` as it stands. The reading is kept in
// `room` when it differs.
std::string_view ReadAsDeclared(std::string_view value, shared::text::DeclaredCharset charset,
                                std::string& room);

}  // namespace hrefwise::check
