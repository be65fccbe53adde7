# kill -9 at any moment of a compile leaves Output.exe as the old or the
# new whole file, and the next compile leaves no temporary behind.
source "$(dirname "$0")/common.sh"

make_game
# A runtime large enough that a kill often lands inside the write.
head -c 30000000 /dev/urandom >"$GAME/dd.dat"
chmod 755 "$GAME/dd.dat"
cards() {
  write_cards "Title=Version $1" "Card=Gate" "Text=Gate $1." "Option1=Open" "Action1=[Start]"
}
for v in 1 2; do
  cards $v
  bounded 60 compile "$GAME" --output "$WORK/v$v.exe"
  [ "$STATUS" -eq 0 ] || fail "compile: $(cat "$WORK/err")"
done
old=$(sha256sum <"$WORK/v1.exe")
new=$(sha256sum <"$WORK/v2.exe")
cp "$WORK/v1.exe" "$GAME/Output.exe"

kills=0 most=0
end=$((SECONDS + 4))
while [ "$SECONDS" -lt "$end" ]; do
  cards $((kills % 2 + 1))
  "$AUTHOR" compile "$GAME" >/dev/null 2>&1 &
  sleep "0.$(printf '%03d' $((RANDOM % 150)))"
  kill -9 $! 2>/dev/null || true
  wait $! 2>/dev/null || true
  kills=$((kills + 1))
  sum=$(sha256sum <"$GAME/Output.exe")
  [ "$sum" = "$old" ] || [ "$sum" = "$new" ] || fail "after kill $kills Output.exe is neither whole file"
  left=$(temporaries "$GAME")
  [ "$left" -le "$most" ] || most=$left
done

cards 2
bounded 60 compile "$GAME"
[ "$STATUS" -eq 0 ] || fail "the compile after the kills: $(cat "$WORK/err")"
[ "$(temporaries "$GAME")" -eq 0 ] || fail "temporaries left after the next compile: $(ls -a "$GAME")"
cmp -s "$GAME/Output.exe" "$WORK/v2.exe" || fail "the compile after the kills wrote another file"
echo "kill_compile: ok ($kills kills, at most $most temporaries left between them, none after the next compile)"
