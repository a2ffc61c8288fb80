/*
 * Turns a finished scan into its two printed forms, each available as a string or written to a
 * FILE. Both text forms go through EmitScanText, which fixes the order of the lines and leaves
 * their destination to the callback; both JSON forms go through WriteScanMembers between
 * BeginObject and EndObject. A change to either shared function therefore reaches the string and
 * the stream alike. The writers return nothing, so a caller has to look at the stream's error
 * state afterwards, as RunScanCommand does.
 */
#include "hrefwise/cli/scan_output.h"

#include "hrefwise/cli/json_writer.h"
#include "hrefwise/review/result_groups.h"
#include "hrefwise/scan/scan_driver.h"
#include "shared/text/printable_text.h"

namespace hrefwise::cli {

namespace {

// Hands each line of the text output to `emit`, its line break included.
template <typename Emit>
void EmitScanText(const std::vector<std::string>& log, const scan::LinkTable& table,
                  const std::string& status, Emit&& emit) {
  for (const std::string& line : log) {
    emit(line);
  }
  // One line stands for a whole group: its first record supplies the text and the count tells how
  // many records it covers.
  for (const review::GroupCount& group : review::CountGroups(table)) {
    emit(review::GroupLineText(table.record(group.firstRecord), group.count));
  }
  emit(status);
}

}  // namespace

// Each line break in the message becomes one space, so "a\nb" comes out as "a b" and the caller
// adds the only line end.
std::string TooManyFilesLine() {
  std::string line(scan::kTooManyFilesMessage);
  for (char& ch : line) {
    if (ch == '\n') {
      ch = ' ';
    }
  }
  return line;
}

std::string ScanText(const std::vector<std::string>& log, const scan::LinkTable& table,
                     const std::string& status) {
  std::string out;
  EmitScanText(log, table, status, [&](const std::string& line) {
    shared::text::AppendPrintable(out, line);
    out.push_back('\n');
  });
  return out;
}

void WriteScanText(std::FILE* out, const std::vector<std::string>& log,
                   const scan::LinkTable& table, const std::string& status) {
  EmitScanText(log, table, status, [&](const std::string& line) { WriteTextLine(out, line); });
}

// The line break is added after the conversion, so it goes out as a real line end. fwrite takes
// the length from the string, and its result is left to the stream's error flag.
void WriteTextLine(std::FILE* out, std::string_view line) {
  std::string shown = shared::text::PrintableText(line);
  shown.push_back('\n');
  std::fwrite(shown.data(), 1, shown.size(), out);
}

// The caller must have an object open in `json`, and it closes that object itself. Each Key call
// is followed by exactly one value, array or inline object.
void WriteScanMembers(JsonWriter& json, const setup::FileList& files, const scan::LinkTable& table,
                      const std::vector<std::string>& log, const std::string& status,
                      const std::vector<PlanEntry>& plan) {
  json.Key("files");
  json.StringArray(files.Entries());
  json.Key("savedFrom");
  json.BeginArray();
  for (const scan::SavedFromEntry& entry : table.savedFromEntries()) {
    json.BeginInlineObject();
    json.Key("url");
    json.String(entry.url);
    json.Key("fileIndex");
    json.Number(entry.fileIndex);
    json.EndInlineObject();
  }
  json.EndArray();
  json.Key("records");
  json.BeginArray();
  for (const scan::LinkRecord& record : table.records()) {
    json.BeginInlineObject();
    json.Key("fileIndex");
    json.Number(record.fileIndex);
    json.Key("tagPos");
    json.Number(record.tagPos);
    json.Key("valuePos");
    json.Number(record.valuePos);
    json.Key("valueLength");
    json.Number(record.valueLength);
    json.Key("quoteWidth");
    json.Number(record.quoteWidth);
    json.Key("foundText");
    json.String(record.foundText());
    json.Key("newText");
    json.String(record.newText());
    json.Key("kind");
    json.String(scan::LinkKindName(record.kind));
    json.EndInlineObject();
  }
  json.EndArray();
  json.Key("log");
  json.StringArray(log);
  json.Key("status");
  json.String(status);
  json.Key("plan");
  json.BeginArray();
  // A file that could not be read keeps its place here with size -1 and an empty digest, so entry
  // i of a plan made by PlanningObserver::Plan still belongs to file i.
  for (const PlanEntry& entry : plan) {
    json.BeginInlineObject();
    json.Key("path");
    json.String(entry.path);
    json.Key("size");
    json.Number(entry.size);
    json.Key("sha256");
    json.String(entry.sha256);
    json.EndInlineObject();
  }
  json.EndArray();
}

std::string ScanJson(const setup::FileList& files, const scan::LinkTable& table,
                     const std::vector<std::string>& log, const std::string& status,
                     const std::vector<PlanEntry>& plan) {
  std::string out;
  // The writer goes on appending to `out` during the calls below, so the string has to outlive it.
  JsonWriter json(out);
  json.BeginObject();
  WriteScanMembers(json, files, table, log, status, plan);
  json.EndObject();
  return out;
}

}  // namespace hrefwise::cli

namespace hrefwise::cli {

void WriteScanJson(std::FILE* out, const setup::FileList& files, const scan::LinkTable& table,
                   const std::vector<std::string>& log, const std::string& status,
                   const std::vector<PlanEntry>& plan) {
  std::string buffer;
  JsonWriter json(buffer, out);
  json.BeginObject();
  WriteScanMembers(json, files, table, log, status, plan);
  json.EndObject();
  // Comes after EndObject, so that the closing brace is also sent on from the buffer.
  json.Flush();
}

}  // namespace hrefwise::cli
