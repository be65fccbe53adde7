# The runtime's speech: the own voice (mode 0) is heard after a key, and
# in mode 3 every text, boxes included, reaches the speech server in order.
source "$(dirname "$0")/common.sh"
start_xvfb
make_game
CARD="The road forks under an old oak."
write_cards "Title=Speech test" "Card=Fork" "Text=$CARD" "Option1=Go left" "Action1=[Start][Add=Fork]"

# Mode 0: the boxes and the title are spoken, then the voice falls silent
# until the next key.
no_speechd
OUT=$WORK/voice.wav
capture_audio "$OUT"
start_game
# A slow start under load must not cut the measured second short.
wait_for 10 captured "$OUT" 0.9 || fail "no audio captured: $(cat "$WORK/game.out")"
check "$(rms "$OUT" 1 0.1 0.8)" '>' 0.01 || fail "the first box was not spoken"
press Return Return Return Return
sleep 5
before=$(captured_seconds "$OUT")
check "$(rms "$OUT" 1 "$(awk -v t="$before" 'BEGIN { print t - 1 }')" 0.9)" '<' 0.001 ||
  fail "the voice was not silent before the key"
press Down
sleep 2
check "$(rms "$OUT" 1 "$before" 2)" '>' 0.01 || fail "the voice was not heard after the key"
# An answered box is not read on: No to the exit box silences it at once.
press Escape
wait_for 5 captured "$OUT" "$(awk -v t="$(captured_seconds "$OUT")" 'BEGIN { print t + 0.5 }')"
press n
answered=$(captured_seconds "$OUT")
wait_for 5 captured "$OUT" "$(awk -v t="$answered" 'BEGIN { print t + 1.5 }')"
check "$(rms "$OUT" 1 "$(awk -v t="$answered" 'BEGIN { print t - 0.5 }')" 0.4)" '>' 0.01 ||
  fail "the exit box was not spoken"
check "$(rms "$OUT" 1 "$(awk -v t="$answered" 'BEGIN { print t + 0.4 }')" 1)" '<' 0.001 ||
  fail "the exit box was still read after its answer"
press Escape
sleep 0.3
press y
wait_for 5 game_ended || fail "the program did not end"

# Mode 3: the screen reader's server receives everything, in order.
start_speechd
unset ALSOFT_DRIVERS ALSOFT_CONF
export ALSOFT_DRIVERS=null
printf ' 3 \r\n 2 \r\n\r\n' >"$GAME/progress.ini"
start_game
boxes=("Vantorel.  Testing phase.  Loading in data from the file cards.txt.  OK."
  "Vantorel.  1 total cards loaded from cards.txt.  OK."
  "Vantorel.  Testing phase allows you to test your design before compiling your game.  When you are ready to compile, hold Shift and press Spacebar.  OK."
  "Vantorel.  1 cards in the starting deck.  OK.")
# An answered box stops its speech, so each is answered once the server
# has begun it.
for box in "${boxes[@]}"; do
  wait_for 10 grep -qxF "$box" "$SAID" || fail "the box did not arrive: $box; $(cat "$SAID" 2>/dev/null)"
  press Return
done
press Down Down
wait_for 10 grep -q "Go left" "$SAID" || fail "the texts did not arrive: $(cat "$SAID" 2>/dev/null)"
expected=$(printf '%s\n' "${boxes[@]}" \
  "Speech test.  Using Orvath's Vantorel engine, version 0.3b." \
  "$CARD" "Go left")
[ "$(cat "$SAID")" = "$expected" ] || fail "the server received: $(cat "$SAID")"
press Escape
sleep 0.3
press y
wait_for 5 game_ended || fail "the program did not end in mode 3"
echo "runtime_speech: ok"
