#include "hrefwise/scan/scanned_file.h"

#include "hrefwise/scan/classify_url.h"
#include "hrefwise/scan/document_index.h"
#include "hrefwise/scan/file_kind.h"
#include "hrefwise/scan/scanners.h"

namespace hrefwise::scan {
namespace {

// The observer of one file's scanners on a worker: keeps the log line and the values
// taken for the merge; steps and Esc polls as ScanListedFile says.
class FileReports final : public ScanObserver {
 public:
  FileReports(ScannedFile& out, ScanObserver* direct, PassBoard& board, std::int32_t fileIndex,
              bool keepUrls, DocumentStudy* study)
      : out_(out),
        direct_(direct),
        board_(board),
        fileIndex_(fileIndex),
        keepUrls_(keepUrls),
        study_(study) {}

  void AddLogLine(const std::string& line) override {
    out_.reports.push_back(ScannedFile::Report{false, line, {}});
  }
  void SetFileProgress(std::int32_t, std::int32_t) override {}
  void SetStepProgress(std::int32_t step, std::int32_t steps) override {
    if (direct_ != nullptr) {
      direct_->SetStepProgress(step, steps);
    } else {
      board_.SetStep(static_cast<std::size_t>(fileIndex_), step, steps);
    }
  }
  bool PollEscape() override {
    return direct_ != nullptr ? direct_->PollEscape() : board_.Stopping();
  }
  void UrlTaken(const shared::text::DocumentBuffer& document, const TakenUrl& url) override {
    if (study_ != nullptr) {
      study_->StudyUrl(document, url);
    }
    if (keepUrls_) {
      out_.reports.push_back(ScannedFile::Report{true, std::string(url.value), url});
    }
  }

 private:
  ScannedFile& out_;
  ScanObserver* direct_;
  PassBoard& board_;
  std::int32_t fileIndex_;
  bool keepUrls_;
  DocumentStudy* study_;
};

void AppendRecords(LinkTable& table, const LinkTable& records, std::int32_t from, std::int32_t to) {
  for (std::int32_t r = from; r < to; ++r) {
    CopyLinkRecord(table, records.record(r));
  }
}

}  // namespace

void ScannedFile::ReleaseDocument() {
  // Room beyond this is given back: a slot per file in flight keeps its room for good.
  constexpr std::size_t kKeptRoom = std::size_t{256} << 10;
  if (document && document->bytes.capacity() <= kKeptRoom) {
    room = std::move(document->bytes);
  }
  document.reset();
}

void ScannedFile::Clear() {
  ReleaseDocument();
  fingerprint = {};
  ClearLinkTable(records);
  reports.clear();
  count = 0;
}

void ScanListedFile(const ScanContext& run, std::int32_t fileIndex, ClassifyCache& scratch,
                    bool inlineRun, PassBoard& board, ScannedFile& out) {
  out.Clear();
  const std::string& path = run.files.Entry(static_cast<std::size_t>(fileIndex));
  const FileKind kind = KindOfPath(path, run.style);
  if (kind == FileKind::Other) {
    return;
  }
  out.document = shared::text::LoadDocumentReusing(run.fileSystem, path, std::move(out.room));
  if (!out.document) {
    return;
  }
  const shared::text::DocumentBuffer& document = *out.document;
  if (run.recordFingerprints) {
    out.fingerprint = shared::hash::FingerprintOfDocument(document);
  }
  // One index for the scanners and the study: what it works out is worked out once.
  DocumentIndex index(document);
  if (run.study != nullptr) {
    run.study->Study(fileIndex, index);
  }
  FileReports reports(out, inlineRun ? &run.observer : nullptr, board, fileIndex,
                      run.observer.WantsTakenUrls(), run.study);
  ScanContext context{run.files, out.records, run.options, reports, run.fileSystem, run.style};
  context.scratch = &scratch;
  context.savedFrom = &run.table.savedFromIndex();
  context.recordFingerprints = run.recordFingerprints;
  switch (kind) {
    case FileKind::Page:
      out.count = ScanPage(context, index, path, fileIndex);
      break;
    case FileKind::Script:
      out.count = ScanScript(context, index, path, fileIndex);
      break;
    case FileKind::StyleSheet:
      out.count = ScanStyleSheet(context, document, path, fileIndex);
      break;
    case FileKind::Other:
      break;
  }
  // The page's records have all voted now: its proposals can be settled.
  SettlePageProposals(context, fileIndex);
  if (run.study != nullptr) {
    run.study->Studied(fileIndex, document, out.records);
  }
}

std::int32_t MergeScannedFile(const ScanContext& run, std::int32_t fileIndex, ScannedFile& file) {
  if (!file.document) {
    return 0;
  }
  if (file.count < 0) {
    return -1;
  }
  const shared::text::DocumentBuffer& document = *file.document;
  if (run.recordFingerprints) {
    RecordScannedFile(run.table, fileIndex, file.fingerprint);
  }
  run.observer.DocumentRead(fileIndex, document);
  const bool keep = run.keepRecords;
  if (keep) {
    ReserveRecordsOfFile(run.table, fileIndex, file.records.recordCount());
  }
  const std::int32_t base = run.table.recordCount();
  std::int32_t appended = 0;
  for (ScannedFile::Report& report : file.reports) {
    if (!report.isUrl) {
      // A scanner logs its line once it has made all its records.
      if (keep) {
        AppendRecords(run.table, file.records, appended, file.records.recordCount());
      }
      appended = file.records.recordCount();
      run.observer.AddLogLine(report.text);
      continue;
    }
    // The observer sees the table as it stood when the value was taken.
    if (keep) {
      AppendRecords(run.table, file.records, appended, report.url.firstRecord);
    }
    appended = report.url.firstRecord;
    TakenUrl url = report.url;
    url.value = report.text;
    url.firstRecord += base;
    run.observer.UrlTaken(document, url);
  }
  if (keep) {
    AppendRecords(run.table, file.records, appended, file.records.recordCount());
  }
  run.observer.DocumentScanned(fileIndex, document);
  file.ReleaseDocument();  // now, not when the next file comes
  return file.count - 1;
}

}  // namespace hrefwise::scan
