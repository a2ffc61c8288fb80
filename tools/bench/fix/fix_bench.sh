#!/usr/bin/env bash
# Times hrefwise-cli fix on a generated site of PAGES pages (default 5000) against copying
# the same tree with cp -r, best of RUNS runs each (default 5), every fix on a fresh copy.
# The fix, scan included, must take at most three times as long as the copy.
# Usage: fix_bench.sh [BUILD_DIR] [PAGES] [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../../.." && pwd)
build=$(cd "${1:-$repo/build}" && pwd)
pages=${2:-5000}
runs=${3:-5}
cli=$build/Hrefwise/hrefwise-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$here/generate_site.sh" "$work/site" "$pages"
now() { date +%s%N; }
best_copy=0
best_fix=0
for ((run = 0; run < runs; run++)); do
  rm -rf "$work/copy" "$work/fix"
  start=$(now)
  cp -r "$work/site" "$work/copy"
  copy=$(($(now) - start))
  cp -r "$work/site" "$work/fix"
  start=$(now)
  status=0
  "$cli" fix --quiet "$work/fix" > /dev/null || status=$?
  fix=$(($(now) - start))
  [ "$status" -le 1 ] || { echo "fix exited with $status" >&2; exit 1; }
  if ((run == 0 || copy < best_copy)); then best_copy=$copy; fi
  if ((run == 0 || fix < best_fix)); then best_fix=$fix; fi
done
ms() { echo "$(($1 / 1000000)).$(printf '%03d' $((($1 / 1000) % 1000)))"; }
echo "pages: $pages, best of $runs runs"
echo "cp -r:            $(ms $best_copy) ms"
echo "hrefwise-cli fix: $(ms $best_fix) ms"
echo "ratio:            $(awk -v f="$best_fix" -v c="$best_copy" 'BEGIN { printf "%.2f", f / c }')"
if ((best_fix > 3 * best_copy)); then
  echo "fix takes more than three times as long as the copy" >&2
  exit 1
fi
