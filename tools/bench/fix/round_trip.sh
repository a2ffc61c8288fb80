#!/usr/bin/env bash
# The round trip of a repair: the examples site and a generated site are fixed by
# hrefwise-cli fix, scanned again (no link that the same-name search could repair is left
# broken), and restored by reverto-cli from the backups (every file byte for byte as
# before). Usage: round_trip.sh [BUILD_DIR] [PAGES]; exits non-zero on the first failure.
# PAGES 0 checks the examples site alone (the test command runs it so).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../../.." && pwd)
build=$(cd "${1:-$repo/build}" && pwd)
pages=${2:-5000}
cli=$build/Hrefwise/hrefwise-cli
reverto=$build/Reverto/reverto-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "round trip: $*" >&2; exit 1; }

check_site() {  # name, folder
  local name=$1 site=$2
  cp -a "$site" "$work/$name.pristine"
  local before after status=0
  before=$("$cli" scan --quiet "$site" | grep -c '^REPLACE' || true)
  "$cli" fix --quiet "$site" > "$work/$name.fix.txt" || status=$?
  [ "$status" -le 1 ] || fail "$name: fix exited with $status"
  grep -q '^Done (' "$work/$name.fix.txt" || fail "$name: no processing status"
  after=$("$cli" scan --quiet "$site" | grep -c '^REPLACE' || true)
  [ "$after" -eq 0 ] || fail "$name: $after link group(s) still to be repaired after fix"
  "$reverto" "$site" > /dev/null || fail "$name: reverto-cli failed"
  diff -r "$work/$name.pristine" "$site" > /dev/null || fail "$name: restore is not byte for byte"
  echo "$name: $before group(s) repaired, every file restored byte for byte"
}

cp -a "$repo/examples/site" "$work/examples"
check_site examples "$work/examples"
if ((pages > 0)); then
  "$here/generate_site.sh" "$work/generated" "$pages"
  check_site generated "$work/generated"
fi
