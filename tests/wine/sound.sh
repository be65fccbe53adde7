# Effects on DirectSound, heard through the session's PulseAudio capture:
# the file's level, volume in hundredths of a decibel, pan, release, loop.
source "$(dirname "$0")/common.sh"
DRIVER=${VT_MEDIA_DRIVER:?}
cd "$WORK"
sox -n -r 44100 -c 1 -b 16 tone.wav synth 1.2 sine 440 gain -6
sox -n -r 22050 -c 1 -b 8 -e unsigned-integer u8.wav synth 1.2 sine 440 gain -6
sox -n -r 22050 -c 2 -b 32 -e floating-point f32.wav synth 1.2 sine 440 gain -6
sox -n -r 22050 -c 1 -e ima-adpcm ima.wav synth 1.2 sine 440 gain -6
sox -n -r 22050 -c 1 -b 16 short.wav synth 0.3 sine 440 gain -6
printf 'RIFF\4\0\0\0WAVEjunk' >bad.wav
start_capture

# sound FILE VOLUME PAN FLAGS SECONDS [RELEASE]; the capture from where it began.
sound() {
  FROM=$(captured_seconds)
  wine "$DRIVER" sound "$@" >"$WORK/driver.out" 2>&1 || fail "driver sound $*: $(cat "$WORK/driver.out")"
}

# Full volume in the centre: both sides at the file's level (a -6 dB sine
# has an RMS of 0.354), for 16-bit 44.1 kHz, 8-bit, float stereo and
# IMA ADPCM 22.05 kHz files.
for f in tone u8 f32 ima; do
  sound $f.wav 0 0 0 1.4
  for side in 1 2; do
    check "$(heard "$FROM" 0.2 0.6 $side)" '>' 0.3 || fail "$f.wav: side $side at $(heard "$FROM" 0.2 0.6 $side)"
  done
done
full=$(heard "$FROM" 0.2 0.6 1)

# -2000 is 20 dB down.
sound tone.wav -2000 0 0 1.4
down=$(db "$(heard "$FROM" 0.2 0.6 1)" "$full")
check "$down" '>' -21 && check "$down" '<' -19 || fail "volume -2000 gave $down dB"

# Pan -10000 leaves only the left side, 10000 only the right.
sound tone.wav 0 -10000 0 1.4
check "$(heard "$FROM" 0.2 0.6 1)" '>' 0.3 || fail "pan -10000: left side too quiet"
check "$(heard "$FROM" 0.2 0.6 2)" '<' 0.001 || fail "pan -10000: right side at $(heard "$FROM" 0.2 0.6 2)"
sound tone.wav 0 10000 0 1.4
check "$(heard "$FROM" 0.2 0.6 1)" '<' 0.001 || fail "pan 10000: left side at $(heard "$FROM" 0.2 0.6 1)"
check "$(heard "$FROM" 0.2 0.6 2)" '>' 0.3 || fail "pan 10000: right side too quiet"

# A buffer destroyed 0.4 s into its 1.2 s falls silent at once.
sound tone.wav 0 0 0 1.4 0.4
check "$(heard "$FROM" 0.1 0.2 1)" '>' 0.3 || fail "the effect did not sound before its release"
check "$(heard "$FROM" 0.7 0.4 1)" '<' 0.001 || fail "the effect went on after its release"

# Play flag 1 repeats a 0.3 s sound until the buffer goes.
sound short.wav 0 0 1 1.4
check "$(heard "$FROM" 0.6 0.5 1)" '>' 0.3 || fail "the looping effect stopped"

# A file that is no WAV is refused with a reason.
FROM=$(captured_seconds)
! wine "$DRIVER" sound bad.wav 0 0 0 0.1 >"$WORK/driver.out" 2>&1 || fail "bad.wav was taken"
grep -q "cannot decode bad.wav" "$WORK/driver.out" || fail "bad.wav: $(cat "$WORK/driver.out")"
echo "sound: ok (full volume RMS $full, volume -2000 at $down dB)"
