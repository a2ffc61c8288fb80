// The page, script and style-sheet scanners: each finds the URLs of its kind of text in
// one loaded document, has every one classified and logs one line for the file.
//
//   ScanPage        the fifteen tag kinds, with modernLinks the five steps of the modern
//                   link search (modern_links.h), the "url(" arguments of STYLE blocks
//                   and, with scriptUrls, the strings with a scheme inside SCRIPT blocks;
//   ScanScript      with tagsInScripts the tag kinds (and the modern steps), with
//                   scriptUrls the scheme strings;
//   ScanStyleSheet  every "url(" argument (comments included), with modernLinks the
//                   @import strings too.
//
// Each returns its running count c (1 plus the records made; the log line reports c - 1)
// or a negative number when Esc was reported at one of its step boundaries; a stopped
// scanner logs nothing and keeps the records made so far.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "hrefwise/scan/document_index.h"
#include "hrefwise/scan/scan_options.h"
#include "shared/text/document_buffer.h"

namespace hrefwise::scan {

inline constexpr std::string_view kBytesText = " bytes):";
inline constexpr std::string_view kUnicodeText = " Unicode";
inline constexpr std::string_view kAsciiText = " ASCII";
inline constexpr std::string_view kBrokenUrlsFound = " broken URL(s) found";

// The schemes searched in script text, in order.
inline constexpr std::string_view kScriptSchemes[] = {"http://", "https://", "ftp://", "gopher://",
                                                      "file://"};

// The start of a file's log line: the path, " (", its size, " bytes):" and the width.
std::string LogLineStart(const std::string& path, const shared::text::DocumentBuffer& document);

std::int32_t ScanPage(const ScanContext& context, const shared::text::DocumentBuffer& document,
                      const std::string& path, std::int32_t fileIndex);
std::int32_t ScanScript(const ScanContext& context, const shared::text::DocumentBuffer& document,
                        const std::string& path, std::int32_t fileIndex);
// The same over an index of the document that the caller keeps (and may share).
std::int32_t ScanPage(const ScanContext& context, DocumentIndex& index, const std::string& path,
                      std::int32_t fileIndex);
std::int32_t ScanScript(const ScanContext& context, DocumentIndex& index, const std::string& path,
                        std::int32_t fileIndex);
std::int32_t ScanStyleSheet(const ScanContext& context,
                            const shared::text::DocumentBuffer& document, const std::string& path,
                            std::int32_t fileIndex);

}  // namespace hrefwise::scan
