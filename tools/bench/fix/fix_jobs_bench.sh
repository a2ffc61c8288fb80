#!/usr/bin/env bash
# Times hrefwise-cli fix (scan included, backups on) for several job counts against cp -r
# of the same tree, best of RUNS runs each, every fix on a fresh copy: a real
# documentation tree (Debian's python3-doc, when installed) and generated sites of 5,000
# and 20,000 pages, or the trees that TREES names (paths separated by ':'). Prints one
# table row per tree and job count, with fix's peak memory. With RESULTS set, each row is
# also appended to that file as "TREE<tab>fix+backups<tab>JOBS<tab>MS<tab>PEAK_MB" and
# "TREE<tab>cp-after-sync<tab>1<tab>MS<tab>" (as tools/bench/jobs/jobs_bench.sh writes its lines).
# Usage: fix_jobs_bench.sh [BUILD_DIR] [RUNS] [JOBS...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../../.." && pwd)
build=$(cd "${1:-$repo/build}" && pwd)
runs=${2:-3}
shift $(($# > 2 ? 2 : $#))
jobs=("$@")
[ ${#jobs[@]} -gt 0 ] || jobs=(1 2 4 8 0)
cli=$build/Hrefwise/hrefwise-cli
[ -x /usr/bin/time ] || { echo "fix_jobs_bench: /usr/bin/time is missing (Debian package time)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

trees=()
if [ -n "${TREES:-}" ]; then
  IFS=: read -r -a given <<< "$TREES"
  for tree in "${given[@]}"; do
    trees+=("$(cd "$tree" && pwd -P)")
  done
else
  for doc in /usr/share/doc/python3.*/html; do
    if [ -d "$doc" ] && [ ! -L "$doc" ]; then
      cp -r "$doc" "$work/python-doc"
      trees+=("$work/python-doc")
      break
    fi
  done
  for pages in 5000 20000; do
    "$here/generate_site.sh" "$work/site$pages" "$pages" > /dev/null
    trees+=("$work/site$pages")
  done
fi

now() { date +%s%N; }
ms() { awk -v n="$1" 'BEGIN { printf "%.0f", n / 1000000 }'; }
# note TREE WHAT JOBS MS [PEAK_MB]: one line of RESULTS, when asked for
note() {
  if [ -n "${RESULTS:-}" ]; then
    printf '%s\t%s\t%s\t%s\t%s\n' "$1" "$2" "$3" "$4" "${5:-}" >> "$RESULTS"
  fi
}
printf '%-12s %6s %10s %10s %6s %8s\n' tree jobs "cp -r ms" "fix ms" ratio "peak MB"
for tree in "${trees[@]}"; do
  name=$(basename "$tree")
  best_copy=0
  for ((run = 0; run < runs; run++)); do
    rm -rf "$work/copy"
    sync
    start=$(now)
    cp -r "$tree" "$work/copy"
    copy=$(($(now) - start))
    if ((run == 0 || copy < best_copy)); then best_copy=$copy; fi
  done
  rm -rf "$work/copy"
  note "$tree" cp-after-sync 1 "$(ms $best_copy)"
  for j in "${jobs[@]}"; do
    best_fix=0
    peak=0
    for ((run = 0; run < runs; run++)); do
      rm -rf "$work/fix"
      cp -r "$tree" "$work/fix"
      sync
      start=$(now)
      status=0
      /usr/bin/time -f '%M' -o "$work/time" "$cli" fix --quiet --jobs="$j" "$work/fix" \
        > /dev/null 2>&1 || status=$?
      fix=$(($(now) - start))
      [ "$status" -le 1 ] || { echo "fix exited with $status" >&2; exit 1; }
      if ((run == 0 || fix < best_fix)); then best_fix=$fix; fi
      kb=$(tail -1 "$work/time")
      if ((kb > peak)); then peak=$kb; fi
    done
    rm -rf "$work/fix"
    label=$j
    [ "$j" != 0 ] || label="default"
    printf '%-12s %6s %10s %10s %6s %8s\n' "$name" "$label" "$(ms $best_copy)" "$(ms $best_fix)" \
      "$(awk -v f="$best_fix" -v c="$best_copy" 'BEGIN { printf "%.2f", f / c }')" \
      "$((peak / 1024))"
    note "$tree" fix+backups "$j" "$(ms $best_fix)" "$((peak / 1024))"
  done
done
