// The work on one file of a processing run: lock it, read it through the lock, check that
// it holds the bytes its records were found in, rewrite it and put the new text in its
// place (replace_file.h), unless the new text is the bytes it holds already. It reports nothing itself: what happened comes back as a
// result, which the run reports in file order on the calling thread, so that several
// workers may rewrite files at once.
//
// A FileRewriter is shared by every worker of a run; Rewrite may be called from any
// thread, for different files at once. The only state it changes is the set of folders
// already cleaned of ended processes' temporary files, guarded by a mutex.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_set>

#include "hrefwise/rewrite/deletion_options.h"
#include "hrefwise/rewrite/process_files.h"
#include "hrefwise/scan/link_table.h"
#include "hrefwise/setup/listed_places.h"
#include "shared/fs/file_system.h"
#include "shared/text/path_style.h"

namespace hrefwise::rewrite {

struct FileResult {
  FileOutcome outcome = FileOutcome::NotReached;
  // The processing log line of a processed file (rewritten or unchanged), or of the file
  // whose failed write ends the run; empty otherwise.
  std::string logLine;
  std::int32_t records = 0;  // the records of a processed file
};

class FileRewriter {
 public:
  FileRewriter(shared::fs::FileSystem& files, const setup::PlaceCheck& places,
               const scan::LinkTable& table, const DeletionOptions& options,
               shared::text::PathStyle style)
      : files_(files), places_(places), table_(table), options_(options), style_(style) {}

  // Handles file `index` of the list, at `path`, of a handled type.
  void Rewrite(std::int32_t index, const std::string& path, FileResult& result);

 private:
  // Before the first write in a folder, the temporary files that ended processes left
  // there are removed.
  void RemoveLeftoversOnce(const std::string& path);
  // Whether the file `target`, to which the listed name `link` leads, lies in the folder
  // that holds `link` (told by the folders' identities, links followed).
  bool InFolderOfLink(const std::string& link, const std::string& target);

  shared::fs::FileSystem& files_;
  const setup::PlaceCheck& places_;
  const scan::LinkTable& table_;
  const DeletionOptions& options_;
  shared::text::PathStyle style_;
  std::mutex cleanedMutex_;
  std::unordered_set<std::string> cleanedFolders_;
};

}  // namespace hrefwise::rewrite
