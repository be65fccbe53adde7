# The runtime's music and effects, heard through OpenAL's wave writer: the
# game's track plays from the start and loops, and an option's WAV tag
# sounds when the option is confirmed.
source "$(dirname "$0")/common.sh"
start_xvfb
no_speechd
start_sound_game "Sound test" beep.wav 0.5
sleep 3
before=$(captured_seconds "$OUT")
press Down Down Return
wait_for 5 caption_is "A bell hangs here." || fail "no next card: $(caption)"
sleep 0.5
press Escape
sleep 0.3
press y
wait_for 5 game_ended || fail "the program did not end"

# The one-second track (alone until the key) sounds in its first, second
# and third second. The capture starts with the sound device, which opens
# beside the window, a moment before the track.
start=$(sox "$OUT" -t dat - remix 1 2>/dev/null |
  awk '!found && $1 !~ /^;/ && ($2 > 0.01 || $2 < -0.01) { print $1; found = 1 }')
[ -n "$start" ] || fail "no music at all"
for t in 0.3 1.5 2.6; do
  check "$(rms "$OUT" 1 "$(awk -v s="$start" -v t="$t" 'BEGIN { print s + t }')" 0.2)" '>' 0.2 ||
    fail "no music at $t s of the track (from $start s)"
done
# The effect only after its option was confirmed.
check "$(band_rms "$OUT" 2800 3200 0 "$before")" '<' 0.01 || fail "the effect sounded early"
check "$(band_rms "$OUT" 2800 3200 "$before" 2.5)" '>' 0.05 || fail "the effect was not heard"
echo "runtime_sound: ok"
