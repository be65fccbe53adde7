# vantorel.exe under wine: one black window of the desktop's size, the
# testing-phase boxes as native message boxes answered from the keyboard,
# the caption as X reads it, the echo in a screenshot, and the exit box.
# Without a voice (wine has none) every text goes to the caption.
source "$(dirname "$0")/common.sh"
make_game
write_cards "Title=Window test" "Card=Only" "Text=A quiet room." "Option1=Stay here" \
  "Action1=[Start][Add=Only]"
start_game

# Each box is a window of its own, titled as the program, while the main
# window's caption carries what the box says.
wait_window '^Vantorel$'
BOX=$WIN
wait_window '^Vantorel\.  Testing phase\.'
MAIN=$WIN
caption_is "Vantorel.  Testing phase.  Loading in data from the file cards.txt.  OK." ||
  fail "caption with the first box: $(caption)"
# Unmanaged, wine draws the frame itself into the X window: 4-pixel borders
# and a 19-pixel caption around the 875x550 client area.
size=$(xwininfo -id "$MAIN" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[ "$size" = 883x577 ] || fail "window $size, not 883x577 around an 875x550 client area"
WIN=$MAIN
shot
check "$(brightness 4 23 875 550)" '<' 0.05 || fail "the client area is not black"

# Return, Space and Escape each answer an OK box.
answer_box Return
wait_for 5 caption_is "Vantorel.  1 total cards loaded from cards.txt.  OK." ||
  fail "second box: $(caption)"
answer_box space
wait_for 5 caption_is "Vantorel.  Testing phase allows you to test your design before compiling your game.  When you are ready to compile, hold Shift and press Spacebar.  OK." ||
  fail "third box: $(caption)"
answer_box Escape
wait_for 5 caption_is "Vantorel.  1 cards in the starting deck.  OK." || fail "fourth box: $(caption)"
answer_box Return
wait_for 5 caption_is "Window test.  Using Orvath's Vantorel engine, version 0.3b." ||
  fail "the title after the boxes: $(caption)"
window_named '^Vantorel$' && [ "$WIN" = "$BOX" ] && fail "a box is still open"
WIN=$MAIN

# The title is echoed in white at the top left, two lines of Arial 28 pt.
wait_for 5 lit 4 23 875 50 || fail "no echo of the title"
shot
check "$(brightness 4 143 875 430)" '<' 0.05 || fail "echo below the second line"

# Idle, the program sleeps in its wait: no busy loop.
ticks() { awk '{print $14 + $15}' "/proc/$GAME_PID/stat"; }
before=$(ticks)
sleep 3
idle=$(( $(ticks) - before ))
[ "$idle" -lt 30 ] || fail "idle for 3 s, the program used $idle ticks of CPU time"

# Escape asks; n and Escape answer No, y ends the program.
for answer in n Escape; do
  press Escape
  wait_window '^Exit$'
  caption_is "Exit" || fail "exit box title: $(caption)"
  WIN=$MAIN
  wait_for 5 caption_is "Exit.  Exit the game?  All progress will be lost.  Yes or No." ||
    fail "caption with the exit box: $(caption)"
  answer_box "$answer" Exit
  wait_for 5 caption_is "Window test.  Using Orvath's Vantorel engine, version 0.3b." ||
    fail "caption after $answer: $(caption)"
  running "$GAME_PID" || fail "$answer ended the program"
done
press Escape
wait_window '^Exit$'
press y
wait_for 10 game_ended || fail "Yes did not end the program"
wait "$GAME_PID" || fail "the program ended with status $?"
echo "runtime_window: ok"
