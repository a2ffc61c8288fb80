#include "hrefwise/scan/saved_from.h"

#include <string>

#include "hrefwise/scan/document_index.h"
#include "hrefwise/scan/scanners.h"
#include "shared/text/document_search.h"
#include "shared/text/split_path.h"
#include "shared/text/url_text.h"

namespace hrefwise::scan {
namespace {

using shared::text::EqualsNoCase;

// The address of the first comment of the page that carries the attribute, or false.
// A value that opens with "(" holds the address after its first ")"; one without a ")"
// holds no sound address, and its comment is passed over like one without the attribute.
bool FindSavedFromAddress(const DocumentIndex& index, std::string& address) {
  for (std::int64_t g = index.FindTag("!--", 0); g >= 0;
       g = index.FindTag("!--", index.FindTag("", g))) {
    std::string value;
    if (shared::text::FindAttribute(index.document(), kSavedFromAttribute, g, &value, nullptr) ==
        0) {
      continue;
    }
    if (!value.empty() && value.front() == '(') {
      const std::size_t close = value.find(')');
      if (close == std::string::npos) {
        continue;
      }
      value.erase(0, close + 1);
    }
    address = std::move(value);
    return true;
  }
  return false;
}

}  // namespace

bool IsPageExtension(std::string_view ext) {
  return EqualsNoCase(ext, "htm") || EqualsNoCase(ext, "html") || EqualsNoCase(ext, "shtml");
}

int FindSavedFromUrls(const ScanContext& context) {
  context.observer.AddLogLine(std::string(kSavedFromHeader));
  const auto count = static_cast<std::int32_t>(context.files.Count());
  for (std::int32_t i = 0; i < count; ++i) {
    const std::string& path = context.files.Entry(static_cast<std::size_t>(i));
    if (IsPageExtension(shared::text::SplitPath(path, context.style).ext)) {
      if (auto document = shared::text::LoadDocument(context.fileSystem, path)) {
        std::string line = LogLineStart(path, *document);
        std::string address;
        if (FindSavedFromAddress(DocumentIndex(*document), address)) {
          if (context.options.decode) {
            shared::text::DecodeUrlText(address);
          }
          AddSavedFromEntry(context.table, address, i);
          line += kSavedFromFound;
          line += address;
          line += '"';
        } else {
          line += kSavedFromMissing;
        }
        context.observer.AddLogLine(line);
      }
      if (context.observer.PollEscape()) {
        return kPassStopped;
      }
    }
    context.observer.SetFileProgress(i, count);
  }
  return kPassDone;
}

}  // namespace hrefwise::scan
