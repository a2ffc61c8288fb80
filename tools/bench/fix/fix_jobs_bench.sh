#!/usr/bin/env bash
# Times hrefwise-cli fix (scan included, backups on) for several job counts against cp -r
# of the same tree, best of RUNS runs each, every fix on a fresh copy: a real
# documentation tree (Debian's python3-doc, when installed) and generated sites of 5,000
# and 20,000 pages. Prints one table row per tree and job count.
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
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

trees=()
for doc in /usr/share/doc/python3.*/html; do
  if [ -d "$doc" ] && [ ! -L "$doc" ]; then
    cp -r "$doc" "$work/python-doc"
    trees+=(python-doc)
    break
  fi
done
for pages in 5000 20000; do
  "$here/generate_site.sh" "$work/site$pages" "$pages" > /dev/null
  trees+=("site$pages")
done

now() { date +%s%N; }
ms() { awk -v n="$1" 'BEGIN { printf "%.0f", n / 1000000 }'; }
printf '%-12s %6s %10s %10s %6s\n' tree jobs "cp -r ms" "fix ms" ratio
for tree in "${trees[@]}"; do
  best_copy=0
  for ((run = 0; run < runs; run++)); do
    rm -rf "$work/copy"
    sync
    start=$(now)
    cp -r "$work/$tree" "$work/copy"
    copy=$(($(now) - start))
    if ((run == 0 || copy < best_copy)); then best_copy=$copy; fi
  done
  rm -rf "$work/copy"
  for j in "${jobs[@]}"; do
    best_fix=0
    for ((run = 0; run < runs; run++)); do
      rm -rf "$work/fix"
      cp -r "$work/$tree" "$work/fix"
      sync
      start=$(now)
      status=0
      "$cli" fix --quiet --jobs="$j" "$work/fix" > /dev/null 2>&1 || status=$?
      fix=$(($(now) - start))
      [ "$status" -le 1 ] || { echo "fix exited with $status" >&2; exit 1; }
      if ((run == 0 || fix < best_fix)); then best_fix=$fix; fi
    done
    rm -rf "$work/fix"
    label=$j
    [ "$j" != 0 ] || label="default"
    printf '%-12s %6s %10s %10s %6s\n' "$tree" "$label" "$(ms $best_copy)" "$(ms $best_fix)" \
      "$(awk -v f="$best_fix" -v c="$best_copy" 'BEGIN { printf "%.2f", f / c }')"
  done
done
