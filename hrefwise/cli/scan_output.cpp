#include "hrefwise/cli/scan_output.h"

#include "hrefwise/cli/json_writer.h"
#include "hrefwise/review/result_groups.h"

namespace hrefwise::cli {

std::string ScanText(const std::vector<std::string>& log, const scan::LinkTable& table,
                     const std::string& status) {
  std::string out;
  for (const std::string& line : log) {
    out += line;
    out.push_back('\n');
  }
  for (const review::ResultGroup& group : review::GroupResults(table, false, false).groups) {
    out += group.line;
    out.push_back('\n');
  }
  out += status;
  out.push_back('\n');
  return out;
}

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
    json.String(record.foundText);
    json.Key("newText");
    json.String(record.newText);
    json.EndInlineObject();
  }
  json.EndArray();
  json.Key("log");
  json.StringArray(log);
  json.Key("status");
  json.String(status);
  json.Key("plan");
  json.BeginArray();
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
  JsonWriter json(out);
  json.BeginObject();
  WriteScanMembers(json, files, table, log, status, plan);
  json.EndObject();
  return out;
}

}  // namespace hrefwise::cli
