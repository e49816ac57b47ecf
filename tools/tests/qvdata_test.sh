#!/usr/bin/env bash
# Round trips and refusals of the qvdata command-line tool; $1 is the tool.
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

for i in $(seq 1 400); do echo "20:15 Das Erste Tatort Krimi Folge $i"; done >"$work/listing.txt"
printf 'abc' >"$work/three.txt"
: >"$work/empty.txt"

expect_ok hzl-compress "$work/listing.txt" "$work/listing.hzl"
[ "$(head -c 4 "$work/listing.hzl")" = "!HZL" ] || fail "hzl-compress wrote no HZL stream"
expect_ok hzl-decompress "$work/listing.hzl" "$work/listing.back"
cmp -s "$work/listing.txt" "$work/listing.back" || fail "hzl round trip differs"

for mode in 0 1 2 3 4; do
  for level in 0 77; do
    expect_ok pack --mode $mode --level $level --password geheim "$work/listing.txt" "$work/listing.dat"
    expect_ok unpack --password geheim "$work/listing.dat" "$work/listing.back"
    cmp -s "$work/listing.txt" "$work/listing.back" || fail "pack/unpack round trip differs (mode $mode level $level)"
  done
done
expect_ok pack "$work/three.txt" "$work/three.dat"
[ "$(stat -c %s "$work/three.dat")" -eq 10 ] || fail "pack of 3 bytes is not 7 + 3 bytes"

expect_ok pc1-encrypt --key "~8&k" "$work/three.txt" "$work/three.pc1"
[ "$(stat -c %s "$work/three.pc1")" -eq 6 ] || fail "pc1 letter text is not two letters a byte"
expect_ok pc1-decrypt --key "~8&k" "$work/three.pc1" "$work/three.back"
cmp -s "$work/three.txt" "$work/three.back" || fail "pc1 round trip differs"

# An existing OUT survives a refused command unchanged.
echo keep >"$work/kept"
"$qvdata" hzl-decompress "$work/listing.txt" "$work/kept" 2>/dev/null && fail "decompressing text succeeded"
[ "$(cat "$work/kept")" = keep ] || fail "a failed command changed its OUT"

# OUT keeps its permission bits; a new OUT is the user's only; what is no regular file is refused
# and left as it is.
echo old >"$work/shared.dat" && chmod 0644 "$work/shared.dat"
expect_ok pack "$work/three.txt" "$work/shared.dat"
[ "$(stat -c %a "$work/shared.dat")" = 644 ] || fail "qvdata changed the mode of an existing OUT"
[ "$(stat -c %a "$work/three.dat")" = 600 ] || fail "a new OUT is not 0600"
mkdir "$work/folder" && ln -s "$work/kept" "$work/link"
kinds=("folder:a folder" "link:a symbolic link")
# Only the superuser may make a device node: a copy of /dev/full.
mknod "$work/device" c 1 7 2>/dev/null && kinds+=("device:a device")
for entry in "${kinds[@]}"; do
  name=${entry%%:*}
  "$qvdata" unpack "$work/three.dat" "$work/$name" 2>"$work/err" && fail "unpack into $name succeeded"
  grep -qF -- "$work/$name\": it is ${entry#*:}" "$work/err" || fail "unpack into $name did not say why: $(cat "$work/err")"
done
[ -d "$work/folder" ] && [ -L "$work/link" ] && [ "$(cat "$work/kept")" = keep ] || fail "a refused OUT was changed"
[ ! -e "$work/device" ] || [ -c "$work/device" ] || fail "the device node was replaced"
ls -A "$work" | grep -q '\.tmp-' && fail "a temporary file was left"

expect_refused 1 "input stream contains no valid header" hzl-decompress "$work/listing.txt" "$work/x"
expect_refused 1 "Failed to obtain the size" hzl-compress "$work/empty.txt" "$work/x"
expect_refused 1 "not a data-file container" unpack "$work/listing.txt" "$work/x"
expect_refused 1 "cannot open" unpack "$work/missing" "$work/x"
expect_refused 1 "--key must have 1 to 16 characters" pc1-encrypt --key 0123456789abcdefg "$work/three.txt" "$work/x"
expect_refused 1 "is empty" pc1-encrypt --key k "$work/empty.txt" "$work/x"
expect_refused 1 "--mode must be a number from 0 to 4" pack --mode 5 "$work/three.txt" "$work/x"
expect_refused 1 "--level must be a number from 0 to 255" pack --level 3x "$work/three.txt" "$work/x"
expect_refused 2 "unknown option --key" pack --key k "$work/three.txt" "$work/x"
expect_refused 2 "expects IN and OUT" pack "$work/x"
expect_refused 2 "unknown command" frobnicate "$work/three.txt" "$work/x"
printf '\xb0QVr\x01\x00\x00!HZL\xff\xff\xff\x7f' >"$work/claim.dat"
expect_refused 1 "sizes do not match" unpack "$work/claim.dat" "$work/x"

expect_ok make-listings --channels 4 --days 2 --first-day 46370 --seed 5 "$work/listings"
[ "$(ls "$work/listings/TVData" | tr '\n' ' ')" = "ng0000446368a.dat vd00146370a.dat vd00146371a.dat vd00246370a.dat vd00246371a.dat vd00346370a.dat vd00346371a.dat " ] ||
  fail "make-listings wrote other day files: $(ls "$work/listings/TVData")"
[ -s "$work/listings/TVConfig/cgf001_46370.dat" ] || fail "make-listings wrote no channel file"
"$qvdata" make-listings --channels 1000 "$work/listings" 2>"$work/err" && fail "make-listings took 1000 channels"
grep -qF -- "--channels must be a number from 1 to 999" "$work/err" || fail "make-listings did not refuse 1000 channels"

[ "$failures" -eq 0 ] && echo "all qvdata checks passed"
exit $((failures > 0))
