#!/usr/bin/env bash
# Times hrefwise-cli scan --json on generated sites of pages of about PAGE_KB kilobytes
# (default 100; the generator of tools/bench/fix), one site for each page count given
# (default 500 5000 20000), best of RUNS runs each (default 3), and reports pages/s,
# MB/s, peak memory (/usr/bin/time) and how the time grows with the number of pages.
# The scan must read at least 300 MB of pages per second on one core, and its peak
# memory must stay well under the size of the tree.
# Extra search options for every run (for example --modern-links) come from
# SCAN_OPTIONS; "SCAN_OPTIONS=--modern-links scan_bench.sh" times the modern link search.
# Usage: scan_bench.sh [BUILD_DIR] [PAGE_KB] [RUNS] [PAGES...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../../.." && pwd)
build=$(cd "${1:-$repo/build}" && pwd)
page_kb=${2:-100}
runs=${3:-3}
shift $(($# < 3 ? $# : 3))
counts=("$@")
read -r -a extra <<< "${SCAN_OPTIONS:-}"
((${#counts[@]} > 0)) || counts=(500 5000 20000)
cli=$build/Hrefwise/hrefwise-cli
[ -x /usr/bin/time ] || { echo "scan_bench: /usr/bin/time is missing (Debian package time)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
first_pages=0 first_ms=0
printf '%8s %10s %10s %10s %10s %12s %12s\n' pages "tree MB" "best ms" "pages/s" "MB/s" "peak MB" "ms/1000 p."
for pages in "${counts[@]}"; do
  site=$work/site
  rm -rf "$site"
  "$here/../fix/generate_site.sh" "$site" "$pages" "$page_kb"
  bytes=$(du -sb "$site" | cut -f1)
  cat "$site"/*/*.htm > /dev/null  # in the page cache, as for every run after the first
  best=0 peak=0
  for ((run = 0; run < runs; run++)); do
    start=$(date +%s%N)
    code=0
    # One core: the scan runs on one thread, taskset makes sure nothing else helps.
    taskset -c 0 /usr/bin/time -f '%M' -o "$work/time" "$cli" scan --json --quiet "${extra[@]}" "$site" \
      > "$work/out.json" || code=$?
    ns=$(($(date +%s%N) - start))
    [ "$code" -le 1 ] || { echo "scan exited with $code" >&2; exit 1; }
    kb=$(tail -1 "$work/time")
    if ((run == 0 || ns < best)); then best=$ns; fi
    if ((kb > peak)); then peak=$kb; fi
  done
  ms=$((best / 1000000))
  awk -v p="$pages" -v b="$bytes" -v ns="$best" -v kb="$peak" 'BEGIN {
    printf "%8d %10.1f %10.1f %10.0f %10.1f %12.1f %12.1f\n", p, b / 1e6, ns / 1e6, p / (ns / 1e9),
      b / 1e6 / (ns / 1e9), kb / 1024, ns / 1e6 / p * 1000 }'
  if awk -v b="$bytes" -v ns="$best" 'BEGIN { exit !(b / 1e6 / (ns / 1e9) < 300) }'; then
    echo "  below 300 MB/s" >&2
    status=1
  fi
  if ((peak * 1024 * 2 > bytes)); then
    echo "  peak memory is more than half the size of the tree" >&2
    status=1
  fi
  if ((first_pages == 0)); then
    first_pages=$pages first_ms=$ms
  else
    awk -v p="$pages" -v ms="$ms" -v p0="$first_pages" -v ms0="$first_ms" 'BEGIN {
      printf "  time per page is %.2f times that of %d pages\n", (ms / p) / (ms0 / p0), p0 }'
  fi
done
exit $status
