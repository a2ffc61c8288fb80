// The exit statuses of hrefwise-cli's commands, in one place: each command gives 0 or 1
// by what it found or did, and all share the statuses of a usage error, a stop and a
// fatal error.
#pragma once

namespace hrefwise::cli {

enum ExitStatus : int {
  kExitNoRecords = 0,       // scan: nothing to change
  kExitRecords = 1,         // scan: records were made
  kExitAllProcessed = 0,    // fix: every listed file of a handled type was processed
  kExitSomePassedOver = 1,  // fix: some were passed over or refused
  kExitNoFindings = 0,      // check: nothing found
  kExitFindings = 1,        // check: findings
  kExitUsage = 2,           // a usage error, a PATH that cannot be used, too many files
  kExitStopped = 130,       // Ctrl-C, SIGTERM or SIGHUP
  kExitFatal = 255,         // a fatal error (a disk writing error, output that failed)
};

}  // namespace hrefwise::cli
