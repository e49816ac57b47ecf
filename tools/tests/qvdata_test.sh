#!/usr/bin/env bash
# Round trips and refusals of the qvdata command-line tool; $1 is the tool.
source "$(dirname "$0")/qvdata_checks.sh" "$1"

for i in $(seq 1 400); do echo "20:15 Das Erste Tatort Krimi Folge $i"; done >"$work/listing.txt"
printf 'abc' >"$work/three.txt"
: >"$work/empty.txt"

expect_ok hzl-compress "$work/listing.txt" "$work/listing.hzl"
[ "$(head -c 4 "$work/listing.hzl")" = "!HZL" ] || fail "hzl-compress wrote no HZL stream"
expect_ok hzl-decompress "$work/listing.hzl" "$work/listing.back"
cmp -s "$work/listing.txt" "$work/listing.back" || fail "hzl round trip differs"
# An output over more than one huge page of its buffer, and one of no bytes at all.
(cat "$work/listing.txt" && head -c 2500000 /dev/zero && cat "$work/listing.txt") >"$work/large.txt"
expect_ok hzl-compress "$work/large.txt" "$work/large.hzl"
expect_ok hzl-decompress "$work/large.hzl" "$work/large.back"
cmp -s "$work/large.txt" "$work/large.back" || fail "hzl round trip of a large file differs"
printf '!HZL\0\0\0\0' >"$work/nothing.hzl"
expect_ok hzl-decompress "$work/nothing.hzl" "$work/nothing.back"
[ -f "$work/nothing.back" ] && [ ! -s "$work/nothing.back" ] || fail "an empty stream did not give an empty file"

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

# Keys and passwords typed as UTF-8 work as their code-page bytes, as in the program: each
# umlaut is one byte, so a key of 16 characters with umlauts still fits.
expect_ok pc1-encrypt --key "Schlüssel" "$work/three.txt" "$work/three.pc1"
[ "$(cat "$work/three.pc1")" = dponpo ] || fail "pc1 with an umlaut key gave $(cat "$work/three.pc1")"
expect_ok pc1-encrypt --key "Größenverhältnis" "$work/three.txt" "$work/three.pc1"
expect_ok pack --password "geheimü" "$work/listing.txt" "$work/listing.dat"
expect_ok unpack --password "geheimü" "$work/listing.dat" "$work/listing.back"
cmp -s "$work/listing.txt" "$work/listing.back" || fail "pack/unpack with an umlaut password differs"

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
expect_refused 1 "--key: \"ł\" is not in the Windows code page" pc1-encrypt --key "łukasz" "$work/three.txt" "$work/x"
expect_refused 1 "--password: \"ł\" is not in the Windows code page" pack --password "ł" "$work/three.txt" "$work/x"
expect_refused 1 "--mode must be a number from 0 to 4" pack --mode 5 "$work/three.txt" "$work/x"
expect_refused 1 "--level must be a number from 0 to 255" pack --level 3x "$work/three.txt" "$work/x"
expect_refused 2 "unknown option --key" pack --key k "$work/three.txt" "$work/x"
expect_refused 2 "expects IN and OUT" pack "$work/x"
expect_refused 2 "unknown command" frobnicate "$work/three.txt" "$work/x"
printf '\xb0QVr\x01\x00\x00!HZL\xff\xff\xff\x7f' >"$work/claim.dat"
expect_refused 1 "sizes do not match" unpack "$work/claim.dat" "$work/x"
# A stream cut short would decode to its full size with a made-up end; it is refused.
head -c -20 "$work/listing.hzl" >"$work/cut.hzl"
expect_refused 1 "cut.hzl is damaged: Lzrw : Input stream ended before the original size was decoded !" \
  hzl-decompress "$work/cut.hzl" "$work/x"
expect_ok pack --mode 4 "$work/listing.txt" "$work/listing.dat"
head -c -20 "$work/listing.dat" >"$work/cut.dat"
expect_refused 1 "ended before the original size" unpack "$work/cut.dat" "$work/x"
# A masked body is not unpacked without its password.
expect_ok pack --password geheim "$work/listing.txt" "$work/secret.dat"
expect_refused 1 "secret.dat is protected with a password: give it with --password" unpack "$work/secret.dat" "$work/x"

expect_ok make-listings --channels 4 --days 2 --first-day 46370 --seed 5 "$work/listings"
[ "$(ls "$work/listings/TVData" | tr '\n' ' ')" = "ng0000446368a.dat vd00146370a.dat vd00146371a.dat vd00246370a.dat vd00246371a.dat vd00346370a.dat vd00346371a.dat " ] ||
  fail "make-listings wrote other day files: $(ls "$work/listings/TVData")"
[ -s "$work/listings/TVConfig/cgf001_46370.dat" ] || fail "make-listings wrote no channel file"
expect_ok make-listings --channels 3 --days 1 --logo-url http://127.0.0.1:1/logos/ "$work/logos"
[ "$(ls "$work/logos/TVLogos" | tr '\n' ' ')" = "logo1.png logo2.png logo3.png " ] || fail "make-listings wrote other logos"
expect_ok make-banner "$work/banner.png"
[ "$(head -c 4 "$work/banner.png" | tail -c 3)" = PNG ] || fail "make-banner wrote no PNG picture"
expect_ok make-settings --banners 1 "$work/config.dat"
[ -s "$work/config.dat" ] || fail "make-settings wrote no settings file"
expect_refused 1 "--banners must be" make-settings --banners 2 "$work/config.dat"
printf 'date=1.1.2025\nmodifier=0\n' >"$work/banners.txt"
expect_ok make-index --banners "$work/banners.txt" "$work/listings/TVData" "$work/banners.dat"
"$qvdata" make-listings --channels 1000 "$work/listings" 2>"$work/err" && fail "make-listings took 1000 channels"
grep -qF -- "--channels must be a number from 1 to 999" "$work/err" || fail "make-listings did not refuse 1000 channels"

# make-skin: the pictures of a folder and a settings text become one skin file.
mkdir -p "$work/skin" "$work/noimages"
printf '\x89PNG\r\n\x1a\nbroken' >"$work/skin/broken.png"
printf '[btn=TSpeedButton97]\nglyphImg=x.png;\n' >"$work/skin.txt"
expect_refused 1 "Invalid picture" make-skin "$work/skin.txt" "$work/skin" "$work/x.qvrskin"
rm "$work/skin/broken.png"
expect_ok make-skin --name Test --date 2026-01-31 "$work/skin.txt" "$work/noimages" "$work/empty.qvrskin"
[ "$(head -c 1 "$work/empty.qvrskin" | od -An -tu1 | tr -d ' ')" = 1 ] || fail "make-skin wrote no format byte 1"
expect_refused 1 "--date must be a date" make-skin --date 2026-02-30 "$work/skin.txt" "$work/noimages" "$work/x.qvrskin"
expect_refused 1 "--required-version must be" make-skin --required-version vier "$work/skin.txt" "$work/noimages" "$work/x.qvrskin"
expect_refused 1 "--edition must be a number" make-skin --edition 70000 "$work/skin.txt" "$work/noimages" "$work/x.qvrskin"
expect_refused 1 "cannot list the folder" make-skin "$work/skin.txt" "$work/missing" "$work/x.qvrskin"
expect_refused 1 "cannot open" make-skin "$work/missing.txt" "$work/noimages" "$work/x.qvrskin"
expect_refused 2 "expects SETTINGS, FOLDER and OUT" make-skin "$work/skin.txt" "$work/x.qvrskin"

# make-postal: a container the unpacker opens; the group is a postal code divided by 500.
expect_ok make-postal --group 160 --channels 8 --head-ends 3 "$work/postal.dat"
expect_ok unpack "$work/postal.dat" "$work/postal.raw"
[ "$(head -c 1 "$work/postal.raw" | od -An -tu1 | tr -d ' ')" = 1 ] || fail "make-postal does not begin with a zip region"
expect_refused 1 "--group must be a number from 0 to 199" make-postal --group 200 "$work/x.dat"

# make-fuzz-seeds: sound files behind their selector bytes. The stored banner list deciphers to
# the text seed, and the packed day file unpacks to the records seed.
echo "[Skin]" >"$work/skin-settings.txt"
expect_ok make-fuzz-seeds --skin "$work/three.txt" --skin-settings "$work/skin-settings.txt" \
  --skin-zip "$work/three.txt" "$work/seeds"
tail -c +2 "$work/seeds/banners/file" >"$work/banners.pc1"
expect_ok pc1-decrypt --key quabnowelf "$work/banners.pc1" "$work/banners.txt"
tail -c +2 "$work/seeds/banners/text" | cmp -s - "$work/banners.txt" || fail "the banner list seeds differ"
tail -c +2 "$work/seeds/container/day" >"$work/day.dat"
expect_ok unpack "$work/day.dat" "$work/day.raw"
tail -c +2 "$work/seeds/records/day" | cmp -s - "$work/day.raw" || fail "the day file seeds differ"
[ ! -e "$work/seeds/listings" ] || fail "make-fuzz-seeds left its listings behind"
expect_refused 1 "--skin-zip is needed" make-fuzz-seeds --skin "$work/three.txt" --skin-settings "$work/three.txt" \
  "$work/more-seeds"

[ "$failures" -eq 0 ] && echo "all qvdata checks passed"
exit $((failures > 0))
