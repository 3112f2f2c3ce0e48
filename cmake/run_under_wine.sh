#!/bin/sh
# Runs a Windows program under Wine, with Wine's own diagnostics kept off its
# standard error: run_under_wine.sh WINE WINESERVER PROGRAM [ARGUMENT...].
#
# Wine's server, and the Windows services it starts, stay up between
# programs, for a minute after the last one ends: starting them took most of
# a short program's time, and a program that finds them running starts at
# once. The first program to find no server starts it, and the services,
# with their output elsewhere: whatever holds a program's output keeps the
# one that reads it waiting, such as ctest.
wine=$1
wineserver=$2
shift 2
export WINEDEBUG=-all
# The server will not start without its prefix's folder; Wine fills it.
mkdir -p "${WINEPREFIX:-$HOME/.wine}"
if "$wineserver" --persistent=60 </dev/null >/dev/null 2>&1; then
  "$wine" wineboot </dev/null >/dev/null 2>&1
fi
exec "$wine" "$@"
