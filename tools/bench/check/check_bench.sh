#!/usr/bin/env bash
# Times hrefwise-cli check beside scan --json on the same trees, best of RUNS runs
# (default 3; each run takes the commands in turn), on one core (--jobs=1: what each
# costs) and then on all of them: the generated site of PAGES pages of about 100 KB
# (default 5000; the generator of tools/bench/fix) and each real TREE given (default: Python's HTML
# documentation from Debian's python3-doc, when it is installed). Reports milliseconds,
# MB/s and peak memory (/usr/bin/time) of
#   check                    (the defaults: modern links on)
#   scan --json --modern-links   (the same search)
#   check --classic-links and scan --json  (the classic search)
# and how much more check costs than the scan of the same search on one core, which must
# be at most 10%; then check and scan --json --modern-links on all cores (wall time).
# Usage: check_bench.sh [BUILD_DIR] [RUNS] [PAGES] [TREE...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../../.." && pwd)
build=$(cd "${1:-$repo/build}" && pwd)
runs=${2:-3}
pages=${3:-5000}
shift $(($# < 3 ? $# : 3))
trees=("$@")
if ((${#trees[@]} == 0)) && [ -d /usr/share/doc/python3.11/html ]; then
  trees=(/usr/share/doc/python3.11/html)
fi
cli=$build/Hrefwise/hrefwise-cli
[ -x /usr/bin/time ] || { echo "check_bench: /usr/bin/time is missing (Debian package time)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The time (ns) and peak memory (KB) of one run of a command line: "NS KB".
# The first word: "one" (one core, --jobs=1) or "all" (every core, the default jobs).
run_once() {
  local cores=$1 start ns code
  shift
  local run_on=(taskset -c 0) jobs=(--jobs=1)
  if [ "$cores" = all ]; then run_on=() jobs=(); fi
  start=$(date +%s%N)
  code=0
  "${run_on[@]}" /usr/bin/time -f '%M' -o "$work/time" "$cli" "$@" "${jobs[@]}" > /dev/null ||
    code=$?
  ns=$(($(date +%s%N) - start))
  [ "$code" -le 1 ] || { echo "$* exited with $code" >&2; exit 1; }
  echo "$ns $(tail -1 "$work/time")"
}

# The best time and the peak memory of each label's command over the runs, the labels
# taken in turn within each run, so that a busy spell of the machine falls on all of them
# alike: sets best_ns[i] and peak_kb[i]. The first word: "one" or "all"; then the tree.
measure_labels() {
  local cores=$1 tree=$2 run i ns kb
  shift 2
  best_ns=() peak_kb=()
  for ((run = 0; run < runs; run++)); do
    for ((i = 0; i < $#; i++)); do
      local label="${*:i+1:1}"
      # shellcheck disable=SC2086  # the label is the command's words
      read -r ns kb < <(run_once "$cores" $label --quiet "$tree")
      if ((run == 0 || ns < best_ns[i])); then best_ns[i]=$ns; fi
      if ((run == 0 || kb > peak_kb[i])); then peak_kb[i]=$kb; fi
    done
  done
}

status=0
bench_tree() {
  local name=$1 tree=$2 bytes
  bytes=$(du -sb "$tree" | cut -f1)
  find "$tree" -type f -exec cat {} + > /dev/null  # in the page cache, as after a first run
  printf '%s (%.1f MB)\n' "$name" "$(awk -v b="$bytes" 'BEGIN { print b / 1e6 }')"
  printf '  %-32s %10s %10s %10s\n' run "best ms" "MB/s" "peak MB"
  local labels=("check" "scan --json --modern-links" "check --classic-links" "scan --json")
  local ns=() kb=() i
  measure_labels one "$tree" "${labels[@]}"
  ns=("${best_ns[@]}") kb=("${peak_kb[@]}")
  for i in 0 1 2 3; do
    awk -v l="${labels[$i]}" -v b="$bytes" -v ns="${ns[$i]}" -v kb="${kb[$i]}" 'BEGIN {
      printf "  %-32s %10.1f %10.1f %10.1f\n", l, ns / 1e6, b / 1e6 / (ns / 1e9), kb / 1024 }'
  done
  measure_labels all "$tree" "${labels[0]}" "${labels[1]}"
  for i in 0 1; do
    awk -v l="${labels[$i]} (all cores)" -v b="$bytes" -v ns="${best_ns[$i]}" -v kb="${peak_kb[$i]}" 'BEGIN {
      printf "  %-32s %10.1f %10.1f %10.1f\n", l, ns / 1e6, b / 1e6 / (ns / 1e9), kb / 1024 }'
  done
  for i in 0 2; do
    awk -v a="${labels[$i]}" -v b="${labels[$i + 1]}" -v x="${ns[$i]}" -v y="${ns[$i + 1]}" 'BEGIN {
      printf "  %s costs %+.1f%% against %s\n", a, (x / y - 1) * 100, b }'
    if awk -v x="${ns[$i]}" -v y="${ns[$i + 1]}" 'BEGIN { exit !(x > 1.10 * y) }'; then
      echo "  more than 10% over the scan" >&2
      status=1
    fi
  done
}

"$here/../fix/generate_site.sh" "$work/site" "$pages" 100
bench_tree "generated site of $pages pages" "$work/site"
for tree in "${trees[@]}"; do
  cp -rL "$tree" "$work/tree" 2> /dev/null || true
  bench_tree "$tree" "$work/tree"
  rm -rf "$work/tree"
done
exit $status
