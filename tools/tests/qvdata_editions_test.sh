#!/usr/bin/env bash
# make-brandpack and make-index of the qvdata command-line tool; $1 is the tool.
source "$(dirname "$0")/qvdata_checks.sh" "$1"

cat >"$work/pack.txt" <<'PACK'
# demo brand pack
ProductUrl=http://www.quorvane.de/
ReportUrl=http://127.0.0.1:8080/report?ci=
ReportInterval=3
ChannelFileCode=ABC
ChannelFileCode=abc
[server]
Name=Demo
Number=1
Mask=http://127.0.0.1:8080/data/
Weights=5
PACK
expect_ok make-brandpack "$work/pack.txt" "$work/bps0002_40000.dat"
[ "$(head -c 5 "$work/bps0002_40000.dat" | od -An -tx1 | tr -d ' ')" = "0101000000" ] ||
  fail "make-brandpack did not write format 1 with the scramble flag"
expect_ok make-brandpack --scramble 0 --key-record 1 --key "0123456789abcdef" "$work/pack.txt" "$work/plain.dat"
grep -qF "0123456789abcdef" "$work/plain.dat" || fail "--key-record did not write the key"

printf 'Weights=1,2\n' >"$work/bad-weights.txt"
printf '[server]\nWeights=1,2\n' >"$work/bad-server.txt"
printf 'Colour=red\n' >"$work/bad-key.txt"
expect_refused 1 "unknown key Colour" make-brandpack "$work/bad-key.txt" "$work/x.dat"
expect_refused 1 "Weights needs 24 numbers or one" make-brandpack "$work/bad-server.txt" "$work/x.dat"
expect_refused 1 "unknown key Weights" make-brandpack "$work/bad-weights.txt" "$work/x.dat"
expect_refused 1 "--key must have 16 characters" make-brandpack --key short "$work/pack.txt" "$work/x.dat"
expect_refused 1 "cannot open" make-brandpack "$work/missing.txt" "$work/x.dat"

mkdir "$work/server"
touch "$work/server/vd00140000a.dat" "$work/server/ng0000140000a.dat" "$work/server/dir_410.dat"
expect_ok make-index --message "Neue Sender" --version 4.3.0 "$work/server" "$work/server/dir_410.dat"
expect_ok unpack "$work/server/dir_410.dat" "$work/index.plain"
grep -qF "ng0000140000a.dat" "$work/index.plain" || fail "make-index left out a file"
grep -qF "vd00140000a.dat" "$work/index.plain" || fail "make-index left out a file"
grep -qF "dir_410.dat" "$work/index.plain" && fail "make-index listed itself"
grep -qF "Neue Sender" "$work/index.plain" || fail "make-index left out the message"
printf 'vd00140001a.dat\r\n\r\nvd00140002a.dat\r\n' >"$work/names.txt"
expect_ok make-index "$work/names.txt" "$work/list.dat"
expect_ok unpack "$work/list.dat" "$work/list.plain"
grep -qF "vd00140002a.dat" "$work/list.plain" || fail "make-index from a list left out a name"

[ "$failures" -eq 0 ] && echo "all passed"
exit $((failures > 0))
