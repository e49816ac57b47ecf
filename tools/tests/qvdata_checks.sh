# Shared by the qvdata test scripts: the tool ($1), a work folder removed at the end, and the
# checks that count failures.
set -u
qvdata=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect_ok ARGS...: the command succeeds.
expect_ok() { "$qvdata" "$@" 2>"$work/err" || fail "qvdata $* exited $?: $(cat "$work/err")"; }
# expect_refused CODE TEXT ARGS...: the command exits with CODE, says TEXT, and writes no OUT.
expect_refused() {
  local code=$1 text=$2
  shift 2
  local out=${*: -1}
  rm -f "$out"
  "$qvdata" "$@" 2>"$work/err"
  local got=$?
  [ "$got" -eq "$code" ] || fail "qvdata $* exited $got, not $code"
  grep -qF -- "$text" "$work/err" || fail "qvdata $* did not say '$text': $(cat "$work/err")"
  [ ! -e "$out" ] || fail "qvdata $* left $out behind"
  ls -A "$(dirname "$out")" | grep -q '^\.' && fail "qvdata $* left a temporary file"
}

