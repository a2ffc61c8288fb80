#!/usr/bin/env bash
# How fast the Windows wizard's logs take lines under Wine: a tree of PAGES small pages
# (default 4000; tools/bench/fix/generate_site.sh) added on the file list page, the
# search run to its end, then the files processed, all in the real Hrefwise.exe driven
# by its test mode. The search logs a line for every page in each of its two passes,
# processing one for every file; both are reported in lines a second of the log in the
# window (the first scan line to "Done (", and the processing page shown to "Done (").
# Needs the Windows build (scripts/build-windows), wine64 and xvfb-run; runs in a Wine
# prefix of its own, removed afterwards.
# Usage: log_speed.sh [BUILD_WINDOWS_DIR] [PAGES]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../../.." && pwd)
build=$(cd "${1:-$repo/build-windows}" && pwd)
pages=${2:-4000}
if [ -z "${HREFWISE_BENCH_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" env HREFWISE_BENCH_DISPLAY=1 "$0" "$build" "$pages"
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/hrefwise-log-speed.XXXXXX")
export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
cleanup() {
  "$wineserver" -k >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
"$wine" wineboot --init >/dev/null 2>&1 || true
# The windows inside one desktop window of Wine's, as scripts/test-windows has them.
"$wine" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
"$wine" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1
"$wineserver" -w

"$repo/tools/bench/fix/generate_site.sh" "$work/tree" "$pages"
files=$(find "$work/tree" -type f | wc -l)
tree='Z:'$(tr / '\\' <<<"$work/tree")
# Every wait has a limit of its own (30 s): the long logs are waited for in steps.
{
  echo "timeout 900"
  echo "wait shown 102"
  echo "click 101 1014"
  echo "wait shown 103"
  echo "folder \"$tree\""
  echo "click 103 1021"
  echo "wait count 103 1019 $files"
  echo "click 101 1014"
  echo "wait shown 104"
  echo "click 101 1014"
  echo "wait shown 105"
  for ((lines = 500; lines < 2 * pages; lines += 500)); do
    echo "wait count-above 105 1027 $lines"
  done
  echo "wait text-begins 105 1035 \"Done (\""
  echo "wait enabled 101 1014"
  echo "click 101 1014"
  echo "wait shown 106"
  echo "click 101 1014"
  echo "wait shown 119"
  echo "answer yes"
  echo "click 101 1014"
  echo "wait shown 107"
  for ((lines = 500; lines < files; lines += 500)); do
    echo "wait count-above 107 1027 $lines"
  done
  echo "wait text-begins 107 1035 \"Done (\""
  echo "wait enabled 101 1014"
  echo "click 101 1015"
} >"$work/script.txt"

# The report is written whole after each step: its lines are timed as they appear.
report=$work/script.txt.report
HREFWISE_TEST_SCRIPT='Z:'$(tr / '\\' <<<"$work/script.txt") \
  "$wine" "$build/Hrefwise/Hrefwise.exe" >/dev/null 2>&1 &
program=$!
declare -A seen
now_ms() { echo $(($(date +%s%N) / 1000000)); }
mark() {  # the time the report first holds a line beginning with $1
  local key=$1
  if [ -z "${seen[$key]:-}" ] && [ -f "$report" ] && grep -qF -- "$key" "$report"; then
    seen[$key]=$(now_ms)
  fi
}
scan_shown=': wait shown 105'
scan_done=': wait text-begins 105 1035'
run_shown=': wait shown 107'
run_done=': wait text-begins 107 1035'
while kill -0 "$program" 2>/dev/null; do
  for key in "$scan_shown" "$scan_done" "$run_shown" "$run_done"; do mark "$key"; done
  sleep 0.02
done
wait "$program" || true
if ! tail -1 "$report" | grep -q '^passed$'; then
  echo "the script did not pass:" >&2
  tail -5 "$report" >&2
  exit 1
fi
rate() {  # lines, from, to
  local ms=$(($3 - $2))
  echo "$1 lines in $ms ms: $(($1 * 1000 / (ms > 0 ? ms : 1))) lines/s"
}
echo "search log:     $(rate $((2 * pages + 2)) "${seen[$scan_shown]}" "${seen[$scan_done]}")"
echo "processing log: $(rate "$files" "${seen[$run_shown]}" "${seen[$run_done]}")"
