#!/usr/bin/env bash
# scripts/run against a running demo: a second "scripts/run -stop", without any display, finds
# the demo on its bus and ends it; the demo's profile and its start log stay.
# Arguments: the project's root and a build folder with Quorvane, qvdata, qvdataserver and the
# TV-card pieces (Tapewell, Setup4Quorvane, the fake driver with its helper and the fake scheduler).
set -euo pipefail
top=$1
work=$(mktemp -d)
demo=""
cleanup() {
  [ -n "$demo" ] && kill "$demo" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*" >&2
  for output in "$work"/*.txt "$work/profile/public/Quorvane/startlog.txt"; do
    [ -f "$output" ] && { echo "--- $output" >&2; cat "$output" >&2; }
  done
  exit 1
}
export QV_RUN_PROGRAMS=$2 QV_RUN_PROFILE="$work/profile" QT_QPA_PLATFORM=offscreen
unset DBUS_SESSION_BUS_ADDRESS
log="$work/profile/public/Quorvane/startlog.txt"

"$top/scripts/run" >"$work/demo.txt" 2>&1 &
demo=$!
# A first start: the welcome window waits for the user.
for _ in $(seq 600); do grep -q "opening welcome window" "$log" 2>/dev/null && break; sleep 0.1; done
grep -q "opening welcome window" "$log" 2>/dev/null || fail "the demo did not come up"

env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY "$top/scripts/run" -stop >"$work/stop.txt" 2>&1 ||
  fail "scripts/run -stop failed"
for _ in $(seq 300); do kill -0 "$demo" 2>/dev/null || break; sleep 0.1; done
kill -0 "$demo" 2>/dev/null && fail "the demo still runs"
demo=""
grep -q "messg: Inst: Stop" "$log" || fail "the demo was not told to stop"
grep -q "Down all" "$log" || fail "the demo did not shut down"
[ -s "$work/profile/brandpack.txt" ] || fail "the profile was made anew"
echo "scripts/run -stop ended the demo and kept its profile"
