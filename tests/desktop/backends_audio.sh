# Effects, music and the own voice, heard for real through OpenAL's wave
# writer and measured with sox.
source "$(dirname "$0")/common.sh"
DRIVER=${VT_DRIVER:?}
OUT=$WORK/out.wav
capture_audio "$OUT"
cd "$WORK"
sox -n -r 22050 -c 1 -b 16 tone.wav synth 1 sine 440 gain -6
sox -n -r 22050 -c 1 -b 8 -e unsigned-integer u8.wav synth 1 sine 440 gain -6
sox -n -r 22050 -c 1 -b 32 -e floating-point f32.wav synth 1 sine 440 gain -6
sox -n -r 22050 -c 1 -e ima-adpcm ima.wav synth 1 sine 440 gain -6
sox -n -r 22050 -c 1 -e ms-adpcm ms.wav synth 1 sine 440 gain -6

# An effect at full volume in the centre: both sides at the file's level
# (a -6 dB sine has an RMS of 0.354).
for f in tone u8 f32 ima ms; do
  "$DRIVER" sound $f.wav 0 0 1.2
  check "$(rms "$OUT" 1 0.2 0.5)" '>' 0.3 || fail "$f.wav: left side too quiet"
  check "$(rms "$OUT" 2 0.2 0.5)" '>' 0.3 || fail "$f.wav: right side too quiet"
done
full=$(rms "$OUT" 1 0.2 0.5)

# A broken file fails with the shared reader's text, as on the headless
# backend: MP3 data named .wav, and a WAV header with no samples.
sox -n -r 22050 -c 1 -C 128 fake.mp3 synth 0.2 sine 440 2>/dev/null
cp fake.mp3 fake.wav
head -c 44 tone.wav >empty.wav
printf 'data\0\0\0\0' | dd of=empty.wav bs=1 seek=36 conv=notrunc 2>/dev/null
for f in "fake.wav:not a WAV file: fake.wav" "empty.wav:no sound in empty.wav"; do
  if "$DRIVER" sound "${f%%:*}" 0 0 0.1 2>err.txt; then fail "${f%%:*} played"; fi
  [ "$(cat err.txt)" = "driver: ${f#*:}" ] || fail "${f%%:*}: $(cat err.txt)"
done

# -5000 is 50 dB down.
"$DRIVER" sound tone.wav -5000 0 1.2
down=$(rms "$OUT" 1 0.2 0.5)
db=$(awk -v a="$down" -v b="$full" 'BEGIN { print 20 * log(a / b) / log(10) }')
check "$db" '>' -51 && check "$db" '<' -49 || fail "volume -5000 gave $db dB"

# Pan: -10000 leaves the right side silent, 10000 the left; -600 is 6 dB
# down on the right.
"$DRIVER" sound tone.wav 0 -10000 1.2
check "$(rms "$OUT" 1 0.2 0.5)" '>' 0.3 || fail "pan -10000: left side too quiet"
[ "$(rms "$OUT" 2 0.2 0.5)" = 0.000000 ] || fail "pan -10000: right side not silent"
"$DRIVER" sound tone.wav 0 10000 1.2
[ "$(rms "$OUT" 1 0.2 0.5)" = 0.000000 ] || fail "pan 10000: left side not silent"
"$DRIVER" sound tone.wav 0 -600 1.2
db=$(awk -v a="$(rms "$OUT" 2 0.2 0.5)" -v b="$full" 'BEGIN { print 20 * log(a / b) / log(10) }')
check "$db" '>' -6.5 && check "$db" '<' -5.5 || fail "pan -600 gave $db dB on the right"

# Destroying a buffer (its slot loaded again) silences it at once. Released
# 0.4 s into its 1 s: the capture is silent from 0.7 s to 0.95 s, which
# leaves room for a slow start (a sanitizer build on a busy machine) while
# an effect that went on would still fill it.
"$DRIVER" sound tone.wav 0 0 1.2 0.4
check "$(rms "$OUT" 1 0.1 0.25)" '>' 0.3 || fail "the effect did not sound before its release"
check "$(rms "$OUT" 1 0.7 0.25)" '<' 0.0001 || fail "the effect went on after its release"

# Effects of one file share its samples, but each plays on when another
# goes, and a file written anew is read anew (silence of the same size here).
sox -n -r 22050 -c 1 -b 16 quiet.wav synth 1 sine 440 gain -200
[ "$(stat -c %s quiet.wav)" = "$(stat -c %s tone.wav)" ] || fail "quiet.wav is not tone.wav's size"
cp tone.wav again.wav
"$DRIVER" sound-again again.wav quiet.wav
check "$(rms "$OUT" 1 0.8 0.4)" '>' 0.3 || fail "the second effect of a file ended with the first"
check "$(rms "$OUT" 1 1.8 0.6)" '<' 0.0001 || fail "an effect of a file written anew played the old sound"

# A one-second track looped by the 100 ms check sounds again after its end.
sox -n -r 44100 -c 2 -C 128 m.mp3 synth 1 sine 220 gain -6 2>/dev/null
"$DRIVER" music m.mp3 3.4 >music.txt
[ "$(grep -c looped music.txt)" -ge 2 ] || fail "the track did not loop: $(cat music.txt)"
grep -q 'looped 1.0' music.txt || fail "stop time is not the track's length: $(cat music.txt)"
for t in 0.3 1.5 2.6; do
  check "$(rms "$OUT" 1 $t 0.2)" '>' 0.3 || fail "no music at $t s"
done

# The own voice is heard, and a purge silences it within one buffer.
"$DRIVER" voice 2.5 "This sentence is long enough to be still speaking after one second." 1.0 >voice.txt
check "$(rms "$OUT" 1 0.2 0.6)" '>' 0.01 || fail "the voice was not heard"
check "$(rms "$OUT" 1 1.1 1.0)" '<' 0.0001 || fail "the voice went on after the purge"
# Each Page Up step is faster, past eSpeak's plain maximum of 450 words a
# minute at rates 9 (470) and 10 (525).
TEXT="The player draws another card from the deck and hears what it says."
for r in 8 9 10; do
  "$DRIVER" voice-rate $r 4 "$TEXT"
  eval "voiced$r=$(voiced "$OUT")"
done
echo "voiced: rate 8 ${voiced8}s, rate 9 ${voiced9}s, rate 10 ${voiced10}s"
check "$voiced9" '<' "$voiced8" || fail "rate 9 (${voiced9}s) is not faster than rate 8 (${voiced8}s)"
check "$voiced10" '<' "$(awk -v a="$voiced8" 'BEGIN { print a * 0.9 }')" ||
  fail "rate 10 (${voiced10}s) is not clearly faster than rate 8 (${voiced8}s)"
echo "backends_audio: ok"
