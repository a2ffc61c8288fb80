#!/usr/bin/env bash
# The whole table of the parallel work in one run, side by side: for a real documentation
# tree and the generated sites of 5,000 and 20,000 pages of about 100 KB, cat and cp -r
# of the tree, hrefwise-cli scan --json, scan and fix (the scan included, with backups,
# every fix on a fresh copy) for 1, 2, 4 and 8 jobs and the default, each with its peak
# memory; then the targets: scan --json against cat and fix against cp -r with the
# default jobs, one job against an earlier build (BASE_CLI), the peak memory of the
# 5,000-page site, and how time and memory grow from 5,000 to 20,000 pages.
#
# The figures come from tools/bench/jobs/jobs_bench.sh (cat, cp -r, the scans) and
# tools/bench/fix/fix_jobs_bench.sh (fix against cp -r), run over the same trees.
# Settings (environment): DOC, the documentation tree (default Debian's python3-doc);
# SITES, the generated sites' page counts (default "5000 20000"); RUNS, best of how many
# (default 3); BASE_CLI, an hrefwise-cli of an earlier commit; WORK, a folder that keeps
# the generated sites for the next run (default: a temporary folder, removed at the end).
# Usage: table_bench.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../../.." && pwd)
build=$(cd "${1:-$repo/build}" && pwd)
runs=${RUNS:-3}
sites=${SITES-5000 20000}
doc=${DOC:-/usr/share/doc/python3-doc/html}
[ -d "$doc" ] || { echo "table_bench: no documentation tree at $doc (set DOC)" >&2; exit 1; }
doc=$(cd "$doc" && pwd -P)
if [ -n "${WORK:-}" ]; then
  work=$WORK
  mkdir -p "$work"
else
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
results=$work/results.tsv
: > "$results"

trees=("$doc")
largest=0
for pages in $sites; do
  trees+=("$work/site$pages")
  ((pages > largest)) && largest=$pages
done

echo "== cat, cp -r and the scans (tools/bench/jobs/jobs_bench.sh)"
# Its own fix (without backups) is left out: fix is timed below, as users run it.
WORK=$work SITES=$sites RUNS=$runs FIX_PAGES_MAX=0 RESULTS=$results \
  "$here/jobs_bench.sh" "$build" "$doc"
echo
echo "== fix with backups against cp -r (tools/bench/fix/fix_jobs_bench.sh)"
TREES=$(IFS=:; echo "${trees[*]}") RESULTS=$results \
  "$here/../fix/fix_jobs_bench.sh" "$build" "$runs" 1 2 4 8 0

# figure TREE WHAT JOBS FIELD: the MS (4) or PEAK_MB (5) of one line of the results
figure() {
  awk -F'\t' -v t="$1" -v w="$2" -v j="$3" -v f="$4" \
    '$1 == t && $2 == w && $3 == j { v = $f } END { print v }' "$results"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }

echo
echo "== targets (default jobs = $(nproc) workers here)"
printf '%-24s %16s %16s %16s %12s\n' tree "scan --json/cat" "fix/cp -r" "1 job: before/now" "peak MB (1)"
for tree in "${trees[@]}"; do
  tree=$(cd "$tree" && pwd -P)
  scan_default=$(figure "$tree" "scan --json" 0 4)
  scan_one=$(figure "$tree" "scan --json" 1 4)
  before=$(figure "$tree" before 1 4)
  printf '%-24s %16s %16s %16s %12s\n' "$(basename "$tree")" \
    "$(ratio "$scan_default" "$(figure "$tree" cat 1 4)")" \
    "$(ratio "$(figure "$tree" fix+backups 0 4)" "$(figure "$tree" cp-after-sync 1 4)")" \
    "$([ -n "$before" ] && ratio "$before" "$scan_one" || echo "(no BASE_CLI)")" \
    "$(figure "$tree" "scan --json" 1 5)"
done
if [ "$largest" -gt 0 ]; then
  small=$(echo "$sites" | tr ' ' '\n' | sort -n | head -1)
  if [ "$small" != "$largest" ]; then
    a=$(cd "$work/site$small" && pwd -P)
    b=$(cd "$work/site$largest" && pwd -P)
    echo "from $small to $largest pages ($(ratio "$largest" "$small")x): scan --json, one job," \
      "time $(ratio "$(figure "$b" "scan --json" 1 4)" "$(figure "$a" "scan --json" 1 4)")x," \
      "memory $(ratio "$(figure "$b" "scan --json" 1 5)" "$(figure "$a" "scan --json" 1 5)")x"
  fi
fi
echo "targets on 8 or more cores: scan --json/cat <= 0.8, fix/cp -r <= 1.0 (on 2 cores: <= 2"
echo "and <= 2); one job >= 1.4 times faster than before; peak under 80 MB for 5,000 pages"
[ -z "${WORK:-}" ] || echo "(raw figures: $results)"
