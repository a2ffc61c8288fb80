#include "hrefwise/rewrite/rewrite_document.h"

#include <algorithm>
#include <string>
#include <vector>

#include "hrefwise/review/new_text.h"
#include "hrefwise/rewrite/delete_treatment.h"
#include "hrefwise/rewrite/end_tag_search.h"
#include "hrefwise/rewrite/value_place.h"
#include "hrefwise/rewrite/value_text.h"
#include "hrefwise/scan/modern_places.h"
#include "shared/text/document_search.h"

namespace hrefwise::rewrite {
namespace {

using shared::text::DocumentBuffer;
using shared::text::FindTagEnd;

constexpr std::string_view kLinkElement = "A";

// An element whose start tag was removed and whose end tag is still to go when settled.
struct PendingEndTag {
  std::string name;      // without "<": "A", "SCRIPT", ...
  std::int64_t endTag;   // the "<" of its end tag, or -1
  std::int64_t another;  // the "<" of the next start tag of that name, or -1
};

class Rewriter {
 public:
  Rewriter(const DocumentBuffer& document, ByteSink& output, std::string_view documentPath,
           const scan::LinkTable& table, const DeletionOptions& options,
           shared::text::PathStyle style)
      : document_(document),
        output_(output),
        documentPath_(documentPath),
        table_(table),
        options_(options),
        style_(style) {}

  bool Run(const std::vector<std::int32_t>& sortedRecords) {
    for (std::int32_t index : sortedRecords) {
      const scan::LinkRecord& record = table_.record(index);
      if (!Settle(&record) || !Handle(index, record)) {
        return false;
      }
    }
    while (!pendingEndTags_.empty()) {
      if (!Settle(nullptr)) {
        return false;
      }
    }
    return WriteRange(document_, output_, writePos_,
                      static_cast<std::int64_t>(document_.bytes.size()));
  }

 private:
  // Removes the end tags that are due before `next` (or before the end of the document
  // when `next` is null). Stops at the first name that is dropped or must wait.
  bool Settle(const scan::LinkRecord* next) {
    while (!pendingEndTags_.empty()) {
      PendingEndTag& pending = pendingEndTags_.back();
      if (pending.endTag != -1 && pending.endTag < writePos_) {
        // A value written since ran over the end tag found; look again from there.
        Locate(pending, writePos_);
      }
      if (pending.endTag == -1 || (pending.another != -1 && pending.another < pending.endTag)) {
        pendingEndTags_.pop_back();
        return true;
      }
      if (next != nullptr && pending.endTag > static_cast<std::int64_t>(next->valuePos)) {
        return true;
      }
      const std::int64_t after = FindTagEnd(document_, pending.endTag);
      if (after == -1) {
        // An end tag that never closes stays in the output, as does all that follows.
        pendingEndTags_.pop_back();
        return true;
      }
      if (!WriteRange(document_, output_, writePos_, pending.endTag)) {
        return false;
      }
      writePos_ = after;
      pendingEndTags_.pop_back();
    }
    return true;
  }

  // The end tag of the pending element and the next start tag of its name, both outside
  // the comments that open from `from`. They are looked for once, from just after the
  // removed start tag: a record handled later may stand inside a comment, and a search
  // from there could not tell that the comment's "</a>" is no end tag.
  void Locate(PendingEndTag& pending, std::int64_t from) const {
    pending.endTag = FindTagOutsideComments(document_, "/" + pending.name, from);
    pending.another = FindTagOutsideComments(document_, pending.name, from);
  }

  bool Handle(std::int32_t index, const scan::LinkRecord& record) {
    if (static_cast<std::int64_t>(record.valuePos) < writePos_ ||
        !RecordFitsDocument(document_, record)) {
      return true;
    }
    if (!review::IsEmptyProposal(record.newText())) {
      return HandleReplace(index, record);
    }
    return HandleDelete(record);
  }

  bool HandleReplace(std::int32_t index, const scan::LinkRecord& record) {
    if (index + 1 < table_.recordCount()) {
      const scan::LinkRecord& following = table_.record(index + 1);
      if (following.fileIndex == record.fileIndex && following.valuePos == record.valuePos) {
        return true;
      }
    }
    // A value that is to stay as found keeps its bytes: writing the found text back would
    // write it decoded and without the control characters the scan left out.
    if (record.newText() == record.foundText()) {
      return true;
    }
    const std::string_view newText = record.newText();
    const std::string value =
        newText.starts_with(review::kRelativeMarker)
            ? ApplyRelativePathRule(documentPath_, newText.substr(review::kRelativeMarker.size()),
                                    style_)
            : std::string(newText);
    return WriteNewValue(document_, output_, writePos_, HoldableValueText(document_, record, value),
                         record);
  }

  bool HandleDelete(const scan::LinkRecord& record) {
    if (record.kind != scan::LinkKind::Tag) {
      return HandleOtherDelete(record);
    }
    std::string tagName;
    if (record.tagPos >= 0) {
      shared::text::ExtractValue(document_, record.tagPos, &tagName,
                                 shared::text::ValueMode::TagEndValue, nullptr, nullptr);
    }
    switch (ChooseDeleteTreatment(tagName, options_)) {
      case DeleteTreatment::None:
        return true;
      case DeleteTreatment::MakeEmpty:
        return WriteNewValue(document_, output_, writePos_, record.newText(), record);
      case DeleteTreatment::WriteHash:
        return WriteNewValue(document_, output_, writePos_, "#", record);
      case DeleteTreatment::ReplaceImage:
        return WriteReplacement(record, options_.imageUrl);
      case DeleteTreatment::ReplaceBackground:
        return WriteReplacement(record, options_.backgroundUrl);
      case DeleteTreatment::ConvertToText:
        return RemoveStartTag(record, std::string(kLinkElement));
      case DeleteTreatment::RemoveTags:
        // The name as read, without its "<": the end tag is searched as "</" + name.
        return RemoveStartTag(record, tagName.substr(1));
    }
    return true;
  }

  // A broken value of the modern kinds, by the " Other URLs and Links " choice: left, or
  // made empty, a srcset candidate removed, a refresh tag removed whole (an empty URL
  // would have the page reload itself for ever).
  bool HandleOtherDelete(const scan::LinkRecord& record) {
    if (options_.otherUrls != OtherUrlTreatment::MakeEmptyOrDelete) {
      return true;
    }
    switch (record.kind) {
      case scan::LinkKind::Srcset:
        return RemoveSrcsetCandidate(record);
      case scan::LinkKind::Refresh:
        return RemoveWholeTag(record);
      default:
        return WriteNewValue(document_, output_, writePos_, record.newText(), record);
    }
  }

  // The candidate goes with its descriptor and the comma after it (and the white space
  // after that); the last candidate goes with the comma before it; a srcset whose
  // candidates all go is left empty.
  bool RemoveSrcsetCandidate(const scan::LinkRecord& record) {
    const auto region =
        scan::SrcsetValueAround(document_, record.tagPos, record.valuePos, record.valueLength);
    if (!region) {
      return true;
    }
    const std::int64_t w = document_.Width();
    const std::int64_t start = record.valuePos;
    const std::int64_t p = scan::SrcsetDescriptorsEnd(
        document_, start + static_cast<std::int64_t>(record.valueLength) * w, region->end);
    // White space before the first candidate goes with it, so that a srcset whose
    // candidates all go is left empty.
    std::int64_t keepTo = std::max(writePos_, region->start);
    for (std::int64_t q = keepTo; q < start; q += w) {
      if (static_cast<unsigned char>(shared::text::CharAt(document_, q)) > ' ') {
        keepTo = start;
        break;
      }
    }
    std::int64_t resumeAt = region->end;
    if (p < region->end) {
      resumeAt = p + w;
      while (resumeAt < region->end &&
             static_cast<unsigned char>(shared::text::CharAt(document_, resumeAt)) <= ' ') {
        resumeAt += w;
      }
    } else {
      const std::int64_t from = std::max(writePos_, region->start);
      for (std::int64_t q = start - w; q >= from; q -= w) {
        if (shared::text::CharAt(document_, q) == ',') {
          keepTo = q;
          break;
        }
      }
    }
    if (!WriteRange(document_, output_, writePos_, keepTo)) {
      return false;
    }
    writePos_ = resumeAt;
    return true;
  }

  // Leaves the record's tag out of the output, from its "<" to its ">". A tag before the
  // write position or without a ">" stays; `removed` tells which.
  bool RemoveWholeTag(const scan::LinkRecord& record, bool* removed = nullptr) {
    if (record.tagPos < writePos_) {
      return true;
    }
    const std::int64_t after = FindTagEnd(document_, record.tagPos);
    if (after == -1) {
      return true;
    }
    if (!WriteRange(document_, output_, writePos_, record.tagPos)) {
      return false;
    }
    writePos_ = after;
    if (removed != nullptr) {
      *removed = true;
    }
    return true;
  }

  bool WriteReplacement(const scan::LinkRecord& record, const std::string& url) {
    std::string value =
        options_.useRelativePaths ? ApplyRelativePathRule(documentPath_, url, style_) : url;
    if (record.newText() == "\"\"") {
      value = "\"" + value + "\"";
    }
    return WriteNewValue(document_, output_, writePos_, HoldableValueText(document_, record, value),
                         record);
  }

  bool RemoveStartTag(const scan::LinkRecord& record, std::string name) {
    bool removed = false;
    if (!RemoveWholeTag(record, &removed)) {
      return false;
    }
    if (removed) {
      PendingEndTag pending{std::move(name), -1, -1};
      Locate(pending, writePos_);
      pendingEndTags_.push_back(std::move(pending));
    }
    return true;
  }

  const DocumentBuffer& document_;
  ByteSink& output_;
  std::string_view documentPath_;
  const scan::LinkTable& table_;
  const DeletionOptions& options_;
  shared::text::PathStyle style_;
  std::int64_t writePos_ = 0;
  std::vector<PendingEndTag> pendingEndTags_;
};

}  // namespace

std::optional<std::int32_t> RewriteDocument(const DocumentBuffer& document, ByteSink& output,
                                            std::int32_t documentIndex,
                                            std::string_view documentPath,
                                            const scan::LinkTable& table,
                                            const DeletionOptions& options,
                                            shared::text::PathStyle style) {
  std::vector<std::int32_t> records = table.RecordsOfFile(documentIndex);
  std::stable_sort(records.begin(), records.end(), [&table](std::int32_t a, std::int32_t b) {
    return table.record(a).valuePos < table.record(b).valuePos;
  });
  Rewriter rewriter(document, output, documentPath, table, options, style);
  if (!rewriter.Run(records)) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(records.size());
}

}  // namespace hrefwise::rewrite
