# A read-only game folder: the game plays, its settings and log lines are
# refused with a clear word, compile fails clearly, and nothing changes.
# Root may write whatever the permission bits say, so a read-only mount is
# the folder; without one, a folder without write permission does for
# anyone but root.
if [ -z "${VT_PRIVATE_MOUNTS:-}" ] && unshare -m --propagation private true 2>/dev/null; then
  exec env VT_PRIVATE_MOUNTS=1 unshare -m --propagation private bash "$0"
fi
source "$(dirname "$0")/common.sh"

make_game "$WORK/ro/game"
write_cards "Title=Locked" "Card=Hall" "Text=A hall." "Option1=Ring" "Action1=[Start][WAV=gone.wav]"
printf ' 0 \r\n 2 \r\n\r\n' >"$GAME/progress.ini"
printf 'old game\n' >"$GAME/Output.exe"
printf 'error in sayit: earlier\r\n' >"$GAME/debuglog.txt"
before=$(cd "$GAME" && find . -type f -exec sha256sum {} + | sort)
if [ "${VT_PRIVATE_MOUNTS:-}" = 1 ] && mount --bind "$WORK/ro" "$WORK/ro" 2>/dev/null; then
  trap 'umount "$WORK/ro"; rm -rf "$WORK"' EXIT
  mount -o remount,bind,ro "$WORK/ro" || fail "cannot make the bind mount read-only"
  echo "a read-only bind mount as the folder"
elif [ "$(id -u)" -ne 0 ]; then
  chmod a-w "$GAME"
  trap 'chmod u+w "$GAME"; rm -rf "$WORK"' EXIT
  echo "a folder without write permission"
else
  skip "root ignores permission bits, and no read-only mount is permitted here"
fi
touch "$GAME/probe" 2>/dev/null && fail "the folder is writable after all"

printf 'Down Down Enter PgUp\n' >"$WORK/keys"
bounded 20 play --seed 1 --keys "$WORK/keys" "$GAME"
[ "$STATUS" -eq 0 ] || fail "play: status $STATUS: $(cat "$WORK/err")"
grep -q "Sapi rate changed to 3." "$WORK/out" || fail "the game did not go on: $(cat "$WORK/out")"
for lost in "File is missing: $GAME/gone.wav" "error in saveprogress: cannot write $GAME/progress.ini: cannot create a temporary file beside it: Read-only file system"; do
  grep -qF "problem	The error log cannot be written (cannot open $GAME/debuglog.txt: Read-only file system): $lost" "$WORK/out" ||
    fail "not told: $lost: $(cat "$WORK/out")"
done

bounded 20 compile "$GAME"
[ "$STATUS" -eq 1 ] || fail "compile: status $STATUS in a read-only folder"
grep -q "Output.exe was not changed" "$WORK/err" || fail "compile: $(cat "$WORK/err")"

after=$(cd "$GAME" && find . -type f -exec sha256sum {} + | sort)
[ "$before" = "$after" ] || fail "the folder changed: $after"
echo "readonly_folder: ok"
