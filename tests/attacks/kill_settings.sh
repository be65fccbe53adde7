# kill -9 while the rate keys save the settings over and over leaves
# progress.ini as one whole version, and the next save leaves no temporary.
source "$(dirname "$0")/common.sh"

make_game
write_cards "Title=Rates" "Card=Hall" "Text=A hall." "Option1=Stay" "Action1=[Start]"
printf ' 0 \r\n 2 \r\n\r\n' >"$GAME/progress.ini"
for _ in $(seq 3000); do printf 'PgUp PgDn\n'; done >"$WORK/keys"
# A kill between the two keys leaves the rate one up for the next run.
for rate in $(seq 0 10); do printf ' 0 \r\n %d \r\n\r\n' "$rate" >"$WORK/rate$rate"; done
whole() {
  local rate
  for rate in $(seq 0 10); do
    if cmp -s "$GAME/progress.ini" "$WORK/rate$rate"; then return 0; fi
  done
  return 1
}

kills=0 most=0
end=$((SECONDS + 4))
while [ "$SECONDS" -lt "$end" ]; do
  "$AUTHOR" play --seed 1 --keys "$WORK/keys" "$GAME" >/dev/null 2>&1 &
  sleep "0.$(printf '%03d' $((RANDOM % 300)))"
  kill -9 $! 2>/dev/null || true
  wait $! 2>/dev/null || true
  kills=$((kills + 1))
  whole || fail "after kill $kills progress.ini is no whole version: $(od -c "$GAME/progress.ini")"
  left=$(temporaries "$GAME")
  [ "$left" -le "$most" ] || most=$left
done

printf 'PgUp\n' >"$WORK/one"
bounded 20 play --seed 1 --keys "$WORK/one" "$GAME"
[ "$STATUS" -eq 0 ] || fail "the play after the kills: $(cat "$WORK/err")"
whole || fail "progress.ini after the next save: $(od -c "$GAME/progress.ini")"
[ "$(temporaries "$GAME")" -eq 0 ] || fail "temporaries left after the next save: $(ls -a "$GAME")"
echo "kill_settings: ok ($kills kills, at most $most temporaries left between them, none after the next save)"
