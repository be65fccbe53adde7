# Effects are heard only while the game window has the focus: a long effect
# falls silent when another window takes the focus and is heard again when
# the focus comes back; the music plays on throughout.
source "$(dirname "$0")/common.sh"
start_xvfb
no_speechd
OUT=$WORK/out.wav
capture_audio "$OUT"
make_game
sox -n -r 44100 -c 2 -C 128 "$GAME/loop.mp3" synth 1 sine 220 gain -6 2>/dev/null
sox -n -r 22050 -c 1 -b 16 "$GAME/long.wav" synth 8 sine 3000 gain -6
# Caption mode, so that no voice mixes into the capture.
printf ' 1 \r\n 2 \r\n\r\n' >"$GAME/progress.ini"
write_cards "Title=Focus test" "MP3=loop.mp3" "Volume=100" \
  "Card=Only" "Text=A bell hangs here." "Option1=Ring it" "Action1=[Start][WAV=long.wav][Add=Only]"
start_game
press Return Return Return Return
wait_for 5 caption_is "Focus test.  Using Orvath's Vantorel engine, version 0.3b." ||
  fail "no title: $(caption)"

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
