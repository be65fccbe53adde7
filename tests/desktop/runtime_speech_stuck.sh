# The runtime in mode 3 with a speech server that accepts connections and
# never answers (a stopped speech-dispatcher): from the start, and from the
# second box on. The program never waits on it: its boxes are shown and
# reach the player another way, keys work, Escape ends the game; and once
# the server answers again, Tab to mode 3 uses it.
source "$(dirname "$0")/common.sh"
start_xvfb
make_game
write_cards "Title=Stuck test" "Card=Fork" "Text=The road forks." "Option1=Go left" "Action1=[Start][Add=Fork]"
BOX1="Vantorel.  Testing phase.  Loading in data from the file cards.txt.  OK."
BOX2="Vantorel.  1 total cards loaded from cards.txt.  OK."
start_speechd
OUT=$WORK/voice.wav
capture_audio "$OUT"

# Whether the box's text reached the player without the server: in the
# title, or in the own voice (heard within a second from SECONDS into the
# capture: a server found stuck on the way costs its 250 ms first).
box_reached() {
  caption_is "$1" || { captured "$OUT" "$(awk -v s="$2" 'BEGIN { print s + 1 }')" &&
    check "$(rms "$OUT" 1 "$2" 1)" '>' 0.01; }
}
# Escape, then Yes to the exit box: the program ends within a few seconds.
escape_ends_game() {
  press Escape
  wait_for 5 lit 150 200 575 150 || fail "no exit box after Escape"
  press y
  wait_for 5 game_ended || fail "the program did not end after Escape"
}

# Stopped from the start: connecting is given up within its bound.
kill -STOP "$SPEECHD_PID"
printf ' 3 \r\n 2 \r\n\r\n' >"$GAME/progress.ini"
start_game
wait_for 5 lit 150 200 575 150 || fail "no box with a server that does not answer"
wait_for 5 box_reached "$BOX1" 0 || fail "the first box reached nobody: $(caption)"
at=$(captured_seconds "$OUT")
press Return
wait_for 5 box_reached "$BOX2" "$at" || fail "the second box reached nobody: $(caption)"
press Return Return Return
escape_ends_game
kill -CONT "$SPEECHD_PID"

# Answering at the start, stopped after the first box: the second box's
# text is not waited for.
rm -f "$OUT"
printf ' 3 \r\n 2 \r\n\r\n' >"$GAME/progress.ini"
start_game
wait_for 10 grep -qF "$BOX1" "$SAID" || fail "the first box did not reach the server: $(cat "$SAID" 2>/dev/null)"
kill -STOP "$SPEECHD_PID"
at=$(captured_seconds "$OUT")
press Return
wait_for 5 box_reached "$BOX2" "$at" || fail "the second box reached nobody: $(caption)"
press Return Return Return

# Back again: Tab round to mode 3 connects anew and the card goes to it.
# One Tab at a time: the mode the program is in now is not the test's to
# know. A first try may come before the server has caught up.
kill -CONT "$SPEECHD_PID"
for ((tabs = 0; tabs < 12; tabs++)); do
  press Tab
  sleep 0.4
  ! head -1 "$GAME/progress.ini" | grep -q '^ 3 ' || break
done
head -1 "$GAME/progress.ini" | grep -q '^ 3 ' || fail "Tab did not reach mode 3: $(caption)"
press Down
wait_for 10 grep -qx "The road forks." "$SAID" || fail "the server that came back got nothing: $(cat "$SAID")"
escape_ends_game
echo "runtime_speech_stuck: ok"
