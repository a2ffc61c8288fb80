#!/usr/bin/env bash
# Runs a cross-built Windows program under Wine with its arguments, as CTest's emulator.
# The Wine prefix is $HREFWISE_WINEPREFIX when the caller made one for its run
# (scripts/test-windows), else a fresh one of this call, removed afterwards. Nothing is
# downloaded: the .NET and Gecko installers are switched off. Nothing is written outside
# the prefix either: winemenubuilder, which copies the Start-menu entries an installer
# makes into the home folder's desktop menu, is off.
set -euo pipefail

export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEARCH=win64
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)

own_prefix=""
if [ -n "${HREFWISE_WINEPREFIX:-}" ]; then
  export WINEPREFIX=$HREFWISE_WINEPREFIX
else
  own_prefix=$(mktemp -d "${TMPDIR:-/tmp}/hrefwise-wine.XXXXXX")
  export WINEPREFIX=$own_prefix
  trap '"$wineserver" -k >/dev/null 2>&1 || true; rm -rf "$own_prefix"' EXIT
fi
# No display for a console program: Wine's own windows stay away.
[ -n "${HREFWISE_WINE_DISPLAY:-}" ] || unset DISPLAY

# The program's standard error goes through a file, shown when it ends: Wine gives the
# desktop process it starts for the first windowed program of a session that program's
# standard error, and the desktop lives until the prefix's last program ends, so CTest,
# which waits for a test's output to close, would wait that long for the test that
# happened to start it.
errors=$(mktemp "${TMPDIR:-/tmp}/hrefwise-wine-stderr.XXXXXX")
status=0
"$wine" "$@" 2>"$errors" || status=$?
cat "$errors" >&2
rm -f "$errors"
exit "$status"
