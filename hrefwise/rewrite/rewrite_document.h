// The repaired text of one document: the document copied byte for byte, with each place
// that the link table holds a record for written as the record and the link deletion
// options ask.
//
// Records are taken in document order (by `valuePos`, ties in table order). A replace-kind
// record writes its proposal, made relative to the document when it carries the "???"
// marker; of several records for one place that follow each other in the table, the last
// one takes effect. A delete-kind record (proposal "" or two double quotes) is treated by
// its tag name and the options (delete_treatment.h); removing a start tag leaves its end
// tag pending, and the end tag is left out when the next one of that name is found before
// another such element begins. A broken value of the modern kinds is treated by the
// " Other URLs and Links " choice instead: left, made empty, a srcset candidate removed
// with its descriptor and a comma, a refresh tag removed whole. Nothing before the write
// position is written twice. A
// start or end tag without a closing ">" is left as it stands, and so is a record whose
// place does not fit the document.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "hrefwise/rewrite/byte_sink.h"
#include "hrefwise/rewrite/deletion_options.h"
#include "hrefwise/scan/link_table.h"
#include "shared/text/document_buffer.h"
#include "shared/text/path_style.h"

namespace hrefwise::rewrite {

// Writes the repaired `document` (the file at `documentPath`, number `documentIndex` of
// the file list) to `output` in pieces. Returns the number of the document's records,
// whether or not anything was written for them, or std::nullopt when a write failed (the
// output then holds what was written so far).
std::optional<std::int32_t> RewriteDocument(
    const shared::text::DocumentBuffer& document, ByteSink& output, std::int32_t documentIndex,
    std::string_view documentPath, const scan::LinkTable& table, const DeletionOptions& options,
    shared::text::PathStyle style = shared::text::NativePathStyle());

}  // namespace hrefwise::rewrite
