# Effects are heard only while the game window has the focus: a long effect
# falls silent when another window takes the focus and is heard again when
# the focus comes back; the music plays on throughout.
source "$(dirname "$0")/common.sh"
start_xvfb
no_speechd
start_sound_game "Focus test" long.wav 8

# Another window to take the focus.
"${VT_DRIVER:?}" window "Other" >"$WORK/other.txt" 2>&1 &
wait_for 10 xdotool search --classname '^vantorel_desktop_driver$' || fail "no other window"
OTHER=$(xdotool search --classname '^vantorel_desktop_driver$' | head -1)
xdotool windowfocus --sync "$WIN"

press Down Down Return
wait_for 5 caption_is "A bell hangs here." || fail "no next card: $(caption)"
rung=$(captured_seconds "$OUT")
sleep 1
xdotool windowfocus --sync "$OTHER"
lost=$(captured_seconds "$OUT")
sleep 1.5
xdotool windowfocus --sync "$WIN"
back=$(captured_seconds "$OUT")
sleep 1
press Escape
sleep 0.3
press y
wait_for 5 game_ended || fail "the program did not end"

echo "effect rung at ${rung}s, focus lost at ${lost}s, back at ${back}s"
effect() { band_rms "$OUT" 2800 3200 "$1" "$2"; }
music() { band_rms "$OUT" 150 300 "$1" "$2"; }
check "$(effect "$rung" 0.8)" '>' 0.05 || fail "the effect was not heard with the focus"
away=$(awk -v a="$lost" 'BEGIN { print a + 0.2 }')
check "$(effect "$away" 1.1)" '<' 0.005 || fail "the effect went on without the focus: $(effect "$away" 1.1)"
check "$(music "$away" 1.1)" '>' 0.1 || fail "the music stopped with the focus"
again=$(awk -v a="$back" 'BEGIN { print a + 0.2 }')
check "$(effect "$again" 0.6)" '>' 0.05 || fail "the effect did not come back with the focus"
echo "runtime_focus: ok"
