# No sound output: the program cannot speak with its own voice, so besides
# its box it explains on standard error, in Linux terms, what to check.
source "$(dirname "$0")/common.sh"
start_xvfb
no_speechd
make_game
write_cards "Title=Quiet" "Card=One" "Text=Hello." "Option1=Go" "Action1=[Start]"
export ALSOFT_DRIVERS=nosuchdriver
start_game
wait_for 5 grep -q "No sound output could be opened" "$WORK/game.out" ||
  fail "no explanation on standard error"
grep -q "PulseAudio or PipeWire" "$WORK/game.out" || fail "nothing said of what to check"
[ "$(grep -c . "$WORK/game.out")" -eq 1 ] || fail "more than the one line of explanation"
running "$GAME_PID" || fail "ended before its box was answered"
press Return
wait_for 5 bash -c "! kill -0 $GAME_PID 2>/dev/null" || fail "the box's answer did not end the program"
echo "runtime_no_sound: ok"
