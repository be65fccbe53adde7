#!/bin/sh
# Makes the sample game's music and sound effects with sox (and its MP3
# format). The results are committed, so a build never needs sox; run this
# again only to change them.
set -eu
out="$(cd "$(dirname "$0")" && pwd)/sample"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
rate=22050

# theme.mp3: eight seconds of a slow tune in A minor over a drone and a
# little wind, made to loop.
i=0
for note in A3 C4 E4 D4 C4 A3 G3 A3 E4 G4 E4 D4 C4 B3 A3 A3; do
  sox -R -n -r $rate -c 1 "$work/n$(printf %02d $i).wav" synth 0.5 pluck $note fade 0 0.5 0.2
  i=$((i + 1))
done
sox -R "$work"/n*.wav "$work/tune.wav"
sox -R -n -r $rate -c 1 "$work/drone.wav" synth 8 sine A2 fade 0.5 8 0.5 vol 0.25
sox -R -n -r $rate -c 1 "$work/wind.wav" synth 8 brownnoise lowpass 400 fade 1 8 1 vol 0.15
sox -R -m "$work/tune.wav" "$work/drone.wav" "$work/wind.wav" "$work/theme.wav" norm -3
sox -R "$work/theme.wav" -C 32 "$out/theme.mp3"

# sounds/door.wav: a heavy door closing.
sox -R -n -r $rate -c 1 "$work/thud.wav" synth 0.35 sine 110-45 fade 0 0.35 0.3
sox -R -n -r $rate -c 1 "$work/latch.wav" synth 0.35 whitenoise vol 0.3 highpass 2000 fade 0 0.35 0.32
sox -R -m "$work/thud.wav" "$work/latch.wav" -b 16 "$out/sounds/door.wav" norm -3

# sounds/bell.wav: a far church bell, at a lower rate to keep it small.
rate=11025
sox -R -n -r $rate -c 1 "$work/low.wav" synth 2.5 sine 392 fade 0.005 2.5 2.4
sox -R -n -r $rate -c 1 "$work/high.wav" synth 2.5 sine 987.8 fade 0.005 2.5 1.6 vol 0.4
sox -R -m "$work/low.wav" "$work/high.wav" -b 16 "$out/sounds/bell.wav" norm -6
