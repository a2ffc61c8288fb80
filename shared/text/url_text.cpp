#include "shared/text/url_text.h"

#include "shared/text/entity_table.h"
#include "shared/text/hex_digit.h"
#include "shared/text/numeric_reference.h"
#include "shared/text/split_path.h"
#include "shared/text/utf8.h"

namespace shared::text {
namespace {

constexpr std::string_view kSchemeMark = "://";
constexpr std::string_view kFileScheme = "file://";

char FormSeparator(PathForm form, PathStyle style) {
  return form == PathForm::UrlForm ? '/' : FileSeparator(style);
}

void AppendPercentEscape(std::string& out, char c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const auto byte = static_cast<unsigned char>(c);
  out.push_back('%');
  out.push_back(kHex[byte >> 4]);
  out.push_back(kHex[byte & 0xF]);
}

char UpperAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

bool IsScanSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Reads the two characters after a '%' as a "%x" scan conversion would: leading white
// space, an optional sign, then hexadecimal digits up to the first other character.
// Returns the low 8 bits of the number, or -1 when no digit was read.
int ReadEscape(char first, char second) {
  const char chars[2] = {first, second};
  int i = 0;
  while (i < 2 && IsScanSpace(chars[i])) {
    ++i;
  }
  bool negative = false;
  if (i < 2 && (chars[i] == '+' || chars[i] == '-')) {
    negative = chars[i] == '-';
    ++i;
  }
  int digits = 0;
  unsigned number = 0;
  while (i < 2 && HexDigitValue(chars[i]) >= 0) {
    number = number * 16 + static_cast<unsigned>(HexDigitValue(chars[i]));
    ++digits;
    ++i;
  }
  if (digits == 0) {
    return -1;
  }
  if (negative) {
    number = 0u - number;
  }
  return static_cast<int>(number & 0xFFu);
}

// A numeric reference is read as its character unless that character would change how
// the decoded text is read: a control character, or a '#', '?' or '%' (its fragment,
// query or escapes; the value was split at its own marks before it was decoded).
bool DecodesInUrl(std::uint32_t code) {
  return code >= 0x20 && code != 0x7F && code != '#' && code != '?' && code != '%' &&
         code != 0xFFFD;
}

// Writes the bytes of `text` outside ASCII as percent escapes: those of valid UTF-8
// sequences where `validSequences`, the others where `invalidBytes`; ASCII stays.
void EscapeOutsideAscii(std::string& text, bool validSequences, bool invalidBytes) {
  std::size_t i = 0;
  while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) {
    ++i;
  }
  if (i == text.size()) {
    return;  // ASCII, as most names are: nothing to look at, nothing copied
  }
  std::string out(text, 0, i);
  while (i < text.size()) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      out.push_back(text[i++]);
      continue;
    }
    const std::size_t length = Utf8SequenceLength(text, i);
    const std::size_t bytes = length > 0 ? length : 1;
    const bool escaped = length > 0 ? validSequences : invalidBytes;
    for (const std::size_t end = i + bytes; i < end; ++i) {
      if (escaped) {
        AppendPercentEscape(out, text[i]);
      } else {
        out.push_back(text[i]);
      }
    }
  }
  text = std::move(out);
}

void ReplaceReferences(std::string& text, bool asUtf8) {
  std::string decoded;
  bool replaced = false;
  std::size_t copied = 0;
  std::size_t scan = 0;
  const std::string_view view = text;
  for (std::size_t amp = view.find('&'); amp != std::string_view::npos;
       amp = view.find('&', scan)) {
    std::uint32_t code = 0;
    std::size_t length = 0;
    if (const EntityEntry* entry = MatchEntity(view.substr(amp))) {
      code = entry->byte;  // the table's bytes are Latin-1, code points alike
      length = entry->text.size();
    } else if (!ReadNumericReference(view, amp, code, length) || !DecodesInUrl(code)) {
      scan = amp + 1;
      continue;
    }
    decoded.append(view.substr(copied, amp - copied));
    if (asUtf8 || code > 0xFF) {
      AppendUtf8(decoded, code);
    } else {
      decoded.push_back(static_cast<char>(code));
    }
    copied = scan = amp + length;
    replaced = true;
  }
  if (replaced) {
    decoded.append(view.substr(copied));
    text = std::move(decoded);
  }
}

void ReplaceEscapes(std::string& text) {
  // Everything before the first '%' stays as it is.
  const std::size_t first = text.find('%');
  if (first == std::string::npos) {
    return;
  }
  std::size_t out = first;
  std::size_t i = first;
  const std::size_t n = text.size();
  // Decoding only shortens the text, so it is done in place.
  while (i < n) {
    if (text[i] == '%' && i + 2 < n) {
      const int byte = ReadEscape(text[i + 1], text[i + 2]);
      if (byte == 0) {
        // A NUL ends the text, as it would in a NUL-terminated string.
        text.resize(out);
        return;
      }
      if (byte > 0) {
        text[out++] = static_cast<char>(byte);
        i += 3;
        continue;
      }
    }
    text[out++] = text[i++];
  }
  text.resize(out);
}

}  // namespace

void ConvertSeparators(std::string& text, PathForm form, PathStyle style) {
  const std::size_t scheme = text.find(kSchemeMark);
  if (scheme != std::string::npos) {
    const std::size_t start = scheme + kSchemeMark.size();
    if (style == PathStyle::Posix) {
      // A standard URL: a backslash here would make a parser read the path as a host.
      for (std::size_t i = start; i < text.size(); ++i) {
        if (text[i] == '\\') {
          text[i] = '/';
        }
      }
      return;
    }
    for (std::size_t i = start; i < text.size(); ++i) {
      if (text[i] == ':') {
        text[i] = '|';
      } else if (text[i] == '/') {
        text[i] = '\\';
      }
    }
    return;
  }
  // Selects instead of branches, with the form decided once: most bytes change nothing.
  if (form == PathForm::FilePathForm) {
    const char separator = FileSeparator(style);
    for (char& c : text) {
      const char ch = c;
      c = ch == '|' ? ':' : (ch == '\\' || ch == '/') ? separator : ch;
    }
    return;
  }
  for (char& c : text) {
    const char ch = c;
    c = ch == ':' ? '|' : ch == '\\' ? '/' : ch;
  }
}

std::string EscapeFileUrlPath(std::string_view path, PathStyle style) {
  std::string escaped(path);
  // Written as they are, these characters of a file name would start an escape, a
  // fragment, a query or a character reference instead of naming the file; a Posix name
  // may also hold what a link reads as a separator ('\\'), a drive's colon ('|') or the
  // end of a scheme (':'). The Windows style's separators and drive colon are its notation.
  PercentEscapeChars(
      escaped, style == PathStyle::Posix ? std::string_view("%#?&\\|:") : std::string_view("%#&"));
  // No page encoding gives back a byte that is no character's.
  EscapeBytesOutsideUtf8(escaped);
  return escaped;
}

void PercentEscapeChars(std::string& text, std::string_view chars) {
  std::size_t at = text.find_first_of(chars);
  if (at == std::string::npos) {
    return;  // the common case: nothing to escape, nothing copied
  }
  std::string escaped(text, 0, at);
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (chars.find(c) == std::string_view::npos) {
      escaped.push_back(c);
    } else {
      AppendPercentEscape(escaped, c);
    }
  }
  text = std::move(escaped);
}

void PercentEscapeControls(std::string& text) {
  // Counted, not ended by the NUL that it starts with (a plan's "\u0000" gives one).
  static constexpr char kControls[] =
      "\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E"
      "\x0F\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1A\x1B\x1C"
      "\x1D\x1E\x1F";
  PercentEscapeChars(text, std::string_view(kControls, sizeof kControls - 1));
}

void PercentEscapeUtf8Characters(std::string& text) {
  EscapeOutsideAscii(text, /*validSequences=*/true, /*invalidBytes=*/false);
}

std::string FileUrlOfPath(std::string_view path, PathStyle style) {
  std::string url(kFileScheme);
  url += EscapeFileUrlPath(path, style);
  ConvertSeparators(url, PathForm::UrlForm, style);
  return url;
}

std::string MakeRelativePath(std::string_view documentPath, std::string_view target, PathForm form,
                             PathStyle style) {
  const bool opensQuoted = !target.empty() && target.front() == '"';
  const bool closesQuoted = !target.empty() && target.back() == '"';
  if (target.find(kSchemeMark) != std::string_view::npos && !target.starts_with(kFileScheme) &&
      !target.substr(1).starts_with(kFileScheme) && !opensQuoted && !closesQuoted) {
    return std::string(target);
  }

  const bool quoted = target.size() >= 2 && opensQuoted && closesQuoted;
  std::string_view path = quoted ? target.substr(1, target.size() - 2) : target;
  if (path.starts_with(kFileScheme)) {
    path.remove_prefix(kFileScheme.size());
  }
  const std::string quote = quoted ? "\"" : "";
  const char separator = FormSeparator(form, style);

  std::string documentFolder = SplitPath(documentPath, style).dir;
  PathParts targetParts = SplitPath(path, style);
  std::string targetFolder = std::move(targetParts.dir);
  ConvertSeparators(documentFolder, form, style);
  ConvertSeparators(targetFolder, form, style);

  std::size_t common = 0;          // m: equal leading characters
  std::size_t afterSeparator = 0;  // k
  if (!documentFolder.empty() && !targetFolder.empty()) {
    for (std::string* folder : {&documentFolder, &targetFolder}) {
      if (!IsSeparator(folder->back())) {
        folder->push_back(separator);
      }
    }
    while (common < documentFolder.size() && common < targetFolder.size() &&
           UpperAscii(documentFolder[common]) == UpperAscii(targetFolder[common])) {
      if (IsSeparator(documentFolder[common])) {
        afterSeparator = common + 1;
      }
      ++common;
    }
  }

  std::string output = quote;
  if (common == 0) {
    // Nothing in common (another drive): an absolute reference.
    if (form == PathForm::UrlForm) {
      output.append(kFileScheme);
    }
    output.append(path);
    output.append(quote);
    ConvertSeparators(output, form, style);
    return output;
  }

  for (std::size_t i = afterSeparator; i < documentFolder.size(); ++i) {
    if (IsSeparator(documentFolder[i])) {
      output.append("..");
      output.push_back(separator);
    }
  }
  output.append(targetFolder, afterSeparator);
  if (output.size() > quote.size() && !IsSeparator(output.back())) {
    output.push_back(separator);
  }
  output.append(targetParts.name);
  output.append(quote);
  return output;
}

void SplitFragment(std::string_view url, std::string* beforeFragment, std::string* fragment) {
  const std::size_t hash = FindFragmentMark(url);
  if (beforeFragment != nullptr) {
    beforeFragment->assign(url.substr(0, hash));
  }
  if (fragment != nullptr) {
    if (hash == std::string_view::npos) {
      fragment->clear();
    } else {
      fragment->assign(url.substr(hash));
    }
  }
}

void DecodeUrlText(std::string& text) {
  ReplaceReferences(text, /*asUtf8=*/false);
  ReplaceEscapes(text);
}

void EscapeBytesOutsideUtf8(std::string& text) {
  EscapeOutsideAscii(text, /*validSequences=*/false, /*invalidBytes=*/true);
}

void DecodeEntityReferences(std::string& text, bool asUtf8) {
  ReplaceReferences(text, asUtf8);
}

void DecodePercentEscapes(std::string& text) {
  ReplaceEscapes(text);
}

}  // namespace shared::text
