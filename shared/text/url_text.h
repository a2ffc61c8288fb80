// The path and URL text helpers: separator notation, relative references, fragments and
// the decoding of character references and percent escapes. They keep no state, cannot
// fail and have no length limit.
#pragma once

#include <string>
#include <string_view>

#include "shared/text/path_style.h"

namespace shared::text {

// The notation a path is written in.
enum class PathForm {
  // File-path notation: C:\web\a.htm (in the Posix style /web/a.htm).
  FilePathForm = 0,
  // The notation of file URLs: C|/web/a.htm.
  UrlForm = 1,
};

// Converts `text` in place between the notations. When the text holds "://", only what
// follows its first "://" changes, and always by the rule behind a scheme, whatever the
// form: in the Windows style ':' becomes '|' and '/' becomes '\' ("file://C|\web\a.htm");
// in the Posix style '\' becomes '/' and ':' stays, so that a file URL is a standard one
// ("file:///web/a.htm"). Otherwise FilePathForm turns '|' into ':' and every separator
// into the style's file separator; UrlForm turns ':' into '|' and '\' into '/'.
void ConvertSeparators(std::string& text, PathForm form, PathStyle style = NativePathStyle());

// `path` (a file's path, not yet a URL) with the characters that a link cannot hold as
// they are written as escapes: '%', '#' and '&' ("%25", "%23", "%26"), in the Posix style
// also '?', '\\', '|' and ':' ("%3F", "%5C", "%7C", "%3A"), and every byte that is not
// part of valid UTF-8. The Windows style's separators and drive colon stay as they are.
std::string EscapeFileUrlPath(std::string_view path, PathStyle style = NativePathStyle());

// Writes every character of `text` that is one of `chars` as its percent escape
// ('"' as "%22").
void PercentEscapeChars(std::string& text, std::string_view chars);

// Writes every control character (0x00 to 0x1F) of `text` as its percent escape: the
// scanners pass over them inside a value, so written as they are they would drop out of
// the name when the value is read again.
void PercentEscapeControls(std::string& text);

// Writes every character of `text` outside ASCII that is valid UTF-8 as the percent
// escapes of its bytes ("na\xC3\xAFve" as "na%C3%AFve"): a URL that reads the same in
// every page encoding, since a browser escapes a path's characters as UTF-8 bytes before
// it looks the path up. A byte outside UTF-8 stays: in an 8-bit page it is one of the
// page's own characters.
void PercentEscapeUtf8Characters(std::string& text);

// The "file://" URL of the full path `path`: "file://", the escaped path, converted by
// the rule behind a scheme ("file:///home/me/a%23b.gif", "file://D|\web\a.gif").
std::string FileUrlOfPath(std::string_view path, PathStyle style = NativePathStyle());

// The reference to `target` (a "file://" URL or a path, either optionally in double
// quotes) to write into the document at `documentPath`: relative to the document's folder
// when the two folders have a common start (compared without regard to ASCII case),
// else absolute ("file://" and the path in UrlForm). Other URLs come back unchanged.
std::string MakeRelativePath(std::string_view documentPath, std::string_view target, PathForm form,
                             PathStyle style = NativePathStyle());

// Separates the fragment of `url`: `beforeFragment` gets the text before its fragment
// mark (the first '#' that does not begin a numeric reference such as "&#45;"),
// `fragment` the text from that '#' on (empty without one). Either output may be null.
void SplitFragment(std::string_view url, std::string* beforeFragment, std::string* fragment);

// Decodes `text` in place, in two passes: first the named references of EntityTable and
// the numeric ones ("&#45;", "&#x2D;"; not those of a control character, '#', '?' or '%',
// which stay as written), each as its byte (a character above U+00FF as its UTF-8), and
// replaced characters are not looked at again ("&amp;lt;" gives "&lt;"); then the
// percent escapes: a '%' and the two characters after it, read as a hexadecimal number
// the way a "%x" scan reads them (leading white space and a sign accepted, reading stops
// at the first non-digit), are replaced by the number's low 8 bits. A '%' with fewer than
// two characters after it, or whose two characters hold no number, stays with what
// follows it. An escape that gives '\0' ends the text there.
void DecodeUrlText(std::string& text);

// Writes every byte of `text` that is not part of a valid UTF-8 sequence as its percent
// escape ("x%E9y"); valid UTF-8 and ASCII stay. A file name's byte that no character
// stands for can be named in a UTF-16 document only this way.
void EscapeBytesOutsideUtf8(std::string& text);

// The two passes of DecodeUrlText on their own: the character references (`asUtf8`:
// each written as the UTF-8 of its character instead of its byte), then the percent
// escapes.
void DecodeEntityReferences(std::string& text, bool asUtf8 = false);
void DecodePercentEscapes(std::string& text);

}  // namespace shared::text
