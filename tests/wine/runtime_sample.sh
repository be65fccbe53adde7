# The sample game played to its end under wine, which has no voice: every
# card, answer and box arrives in the caption, and the game ends with its
# Game over box.
source "$(dirname "$0")/common.sh"
make_game
cp -r "$VT_DIST/cards.txt" "$VT_DIST/theme.mp3" "$GAME/"
cp -r "$VT_DIST/sounds/." "$GAME/sounds/"
printf ' 0 \r\n 2 \r\n\r\n' >"$GAME/progress.ini"
start_game
wait_window '^Vantorel\.  Testing phase\.'
watch_caption
answer_startup_boxes
wait_for 10 grep -q "Corrow Point.  Using" "$SAID" || fail "no title: $(cat "$SAID")"

# As on the desktop: turns take the second option and the first by turns;
# each turn is waited out by what it says ("Not possible" at once, or after
# the pauses the next card's text, or the Game over box).
said_lines() { wc -l <"$SAID"; }
heard_at_least() { [ "$(said_lines)" -ge "$1" ]; }
refusals() { grep -c "^Not possible$" "$SAID" || true; }
# Nothing new for SECONDS (0.3 by default).
settled() { local n; n=$(said_lines); sleep "${1:-0.3}"; [ "$(said_lines)" = "$n" ]; }
# Enter on the card text (a card with fewer options than the turn wants)
# reads the text again, which leaves the caption as it was: a turn that
# shows nothing new for 3 s was that.
now() { date +%s.%N; }
turn_over() {  # lines refusals-before-the-turn when-Enter-was-pressed
  [ "$(refusals)" -gt "$2" ] && return 0
  if [ "$(said_lines)" -eq "$1" ]; then
    # printf: print would round seconds since 1970 to six digits.
    check "$(now)" '>' "$(awk -v t="$3" 'BEGIN { printf "%.3f", t + 3 }')"
    return
  fi
  ! tail -1 "$SAID" | grep -q "your deck\.$"
}
# One cursor step, seen in the caption (each step reaches an item of
# another text): a key the last pause of a turn dropped is pressed again.
move() {
  local n
  for _ in 1 2 3 4 5; do
    n=$(said_lines)
    press "$1"
    wait_for 1 heard_at_least $((n + 1)) && return 0
  done
  fail "the cursor key $1 went unheard: $(tail -4 "$SAID")"
}
move Down
at=1 option=2
for turn in $(seq 0 60); do
  grep -q "Game over" "$SAID" && break
  for _ in $(seq $((option + 1 - at))); do move Down; done
  for _ in $(seq $((at - option - 1))); do move Up; done
  wait_for 10 settled || fail "the cursor keys kept talking"
  lines=$(said_lines) refused=$(refusals)
  press Return
  pressed=$(now)
  wait_for 20 turn_over "$lines" "$refused" "$pressed" || fail "turn $turn got no answer: $(tail -3 "$SAID")"
  # The turn's last pause (half a second after an announcement) is over
  # before the next key, which it would drop.
  wait_for 10 settled 0.8 || fail "turn $turn kept talking"
  if [ "$(refusals)" -gt "$refused" ]; then at=$((option + 1)); else at=1; fi
  option=$((3 - option))
done
grep -q "^Vantorel.  Game over.  OK.$" "$SAID" || fail "the game did not end: $(tail -5 "$SAID")"
press Return
wait_for 10 game_ended || fail "the program did not end after Game over"
grep -q "^Dusk settles over Corrow Point" "$SAID" || fail "the first card was not heard"
# Apart from what a build without sound cannot play, nothing went wrong.
if [ -f "$GAME/debuglog.txt" ]; then
  errors=$(tr -d '\r' <"$GAME/debuglog.txt" | grep -v -e "is not part of this build" -e '\.wav   $' || true)
  [ -z "$errors" ] || fail "errors were logged: $errors"
fi
echo "runtime_sample: $(wc -l <"$SAID") texts seen, ok"
