// The output of `hrefwise-cli check`: compiler-style lines and a summary (text), one
// JSON object (json), or GitHub Actions workflow annotations and the summary (github).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "hrefwise/check/findings.h"
#include "hrefwise/setup/file_list.h"

namespace hrefwise::cli {

struct CheckOutputOptions {
  bool orphans = false;       // the summary names the orphans
  bool external = false;      // the web links are listed
  std::string workingFolder;  // paths below it are shown relative to it
};

// `path` relative to `folder` when it lies below it, else as it stands.
std::string ShownPath(std::string_view path, std::string_view folder);

// GitHub's escapes for an annotation's message ("%", CR, LF) and, with `property`, for
// a property value (also ':' and ',').
std::string EscapeAnnotation(std::string_view text, bool property);

void WriteCheckText(std::FILE* out, const setup::FileList& files, const check::CheckReport& report,
                    const CheckOutputOptions& options);
void WriteCheckJson(std::FILE* out, const setup::FileList& files, const check::CheckReport& report,
                    const CheckOutputOptions& options);
void WriteCheckGithub(std::FILE* out, const setup::FileList& files,
                      const check::CheckReport& report, const CheckOutputOptions& options);

}  // namespace hrefwise::cli
