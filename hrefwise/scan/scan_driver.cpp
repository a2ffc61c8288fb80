#include "hrefwise/scan/scan_driver.h"

#include "hrefwise/scan/classify_url.h"
#include "hrefwise/scan/saved_from.h"
#include "hrefwise/scan/scanners.h"
#include "shared/text/split_path.h"

namespace hrefwise::scan {
namespace {

enum class FileKind { Other, Page, Script, StyleSheet };

using shared::text::EqualsNoCase;

FileKind KindOfExtension(std::string_view ext) {
  if (IsPageExtension(ext)) {
    return FileKind::Page;
  }
  if (EqualsNoCase(ext, "js")) {
    return FileKind::Script;
  }
  if (EqualsNoCase(ext, "css")) {
    return FileKind::StyleSheet;
  }
  return FileKind::Other;
}

}  // namespace

std::string ScanStatusText(ScanStatus status, std::int32_t recordCount, std::size_t fileCount) {
  switch (status) {
    case ScanStatus::Running:
      return std::string(kStatusRunning);
    case ScanStatus::Done:
      return std::string(kStatusDoneStart) + std::to_string(recordCount) +
             std::string(kStatusDoneMiddle) + std::to_string(fileCount) +
             std::string(kStatusDoneEnd);
    case ScanStatus::Stopped:
      return std::string(kStatusStopped);
  }
  return {};
}

bool IsScannedExtension(std::string_view ext) {
  return KindOfExtension(ext) != FileKind::Other;
}

std::int32_t FindBrokenLinks(const ScanContext& context) {
  context.observer.AddLogLine(std::string(kBrokenLinksHeader));
  const auto count = static_cast<std::int32_t>(context.files.Count());
  std::int32_t total = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::string& path = context.files.Entry(static_cast<std::size_t>(i));
    const FileKind kind = KindOfExtension(shared::text::SplitPath(path, context.style).ext);
    if (kind != FileKind::Other) {
      if (auto document = shared::text::LoadDocument(context.fileSystem, path)) {
        if (context.recordFingerprints) {
          RecordScannedFile(context.table, i, shared::hash::FingerprintOfDocument(*document));
        }
        context.observer.DocumentRead(i, *document);
        std::int32_t result = 0;
        switch (kind) {
          case FileKind::Page:
            result = ScanPage(context, *document, path, i);
            break;
          case FileKind::Script:
            result = ScanScript(context, *document, path, i);
            break;
          case FileKind::StyleSheet:
            result = ScanStyleSheet(context, *document, path, i);
            break;
          case FileKind::Other:
            break;
        }
        // The page's records have all voted now: its proposals can be settled.
        SettlePageProposals(context, i);
        context.observer.DocumentScanned(i, *document);
        if (result < 0) {
          return -1;
        }
        total += result - 1;
      }
    }
    context.observer.SetFileProgress(i, count);
  }
  return total;
}

ScanOutcome RunScan(const ScanContext& context) {
  ClearLinkTable(context.table);
  context.observer.PollEscape();  // an Esc pressed before does not stop this scan
  if (context.files.Count() > kMaxScanFiles) {
    return ScanOutcome::TooManyFiles;
  }
  if (context.options.savedFrom && FindSavedFromUrls(context) != kPassDone) {
    return ScanOutcome::Stopped;
  }
  return FindBrokenLinks(context) < 0 ? ScanOutcome::Stopped : ScanOutcome::Done;
}

}  // namespace hrefwise::scan
