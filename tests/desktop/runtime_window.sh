# The runtime in a window under Xvfb, played with real key presses: the
# testing-phase boxes, the echo where it belongs, the caption modes, the
# read-title chord that must not feed back, and the Yes/No exit box.
source "$(dirname "$0")/common.sh"
start_xvfb
no_speechd
export ALSOFT_DRIVERS=null
make_game
CARD="The quick brown fox jumps over the lazy dog near the riverbank at dawn, and then it runs away."
write_cards "Title=Window test" "Key T=Bound key heard." \
  "Card=Only" "Text=$CARD" "Option1=Stay here" "Action1=[Start][Add=Only]"
start_game
caption_is Vantorel || fail "caption at start: $(caption)"

# The first testing-phase box, drawn in the middle of the black window.
wait_for 5 lit 150 200 575 150 || fail "no box in the window"
dark 0 0 875 150 || fail "something above the box"

# Four OK boxes, then the title is spoken and echoed on two lines.
press Return Return Return Return
wait_for 5 lit 0 55 875 40 || fail "the title was not echoed on two lines"
dark 150 200 575 150 || fail "the box was not cleared"

# The card text: three lines at 15, 55 and 95 pixels, left edge at 5.
press Down
wait_for 5 lit 0 95 875 40 || fail "the card text was not echoed on three lines"
dark 0 135 875 415 || fail "echo below the third line"
dark 0 0 4 550 || fail "echo left of the 5-pixel margin"
lit 5 15 40 40 || fail "no echo at the top left"

# Hidden and shown again, the window draws the echo anew.
xdotool windowunmap --sync "$WIN"
xdotool windowmap --sync "$WIN"
xdotool windowfocus --sync "$WIN"
wait_for 5 lit 0 95 875 40 || fail "the echo was not redrawn"

# Mode 1: the caption carries each text.
press Tab
sleep 0.3
caption_is Vantorel || fail "Tab to mode 1 changed the caption: $(caption)"
press Down
wait_for 5 caption_is "Stay here" || fail "mode 1 caption: $(caption)"

# A box speaks in the title too, the moving focus as well; the caption is
# back when it closes.
press Escape
wait_for 5 caption_is "Exit.  Exit the game?  All progress will be lost.  Yes or No." ||
  fail "mode 1 box: $(caption)"
press Right
wait_for 5 caption_is "No" || fail "mode 1 box focus: $(caption)"
press Return
wait_for 5 caption_is "Stay here" || fail "caption after the mode 1 box: $(caption)"
running "$GAME_PID" || fail "No ended the program"

# Mode 2 sends Ctrl+Shift+T; its T must not speak the game's T binding.
press Tab Up
wait_for 5 caption_is "$CARD" || fail "mode 2 caption: $(caption)"
sleep 1
caption_is "$CARD" || fail "the read-title chord fed back: $(caption)"
press t
wait_for 5 caption_is "Bound key heard." || fail "the player's own T: $(caption)"

# No screen reader: Tab to mode 3 falls back to the own voice.
press Tab
wait_for 5 caption_is "Vantorel (v0.3b)" || fail "fallback caption: $(caption)"

# Escape asks; No leaves the echo and the caption as they were.
shot
cp "$WORK/shot.png" "$WORK/before.png"
press Escape
wait_for 5 lit 150 200 575 150 || fail "no exit box"
caption_is "Vantorel (v0.3b)" || fail "caption while the box is open: $(caption)"
press n
wait_for 5 dark 150 200 575 150 || fail "the exit box stayed"
shot
[ "$(compare -metric AE "$WORK/before.png" "$WORK/shot.png" null: 2>&1)" = 0 ] ||
  fail "the window differs after the box"
caption_is "Vantorel (v0.3b)" || fail "caption after the box: $(caption)"
running "$GAME_PID" || fail "No ended the program"

# Escape and Yes end it.
press Escape
sleep 0.3
press y
wait_for 5 game_ended || fail "Yes did not end the program"
wait "$GAME_PID" || fail "the program ended with status $?"
echo "runtime_window: ok"
