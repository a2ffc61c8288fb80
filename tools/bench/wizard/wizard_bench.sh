#!/usr/bin/env bash
# The scan of the benchmark site in the wizard beside hrefwise-cli's: generates a site of
# PAGES pages of about PAGE_KB kilobytes (default 5000 and 100, the scan benchmark's
# site), times hrefwise-cli scan on it (best of 3), then runs wizard_bench, which times
# the scan in the real wizard offscreen and Esc pressed at a quarter, half and three
# quarters of pass two. Fails when Esc takes a second or more to give "Stopped".
# Usage: wizard_bench.sh [BUILD_DIR] [PAGES] [PAGE_KB]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../../.." && pwd)
build=$(cd "${1:-$repo/build}" && pwd)
pages=${2:-5000}
page_kb=${3:-100}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$here/../fix/generate_site.sh" "$work/site" "$pages" "$page_kb"
cat "$work"/site/*/*.htm > /dev/null  # in the page cache, as for the wizard's runs
best=0
for run in 1 2 3; do
  start=$(date +%s%N)
  code=0
  "$build/Hrefwise/hrefwise-cli" scan --quiet "$work/site" > /dev/null || code=$?
  [ "$code" -le 1 ] || { echo "hrefwise-cli scan exited with $code" >&2; exit 1; }
  ns=$(($(date +%s%N) - start))
  if ((run == 1 || ns < best)); then best=$ns; fi
done
echo "hrefwise-cli scan: $((best / 1000000)) ms (best of 3)"
QT_QPA_PLATFORM=offscreen "$build/tools/bench/wizard/wizard_bench" "$work/site" 2>&1 |
  grep -v '^QStandardPaths:'
exit "${PIPESTATUS[0]}"
