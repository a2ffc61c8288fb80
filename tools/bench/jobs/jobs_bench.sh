#!/usr/bin/env bash
# Times hrefwise-cli scan --json, scan and fix for 1, 2, 4 and 8 jobs and the default (one
# per hardware thread) side by side with cat and cp -r of the same trees: each TREE given
# (a documentation tree, say /usr/share/doc/python3.11/html) and, with SITES (default
# "5000 20000"), generated sites of that many pages of about 100 KB (the generator of
# tools/bench/fix). Best of RUNS runs (default 3) each; peak memory from /usr/bin/time.
# With BASE_CLI set (a hrefwise-cli built from an earlier commit), its one-job scan
# --json is timed too, and every output of every job count is compared with one job's.
# fix runs on a fresh copy each time (the copy is not timed); FIX_PAGES_MAX (default
# 5000) leaves fix out for larger trees. With RESULTS set, every figure is also appended
# to that file as a line "TREE<tab>WHAT<tab>JOBS<tab>MS<tab>PEAK_MB" (JOBS 0: the default;
# WHAT: cat, cp, scan --json, scan, before, fix), for a summary over several runs.
# Usage: jobs_bench.sh [BUILD_DIR] [TREE...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../../.." && pwd)
build=$(cd "${1:-$repo/build}" && pwd)
shift $(($# > 0 ? 1 : 0))
trees=("$@")
runs=${RUNS:-3}
sites=${SITES-5000 20000}
fix_max=${FIX_PAGES_MAX:-5000}
cli=$build/Hrefwise/hrefwise-cli
[ -x /usr/bin/time ] || { echo "jobs_bench: /usr/bin/time is missing (Debian package time)" >&2; exit 1; }
work=${WORK:-$(mktemp -d)}
mkdir -p "$work"
trap 'rm -rf "$work/copy" "$work/out" "$work/time"' EXIT

for pages in $sites; do
  site=$work/site$pages
  if [ ! -d "$site" ]; then
    "$here/../fix/generate_site.sh" "$site" "$pages" 100 > /dev/null
  fi
  trees+=("$site")
done

# best MS PEAK_KB of `runs` runs of the command (its output to $work/out)
best_of() {
  local best=0 peak=0 run start ns kb
  for ((run = 0; run < runs; run++)); do
    start=$(date +%s%N)
    /usr/bin/time -f '%M' -o "$work/time" "$@" > "$work/out" 2> /dev/null || true
    ns=$(($(date +%s%N) - start))
    kb=$(tail -1 "$work/time")
    if ((run == 0 || ns < best)); then best=$ns; fi
    if ((kb > peak)); then peak=$kb; fi
  done
  echo "$((best / 1000000)) $((peak / 1024))"
}

# best MS of `runs` fix runs, each on a fresh copy of the tree
best_fix() {
  local tree=$1 jobs=$2 best=0 run start ns
  for ((run = 0; run < runs; run++)); do
    rm -rf "$work/copy"
    cp -r "$tree" "$work/copy"
    sync -f "$work/copy" 2> /dev/null || true
    start=$(date +%s%N)
    "$cli" fix --quiet --no-backup "--jobs=$jobs" "$work/copy" > /dev/null 2>&1 || true
    ns=$(($(date +%s%N) - start))
    if ((run == 0 || ns < best)); then best=$ns; fi
  done
  rm -rf "$work/copy"
  echo "$((best / 1000000))"
}

# note TREE WHAT JOBS MS [PEAK_MB]: one line of RESULTS, when asked for
note() {
  if [ -n "${RESULTS:-}" ]; then
    printf '%s\t%s\t%s\t%s\t%s\n' "$1" "$2" "$3" "$4" "${5:-}" >> "$RESULTS"
  fi
}

echo "cores: $(nproc), load: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-34s %7s %7s %9s %9s %9s %9s %9s %9s\n' tree files MB what 1 2 4 8 default
for tree in "${trees[@]}"; do
  tree=$(cd "$tree" && pwd -P)
  files=$(find "$tree" -type f | wc -l)
  mb=$(($(du -sbL "$tree" | cut -f1) / 1000000))
  find "$tree" -type f -print0 | xargs -0 cat > /dev/null  # in the page cache
  read -r cat_ms cat_kb < <(best_of sh -c "find '$tree' -type f -print0 | xargs -0 cat")
  cp_best=0
  for ((run = 0; run < runs; run++)); do
    rm -rf "$work/copy"
    start=$(date +%s%N)
    cp -r "$tree" "$work/copy"
    ns=$(($(date +%s%N) - start))
    if ((run == 0 || ns < cp_best)); then cp_best=$ns; fi
  done
  rm -rf "$work/copy"
  name=$(basename "$tree")
  printf '%-34s %7d %7d %9s %9d %9s\n' "$name" "$files" "$mb" "cat ms" "$cat_ms" ""
  printf '%-34s %7s %7s %9s %9d\n' "" "" "" "cp -r ms" "$((cp_best / 1000000))"
  note "$tree" cat 1 "$cat_ms" "$cat_kb"
  note "$tree" cp 1 "$((cp_best / 1000000))"
  for what in "scan --json" "scan"; do
    times=() peaks=()
    reference=""
    for jobs in 1 2 4 8 0; do
      # shellcheck disable=SC2086
      read -r ms kb < <(best_of "$cli" $what --quiet "--jobs=$jobs" "$tree")
      times+=("$ms") peaks+=("$kb")
      note "$tree" "$what" "$jobs" "$ms" "$kb"
      if [ "$jobs" = 1 ]; then
        reference=$(sha256sum < "$work/out")
      elif [ "$(sha256sum < "$work/out")" != "$reference" ]; then
        echo "  $what --jobs=$jobs differs from --jobs=1" >&2
        exit 1
      fi
    done
    printf '%-34s %7s %7s %9s %9s %9s %9s %9s %9s\n' "" "" "" "$what ms" "${times[@]}"
    printf '%-34s %7s %7s %9s %9s %9s %9s %9s %9s\n' "" "" "" "peak MB" "${peaks[@]}"
  done
  if [ -n "${BASE_CLI:-}" ]; then
    read -r ms kb < <(best_of "$BASE_CLI" scan --json --quiet "$tree")
    printf '%-34s %7s %7s %9s %9s %9s\n' "" "" "" "before ms" "$ms" "(scan --json, $kb MB)"
    note "$tree" before 1 "$ms" "$kb"
  fi
  pages=$(find "$tree" -name '*.htm*' | wc -l)
  if ((pages <= fix_max)); then
    fixes=()
    for jobs in 1 2 4 8 0; do
      fixes+=("$(best_fix "$tree" "$jobs")")
      note "$tree" fix "$jobs" "${fixes[-1]}"
    done
    printf '%-34s %7s %7s %9s %9s %9s %9s %9s %9s\n' "" "" "" "fix ms" "${fixes[@]}"
  fi
done
