#!/usr/bin/env bash
# qvdata register-server: a server library registered per machine and per user in the registry
# QUORVANE_REGISTRY_ROOT names, and the refusals; $1 is the tool, $2 a server library.
source "$(dirname "$0")/qvdata_checks.sh" "$1"
server=$2
export QUORVANE_REGISTRY_ROOT="$work/registry"
machine="$work/registry/HKEY_LOCAL_MACHINE.reg"
user="$work/registry/HKEY_CURRENT_USER.reg"

expect_ok register-server "$server"
grep -qF '[HKEY_LOCAL_MACHINE\Software\Classes\QvTest.Recorder\CLSID]' "$machine" || fail "no class per machine"
grep -qF "@=\"$server\"" "$machine" || fail "the machine's class does not name the library"
[ -e "$user" ] && grep -qF 'QvTest' "$user" && fail "a machine's registration went to the user"
expect_ok register-server --scope user "$server"
grep -qF '[HKEY_CURRENT_USER\Software\Classes\QvTest.Recorder\CLSID]' "$user" || fail "no class per user"

# A bare name is the file in the working folder, never one looked up along the library path.
cp "$server" "$work/copy.so"
(cd "$work" && "$qvdata" register-server copy.so) || fail "a library in the working folder was refused"
grep -qF "@=\"$work/copy.so\"" "$machine" || fail "the class does not name the library by its full path"

# refused CODE TEXT ARGS...: the command exits with CODE and says TEXT.
refused() {
  local code=$1 text=$2
  shift 2
  "$qvdata" "$@" 2>"$work/err"
  local got=$?
  [ "$got" -eq "$code" ] || fail "qvdata $* exited $got, not $code"
  grep -qF -- "$text" "$work/err" || fail "qvdata $* did not say '$text': $(cat "$work/err")"
}
printf 'no library' >"$work/plain.so"
refused 1 "cannot load $work/missing.so" register-server "$work/missing.so"
refused 1 "cannot load $work/plain.so" register-server "$work/plain.so"
refused 1 "--scope must be machine or user" register-server --scope everyone "$server"
refused 2 "expects LIBRARY" register-server

[ "$failures" -eq 0 ] && echo "all passed"
exit $((failures > 0))
