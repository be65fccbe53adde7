# Shift+Space in the testing phase compiles the game into Output.exe beside
# vantorel.exe and dd.dat; the compiled game, copied under another name to
# a folder of its own, starts by itself straight into play.
source "$(dirname "$0")/common.sh"
make_game
cp "$VT_DIST/dd.dat" "$GAME/"
write_cards "Title=Compiled test" "Card=Gate" "Text=An iron gate." "Option1=Open it" "Action1=[Start]"
start_game
wait_window '^Vantorel\.  Testing phase\.'
answer_startup_boxes
wait_for 10 caption_is "Compiled test.  Using Orvath's Vantorel engine, version 0.3b." ||
  fail "no title: $(caption)"
MAIN=$WIN
press shift+space
wait_window '^Compile$'
WIN=$MAIN
wait_for 5 eval '[[ "$(caption)" == "Compile.  Compile this game?  "*"  Yes or No." ]]' || fail "no compile question: $(caption)"
press y
wait_for 10 caption_is "Vantorel.  Game compiled.  OK." || fail "not compiled: $(caption)"
answer_box Return
wait_for 10 caption_is "Compiled test.  Using Orvath's Vantorel engine, version 0.3b." ||
  fail "the box did not close: $(caption)"
press Escape
wait_window '^Exit$'
press y
wait_for 10 game_ended || fail "the program did not end"
[ -s "$GAME/Output.exe" ] || fail "no Output.exe"
cmp -s "$GAME/Output.exe" "$GAME/dd.dat" && fail "Output.exe holds no game"

mkdir "$WORK/elsewhere"
cp "$GAME/Output.exe" "$WORK/elsewhere/Gate.exe"
start_game "$WORK/elsewhere/Gate.exe"
wait_window '^Compiled test\.  Using'
MAIN=$WIN
press Down
wait_for 10 caption_is "An iron gate." || fail "the compiled game did not play: $(caption)"
[ ! -e "$WORK/elsewhere/cards.txt" ] || fail "the compiled game wrote a cards.txt"
# Closing the window the system's way ends the program.
press alt+F4
wait_for 10 game_ended || fail "Alt+F4 did not end the compiled game"
echo "runtime_compiled: ok"
