# Shift+Space compiles the game being tested into Output.exe, which then
# runs by itself, under another name, from a folder of its own: no testing
# phase, straight into play.
source "$(dirname "$0")/common.sh"
start_xvfb
start_speechd
export ALSOFT_DRIVERS=null
make_game
cp "$VT_DIST/dd.dat" "$GAME/"
printf ' 3 \r\n 2 \r\n\r\n' >"$GAME/progress.ini"
write_cards "Title=Compiled test" "Card=Gate" "Text=An iron gate." "Option1=Open it" "Action1=[Start]"
start_game
press Return Return Return Return
wait_for 10 grep -q "Compiled test.  Using" "$SAID" || fail "no title: $(cat "$SAID")"
press shift+space
wait_for 5 grep -q "^Compile.  Compile this game?" "$SAID" || fail "no compile question: $(tail -2 "$SAID")"
press y
wait_for 5 grep -q "^Vantorel.  Game compiled.  OK.$" "$SAID" || fail "not compiled: $(tail -2 "$SAID")"
press Return Escape
sleep 0.3
press y
wait_for 5 game_ended || fail "the program did not end"
[ -x "$GAME/Output.exe" ] || fail "Output.exe is missing or not executable"

mkdir "$WORK/elsewhere"
cp "$GAME/Output.exe" "$WORK/elsewhere/gate"
cp "$GAME/progress.ini" "$WORK/elsewhere/"
: >"$SAID"
start_game "$WORK/elsewhere/gate"
press Down
wait_for 10 grep -q "An iron gate." "$SAID" || fail "the compiled game did not play: $(cat "$SAID")"
expected=$(printf '%s\n' "Compiled test.  Using Orvath's Vantorel engine, version 0.3b." "An iron gate.")
[ "$(cat "$SAID")" = "$expected" ] || fail "the compiled game said: $(cat "$SAID")"
press Escape
sleep 0.3
press y
wait_for 5 game_ended || fail "the compiled game did not end"
echo "runtime_compiled: ok"
