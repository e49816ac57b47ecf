#!/usr/bin/env bash
# scripts/run against a running demo: a second "scripts/run -stop", without any display, finds
# the demo on its bus and ends it; the demo's profile and its start log stay. The demo runs its
# own copy of the programs and leaves the build's TV-card folder alone.
# Arguments: the project's root and a build folder with Quorvane, qvdata, qvdataserver and the
# TV-card pieces (Tapewell, Setup4Quorvane, the fake driver with its helper and the fake scheduler).
set -euo pipefail
top=$1
work=$(mktemp -d)
demo=""
wendrake="$2/apps/Interfaces/Wendrake"
planted=false
cleanup() {
  [ -n "$demo" ] && kill "$demo" 2>/dev/null
  if $planted; then rm -f "$wendrake/channels.dat"; fi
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

# Another demo's channel mapping beside the build's set-up program stays where it is.
if [ ! -e "$wendrake/channels.dat" ]; then
  printf '0010002 11 2\r\n' >"$wendrake/channels.dat"
  planted=true
fi

"$top/scripts/run" >"$work/demo.txt" 2>&1 &
demo=$!
# A first start: the welcome window waits for the user.
for _ in $(seq 600); do grep -q "opening welcome window" "$log" 2>/dev/null && break; sleep 0.1; done
grep -q "opening welcome window" "$log" 2>/dev/null || fail "the demo did not come up"
# The demo runs its own copy of the programs, whose set-up program keeps its mapping there.
[ -x "$work/profile/program/Interfaces/Wendrake/Setup4Quorvane" ] || fail "the profile has no set-up program"
[ -e "$wendrake/channels.dat" ] || fail "the demo deleted another demo's channel mapping"

env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY "$top/scripts/run" -stop >"$work/stop.txt" 2>&1 ||
  fail "scripts/run -stop failed"
for _ in $(seq 300); do kill -0 "$demo" 2>/dev/null || break; sleep 0.1; done
kill -0 "$demo" 2>/dev/null && fail "the demo still runs"
demo=""
grep -q "messg: Inst: Stop" "$log" || fail "the demo was not told to stop"
grep -q "Down all" "$log" || fail "the demo did not shut down"
[ -s "$work/profile/brandpack.txt" ] || fail "the profile was made anew"
echo "scripts/run -stop ended the demo and kept its profile"
