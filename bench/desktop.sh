#!/usr/bin/env bash
# Measures the desktop runtime: CPU of an idle window and of running pauses,
# and how fast a new text cuts off the own voice.
# Usage: bench/desktop.sh [BUILD]   (default build; needs the desktop test tools)
set -euo pipefail
BUILD=$(cd "${1:-$(dirname "$0")/../build}" && pwd)
export VT_DIST=$BUILD/dist
source "$(dirname "$0")/../tests/desktop/common.sh"
start_xvfb
no_speechd
hz=$(getconf CLK_TCK)
# CPU ticks of the whole process and of its window thread (the main one).
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
main_ticks() { awk '{ print $14 + $15 }' "/proc/$1/task/$1/stat"; }
# Percent of one core used by PID over SECONDS, all threads and the window's.
cpu_percent() {
  local pid=$1 seconds=$2 t0 m0 t1 m1
  t0=$(cpu_ticks "$pid")
  m0=$(main_ticks "$pid")
  sleep "$seconds"
  t1=$(cpu_ticks "$pid")
  m1=$(main_ticks "$pid")
  awk -v d=$((t1 - t0)) -v m=$((m1 - m0)) -v hz="$hz" -v s="$seconds" \
    'BEGIN { printf "%.2f%% of a core (window thread %.2f%%)", 100 * d / hz / s, 100 * m / hz / s }'
}

capture_audio "$WORK/out.wav"
make_game
write_cards "Title=Quiet" "Card=One" "Text=Nothing here." "Option1=Go on" "Action1=[Start]"
start_game
press Return Return Return Return
sleep 2
echo "idle window: $(cpu_percent "$GAME_PID" 10)"
press Escape
sleep 0.3
press y
wait_for 5 game_ended || fail "the program did not end"

sox -n -r 44100 -c 2 -C 128 "$GAME/loop.mp3" synth 5 sine 220 gain -12 2>/dev/null
# Caption mode: the event loop without the voice.
printf ' 1 \r\n 2 \r\n\r\n' >"$GAME/progress.ini"
write_cards "Title=Bench" "MP3=loop.mp3" "Card=Loop" "Text=Round again." \
  "Option1=Go on" "Action1=[Start][Add=Loop][Add=Loop][Remove=Loop]"
start_game
press Return Return Return Return
wait_for 5 caption_is "Bench.  Using Orvath's Vantorel engine, version 0.3b." || fail "no title"
sleep 2
echo "idle window with music: $(cpu_percent "$GAME_PID" 10)"

# Each Enter runs the turn's pauses (0.25 s, 0.5 s, then 1 s) back to back.
press Down
( for i in $(seq 8); do press Down Return; sleep 2; done ) &
turns=$!
sleep 1
echo "running pauses with music: $(cpu_percent "$GAME_PID" 12)"
wait "$turns"
press Escape
sleep 0.3
press y
wait_for 5 game_ended || fail "the program did not end"

# Own voice: purge one second into a long sentence; the capture shows
# where the sound stops.
out=$WORK/voice.wav
capture_audio "$out"
purged=$("${VT_DRIVER:-$BUILD/vantorel_desktop_driver}" voice 2 \
  "A long sentence that keeps the voice busy well past the first second of speech." 1.0 |
  awk '{ print $2 }')
last=$(sox "$out" -t dat - remix 1 2>/dev/null |
  awk -v p="$purged" '$1 !~ /^;/ && ($2 > 0.001 || $2 < -0.001) { t = $1 } END { print t }')
awk -v p="$purged" -v l="$last" 'BEGIN { printf "voice cut off %.0f ms after the purge (last sound at %.3f s, purge at %.3f s)\n", (l - p) * 1000, l, p }'
