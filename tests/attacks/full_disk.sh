# A full disk: saving the settings, logging and compiling fail clearly, the
# game goes on, and no file is lost, cut short or left half a line.
# A small tmpfs is the disk; where mounting is not permitted, a file size
# limit stands in for it (with SIGXFSZ ignored, as a write then fails).
if [ -z "${VT_PRIVATE_MOUNTS:-}" ] && unshare -m --propagation private true 2>/dev/null; then
  exec env VT_PRIVATE_MOUNTS=1 unshare -m --propagation private bash "$0"
fi
source "$(dirname "$0")/common.sh"

mkdir "$WORK/disk"
limit=
if [ "${VT_PRIVATE_MOUNTS:-}" = 1 ] && mount -t tmpfs -o size=1m tmpfs "$WORK/disk" 2>/dev/null; then
  trap 'umount "$WORK/disk"; rm -rf "$WORK"' EXIT
  echo "a 1 MiB tmpfs as the disk"
else
  echo "no mount permitted: a file size limit of 8 KiB instead"
  limit=8
fi

make_game "$WORK/disk/game"
# A missing sound with a long name, so its log line cannot fit in what is left.
long=$(printf 'missing%.0s' $(seq 30)).wav
write_cards "Title=Full" "Card=Hall" "Text=A hall." "Option1=Ring" "Action1=[Start][WAV=$long]"
printf ' 0 \r\n 2 \r\n\r\n' >"$GAME/progress.ini"
printf 'old game\n' >"$GAME/Output.exe"
# A runtime larger than the size limit, so the compile cannot fit either.
head -c 20000 /dev/urandom >"$GAME/dd.dat"
# The log ends a few bytes before a page (and the size limit), then the
# disk is filled.
head -c 8180 /dev/zero | tr '\0' 'x' >"$GAME/debuglog.txt"
printf '\r\n' >>"$GAME/debuglog.txt"
cp "$GAME/progress.ini" "$GAME/Output.exe" "$GAME/debuglog.txt" "$WORK/"
if [ -z "$limit" ]; then
  head -c 2000000 /dev/zero >"$GAME/filler" 2>/dev/null || true
  [ "$(df --output=avail "$WORK/disk" | tail -1)" -eq 0 ] || fail "the disk is not full"
fi
printf 'Down Down Enter PgUp\n' >"$WORK/keys"
FILE_LIMIT_KB=$limit bounded 20 play --seed 1 --keys "$WORK/keys" "$GAME"
[ "$STATUS" -eq 0 ] || fail "play: status $STATUS: $(cat "$WORK/err")"
grep -q "Sapi rate changed to 3." "$WORK/out" || fail "the game did not go on: $(cat "$WORK/out")"
grep -q "^problem	The error log cannot be written (cannot write .*debuglog.txt: no room for the whole line): File is missing: " "$WORK/out" ||
  fail "the lost log is not told: $(cat "$WORK/out")"
cmp -s "$GAME/debuglog.txt" "$WORK/debuglog.txt" || fail "debuglog.txt changed, it ends: $(tail -c 30 "$GAME/debuglog.txt" | od -c)"
if [ -z "$limit" ]; then
  cmp -s "$GAME/progress.ini" "$WORK/progress.ini" || fail "progress.ini changed on a full disk"
fi

FILE_LIMIT_KB=$limit bounded 20 compile "$GAME"
[ "$STATUS" -eq 1 ] || fail "compile: status $STATUS on a full disk"
grep -q "Output.exe was not changed" "$WORK/err" || fail "compile: $(cat "$WORK/err")"
cmp -s "$GAME/Output.exe" "$WORK/Output.exe" || fail "Output.exe changed"
[ "$(temporaries "$GAME")" -eq 0 ] || fail "temporaries left: $(ls -a "$GAME")"

# With room again, everything is written as usual.
rm -f "$GAME/filler"
bounded 20 play --seed 1 --keys "$WORK/keys" "$GAME"
[ "$STATUS" -eq 0 ] || fail "play with room: $(cat "$WORK/err")"
[ "$(tail -c 2 "$GAME/debuglog.txt" | od -An -c | tr -d ' ')" = '\r\n' ] || fail "the log ends in part of a line"
grep -q "File is missing: .*$long" "$GAME/debuglog.txt" || fail "nothing logged with room"
echo "full_disk: ok"
