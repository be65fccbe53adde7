# The sample game played to its end through the screen reader's speech
# server, with its music and effects going to the capture: everything a
# blind player hears arrives, and the game ends with its Game over box.
source "$(dirname "$0")/common.sh"
start_xvfb
start_speechd
OUT=$WORK/out.wav
capture_audio "$OUT"
make_game
cp -r "$VT_DIST/cards.txt" "$VT_DIST/theme.mp3" "$GAME/"
cp -r "$VT_DIST/sounds/." "$GAME/sounds/"
printf ' 3 \r\n 2 \r\n\r\n' >"$GAME/progress.ini"
start_game
press Return Return Return Return
wait_for 10 grep -q "Corrow Point.  Using" "$SAID" || fail "no title: $(cat "$SAID")"

# Turns take the second option and the first by turns (each hour passes
# that way); the menu cursor stays on a refused option and goes back to the
# card text after a turn. Keys pressed during a turn's pauses would be
# dropped, so each turn is waited out by what it says: "Not possible" at
# once, or, after the pauses, the next card's text (or the Game over box).
said_lines() { wc -l <"$SAID"; }
refusals() { grep -c "^Not possible$" "$SAID" || true; }
# The speech of the cursor keys has arrived when nothing new comes for a moment.
settled() { local n; n=$(said_lines); sleep 0.3; [ "$(said_lines)" = "$n" ]; }
turn_over() {  # lines refusals-before-the-turn
  [ "$(refusals)" -gt "$2" ] && return 0
  [ "$(said_lines)" -gt "$1" ] && ! tail -1 "$SAID" | grep -q "your deck\.$"
}
press Down
at=1 option=2
for turn in $(seq 0 60); do
  grep -q "Game over" "$SAID" && break
  for _ in $(seq $((option + 1 - at))); do press Down; done
  for _ in $(seq $((at - option - 1))); do press Up; done
  wait_for 10 settled || fail "the cursor keys kept talking"
  lines=$(said_lines) refused=$(refusals)
  press Return
  wait_for 20 turn_over "$lines" "$refused" || fail "turn $turn got no answer: $(tail -3 "$SAID")"
  if [ "$(refusals)" -gt "$refused" ]; then at=$((option + 1)); else at=1; fi
  option=$((3 - option))
done
grep -q "^Vantorel.  Game over.  OK.$" "$SAID" || fail "the game did not end: $(tail -5 "$SAID")"
press Return
wait_for 5 game_ended || fail "the program did not end after Game over"

grep -q "^Dusk settles over Corrow Point" "$SAID" || fail "the first card was not heard"
[ ! -s "$GAME/debuglog.txt" ] || fail "errors were logged: $(cat "$GAME/debuglog.txt")"
check "$(rms "$OUT" 1 1 3)" '>' 0.01 || fail "the music was not heard"
echo "runtime_sample: $(wc -l <"$SAID") texts heard, ok"
