#include "hrefwise/cli/plan.h"

#include <algorithm>
#include <limits>

#include "hrefwise/cli/file_list_builder.h"
#include "hrefwise/cli/json_reader.h"
#include "hrefwise/cli/sha256.h"
#include "hrefwise/rewrite/value_place.h"
#include "shared/text/document_buffer.h"

namespace hrefwise::cli {
namespace {

using Kind = JsonValue::Kind;

// Reads the members of one object, remembering the first problem met.
class Reader {
 public:
  Reader(const JsonValue& object, std::string where, std::string& error)
      : object_(object), where_(std::move(where)), error_(error) {
    if (object.kind != Kind::Object) {
      Fail("is not an object");
    }
  }

  const JsonValue* Member(std::string_view name, Kind kind) {
    const JsonValue* value = object_.Find(name);
    if (value == nullptr || value->kind != kind) {
      Fail("has no " +
           std::string(kind == Kind::Array    ? "array"
                       : kind == Kind::String ? "string"
                                              : "number") +
           " \"" + std::string(name) + "\"");
      return nullptr;
    }
    return value;
  }

  std::string String(std::string_view name) {
    const JsonValue* value = Member(name, Kind::String);
    return value == nullptr ? std::string() : value->text;
  }

  std::int64_t Number(std::string_view name, std::int64_t low, std::int64_t high) {
    const JsonValue* value = Member(name, Kind::Number);
    if (value == nullptr) {
      return 0;
    }
    if (value->number < low || value->number > high) {
      Fail("has \"" + std::string(name) + "\" out of range");
      return 0;
    }
    return value->number;
  }

  void Fail(const std::string& what) {
    if (error_.empty()) {
      error_ = where_ + " " + what;
    }
  }

  bool ok() const { return error_.empty(); }

 private:
  const JsonValue& object_;
  std::string where_;
  std::string& error_;
};

constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kUint32Max = std::numeric_limits<std::uint32_t>::max();

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'F') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return text;
}

bool IsDigest(std::string_view text) {
  if (text.size() != 64) {
    return false;
  }
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<Plan> ReadPlan(std::string_view json, std::string& error) {
  error.clear();
  std::string parseError;
  const std::optional<JsonValue> root = ParseJson(json, &parseError);
  if (!root) {
    error = "not JSON: " + parseError;
    return std::nullopt;
  }
  Plan plan;
  Reader top(*root, "the plan", error);
  const JsonValue* files = top.Member("files", Kind::Array);
  const JsonValue* savedFrom = top.Member("savedFrom", Kind::Array);
  const JsonValue* records = top.Member("records", Kind::Array);
  const JsonValue* entries = top.Member("plan", Kind::Array);
  plan.status = top.String("status");
  if (!top.ok()) {
    return std::nullopt;
  }
  for (std::size_t i = 0; i < files->items.size(); ++i) {
    // Only a path as the PATHs give it can be compared with theirs: absolute, without
    // "." or ".." elements, doubled or trailing separators.
    if (files->items[i].kind != Kind::String || files->items[i].text.empty() ||
        AbsoluteNormalPath(files->items[i].text) != files->items[i].text) {
      error = "file " + std::to_string(i) + " of the plan is not an absolute normal path";
      return std::nullopt;
    }
    plan.files.push_back(files->items[i].text);
  }
  const auto fileCount = static_cast<std::int64_t>(plan.files.size());
  if (entries->items.size() != plan.files.size()) {
    error = "the plan names " + std::to_string(entries->items.size()) + " files for a list of " +
            std::to_string(plan.files.size());
    return std::nullopt;
  }
  for (std::size_t i = 0; i < entries->items.size(); ++i) {
    Reader entry(entries->items[i], "plan entry " + std::to_string(i), error);
    PlanFile file;
    file.path = entry.String("path");
    file.size = entry.Number("size", -1, static_cast<std::int64_t>(shared::text::kMaxDocumentSize));
    file.sha256 = Lower(entry.String("sha256"));
    if (!entry.ok()) {
      return std::nullopt;
    }
    if (file.path != plan.files[i]) {
      entry.Fail("does not name file " + std::to_string(i) + " of the list");
      return std::nullopt;
    }
    if (file.size < 0 ? !file.sha256.empty() : !IsDigest(file.sha256)) {
      entry.Fail("has no valid SHA-256");
      return std::nullopt;
    }
    plan.entries.push_back(std::move(file));
  }
  for (std::size_t i = 0; i < savedFrom->items.size(); ++i) {
    Reader entry(savedFrom->items[i], "saved-from entry " + std::to_string(i), error);
    const std::string url = entry.String("url");
    const auto fileIndex = static_cast<std::int32_t>(entry.Number("fileIndex", 0, fileCount - 1));
    if (!entry.ok()) {
      return std::nullopt;
    }
    scan::AddSavedFromEntry(plan.table, url, fileIndex);
  }
  for (std::size_t i = 0; i < records->items.size(); ++i) {
    Reader record(records->items[i], "record " + std::to_string(i), error);
    const auto fileIndex = static_cast<std::int32_t>(record.Number("fileIndex", 0, fileCount - 1));
    const auto tagPos = static_cast<std::int32_t>(record.Number("tagPos", -2, kInt32Max));
    const auto valuePos = static_cast<std::uint32_t>(record.Number("valuePos", 0, kUint32Max));
    const auto quoteWidth = static_cast<std::int32_t>(record.Number("quoteWidth", 0, 2));
    const auto valueLength =
        static_cast<std::int32_t>(record.Number("valueLength", quoteWidth + 1, kInt32Max));
    const std::string foundText = record.String("foundText");
    const std::string newText = record.String("newText");
    // Plans written before records had a `kind` have none: their records are classic.
    // A kind is checked against the bytes at the record's place with the rest of it.
    scan::LinkKind kind = scan::LinkKind::Tag;
    if (const JsonValue* kindValue = records->items[i].Find("kind")) {
      const auto known = kindValue->kind == Kind::String ? scan::LinkKindFromName(kindValue->text)
                                                         : std::optional<scan::LinkKind>();
      if (!known) {
        record.Fail("has an unknown \"kind\"");
      } else {
        kind = *known;
      }
    }
    if (!record.ok()) {
      return std::nullopt;
    }
    // Every file is at least one byte per character: the finer check against the bytes
    // follows in CheckRecordsFitFiles.
    const std::int64_t size = plan.entries[static_cast<std::size_t>(fileIndex)].size;
    if (tagPos >= static_cast<std::int64_t>(valuePos) ||
        static_cast<std::int64_t>(valuePos) + valueLength > size) {
      record.Fail("does not fit its file " + plan.files[static_cast<std::size_t>(fileIndex)]);
      return std::nullopt;
    }
    scan::AddLinkRecord(plan.table, newText, foundText, fileIndex, tagPos, valuePos, valueLength,
                        quoteWidth, kind);
  }
  return plan;
}

namespace {

// Two of a file's records of different places whose values share a character (the earlier
// in table order first). A scan gives each byte to one value at most; only one place may
// have several records (a web address without its scheme is both a link to complete and
// a broken one; two scanners may both take an AREA's href), of which processing writes the
// first in table order, for a plan as for a scan.
std::optional<std::pair<std::int32_t, std::int32_t>> OverlappingRecords(
    const scan::LinkTable& table, std::vector<std::int32_t> records, std::int64_t width) {
  std::sort(records.begin(), records.end(), [&](std::int32_t a, std::int32_t b) {
    return table.record(a).valuePos < table.record(b).valuePos;
  });
  for (std::size_t k = 1; k < records.size(); ++k) {
    const scan::LinkRecord& before = table.record(records[k - 1]);
    const std::int64_t end =
        before.valuePos + static_cast<std::int64_t>(before.valueLength) * width;
    const scan::LinkRecord& after = table.record(records[k]);
    const bool samePlace = after.valuePos == before.valuePos &&
                           after.valueLength == before.valueLength &&
                           after.quoteWidth == before.quoteWidth && after.tagPos == before.tagPos &&
                           after.kind == before.kind;
    if (after.valuePos < end && !samePlace) {
      return std::pair{std::min(records[k - 1], records[k]), std::max(records[k - 1], records[k])};
    }
  }
  return std::nullopt;
}

}  // namespace

bool MatchesPlan(const PlanFile& entry, std::string_view bytes) {
  return entry.size >= 0 && static_cast<std::uint64_t>(entry.size) == bytes.size() &&
         Sha256Hex(bytes) == entry.sha256;
}

std::optional<std::string> CheckRecordsFitFiles(const Plan& plan, shared::fs::FileSystem& files) {
  for (std::size_t i = 0; i < plan.files.size(); ++i) {
    const auto& records = plan.table.RecordsOfFile(static_cast<std::int32_t>(i));
    if (records.empty()) {
      continue;
    }
    std::string bytes;
    // A file that cannot be read or changed since is passed over when it is processed,
    // so none of its records is ever applied.
    if (files.ReadFile(plan.files[i], bytes, shared::text::kMaxDocumentSize) !=
            shared::fs::ReadStatus::Ok ||
        !MatchesPlan(plan.entries[i], bytes)) {
      continue;
    }
    const std::optional<shared::text::DocumentBuffer> document =
        shared::text::DocumentFromBytes(std::move(bytes));
    if (!document) {
      continue;
    }
    for (std::int32_t index : records) {
      if (!rewrite::RecordFitsDocument(*document, plan.table.record(index))) {
        return "record " + std::to_string(index) + " does not fit its file " + plan.files[i];
      }
    }
    if (auto overlap = OverlappingRecords(plan.table, records, document->Width())) {
      return "records " + std::to_string(overlap->first) + " and " +
             std::to_string(overlap->second) + " overlap in its file " + plan.files[i];
    }
  }
  return std::nullopt;
}

}  // namespace hrefwise::cli
