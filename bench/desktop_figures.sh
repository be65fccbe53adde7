#!/usr/bin/env bash
# Figures of the desktop runtime, one line each: CPU while idle, with music
# and inside pauses, key-to-sound and key-to-voice latency, start-up against
# a program that only opens and closes an SDL window, and peak memory.
# Runs its own Xvfb and a PulseAudio server whose one sink is a null sink,
# so the runtime plays as it does on a player's desktop.
# Usage: bench/desktop_figures.sh BUILD   (a Release build with the desktop
# runtime; prints `name: VALUE UNIT (target ...)` or `name: skipped (why)`)
set -euo pipefail
BUILD=$(cd "${1:?usage: $0 BUILD}" && pwd)
export VT_DIST=$BUILD/dist
source "$(dirname "$0")/../tests/desktop/common.sh"
hz=$(getconf CLK_TCK)

figures=(idle_cpu_pct music_cpu_pct pause_cpu_pct key_to_sound_ms key_to_voice_ms
  startup_ms startup_ratio rss_mb)
skip_all() {
  for name in "${figures[@]}"; do echo "$name: skipped ($1)"; done
  exit 0
}
[ -x "$VT_DIST/vantorel" ] || skip_all "this build has no desktop runtime"
for tool in Xvfb xdotool pulseaudio pactl speech-dispatcher sox; do
  command -v "$tool" >/dev/null || skip_all "$tool is missing: scripts/install-deps bench"
done

start_pulse() {
  local run=$WORK/pulse
  mkdir -p "$run"
  chmod 700 "$run"
  export XDG_RUNTIME_DIR=$run PULSE_SERVER=unix:$run/pulse.sock ALSOFT_DRIVERS=pulse
  unset ALSOFT_CONF
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --disable-shm=yes \
    -L "module-native-protocol-unix socket=$run/pulse.sock auth-anonymous=1" \
    -L "module-null-sink sink_name=bench rate=48000 channels=2" \
    </dev/null >"$WORK/pulse.log" 2>&1 &
  wait_for 10 pactl info || fail "PulseAudio did not start: $(tail -5 "$WORK/pulse.log")"
}
# The servers the runtime talks to; a failure to start one skips every figure.
harness_fail=$(declare -f fail)
fail() { skip_all "$*"; }
start_xvfb
# A screen reader user's desktop has its speech server running already.
start_speechd
start_pulse
eval "$harness_fail"

# CPU ticks of the whole process, every thread included.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# Percent of one core PID uses over SECONDS.
cpu_percent() {
  local t0 t1
  t0=$(cpu_ticks "$1")
  sleep "$2"
  t1=$(cpu_ticks "$1")
  awk -v d=$((t1 - t0)) -v hz="$hz" -v s="$2" 'BEGIN { printf "%.2f", 100 * d / hz / s }'
}
# figure NAME VALUE UNIT OP TARGET [NOTE]
figure() {
  printf '%s: %s %s (target %s %s%s)\n' "$1" "$2" "$3" "$4" "$5" "${6:+; $6}"
}
quit_game() {
  running "$GAME_PID" || return 0
  press Escape
  sleep 0.3
  press y
  wait_for 5 game_ended || kill "$GAME_PID"
}
# Runs a group of figures in a subshell, in a game folder of its own; when
# it fails, its figures are skipped with the reason, and its program ends.
group() {
  local names=$1 out=$WORK/group.out
  shift
  rm -rf "$WORK/game"
  if ! (trap 'kill $(jobs -pr) 2>/dev/null || true' EXIT; "$@") >"$out" 2>"$WORK/group.err"; then
    local why
    why=$(grep -m1 FAIL "$WORK/group.err" | sed 's/^FAIL: //')
    for name in $names; do
      grep -q "^$name:" "$out" || echo "$name: skipped (${why:-the run failed})"
    done
  fi
  grep ': ' "$out" || true
}

# Caption mode: the window title carries the text, no voice plays.
caption_mode() { printf ' 1 \r\n 2 \r\n\r\n' >"$GAME/progress.ini"; }

# Starts the game written and waits until the caption is its title.
start_to_title() {
  start_game
  press Return Return Return Return
  wait_for 5 caption_is "$1.  Using Orvath's Vantorel engine, version 0.3b." || fail "no title: $(caption)"
}

idle_figures() {
  make_game
  caption_mode
  write_cards "Title=Quiet" "Card=One" "Text=Nothing here." "Option1=Go on" "Action1=[Start]"
  start_to_title Quiet
  sleep 2
  figure idle_cpu_pct "$(cpu_percent "$GAME_PID" 10)" % '<=' 0.3 "of one core, 10 s with nothing playing"
  quit_game
}

music_figures() {
  make_game
  caption_mode
  sox -n -r 44100 -c 2 -C 128 "$GAME/loop.mp3" synth 5 sine 220 gain -12 2>/dev/null
  write_cards "Title=Bench" "MP3=loop.mp3" "Card=Loop" "Text=Round again." \
    "Option1=Go on" "Action1=[Start][Add=Loop][Add=Loop][Remove=Loop]"
  start_to_title Bench
  sleep 2
  figure music_cpu_pct "$(cpu_percent "$GAME_PID" 10)" % '<=' 1.5 "of one core, a looping track"
  quit_game
}

# Each Enter runs the turn's pauses (a quarter, a half and a whole second)
# back to back; a key comes every two seconds.
pause_figures() {
  make_game
  caption_mode
  write_cards "Title=Pauses" "Card=Loop" "Text=Round again." \
    "Option1=Go on" "Action1=[Start][Add=Loop][Add=Loop][Remove=Loop]"
  start_to_title Pauses
  press Down
  sleep 1
  (for i in $(seq 7); do press Return; sleep 1.9; done) &
  local turns=$!
  sleep 0.5
  figure pause_cpu_pct "$(cpu_percent "$GAME_PID" 12)" % '<=' 1.5 "of one core, turns of pauses"
  wait "$turns"
  quit_game
}

# Median of the numbers on standard input.
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Key to the first sound of the menu sound and of the own voice's answer,
# from the runtime's latency log: for each key, the first EVENT after it.
after_keys() {
  awk -v event="$2" '$1 == "key" { key = $2; seen = 0 }
    $1 == event && key && !seen { printf "%.3f\n", ($2 - key) * 1000; seen = 1 }' "$1"
}
# No progress.ini: the own voice speaks.
latency_figures() {
  make_game
  export VANTOREL_LATENCY_LOG=$WORK/latency.log
  write_cards "Title=Keys" "Card=Keys" "Text=Keys." "Option1=One" "Action1=[Start]" \
    "Option2=Two" "Action2=[Start]" "Option3=Three" "Action3=[Start]"
  start_game
  press Return Return Return Return
  sleep 6
  local log=$WORK/latency.log keys=$WORK/keys.log period sound voice
  local before
  before=$(wc -l <"$log")
  # Each answer has been heard and the device rests again before the next key.
  for _ in $(seq 24); do
    press Down
    sleep 1.5
  done
  tail -n +"$((before + 1))" "$log" >"$keys"
  unset VANTOREL_LATENCY_LOG
  quit_game
  period=$(awk '$1 == "period_ms" { print $2 }' "$log")
  [ -n "$period" ] || fail "the runtime wrote no device period"
  local sounds voices
  sounds=$(after_keys "$keys" sound | wc -l)
  voices=$(after_keys "$keys" voice | wc -l)
  [ "$sounds" -ge 20 ] && [ "$voices" -ge 20 ] ||
    fail "of 24 keys only $sounds menu sounds and $voices answers were logged"
  sound=$(after_keys "$keys" sound | median)
  voice=$(after_keys "$keys" voice | median)
  # The whole time from the key; the target allows one device period, since
  # a frame can only be handed over when the device asks for the next one.
  local p
  p=$(printf %.1f "$period")
  printf 'key_to_sound_ms: %.1f ms (target <= %.1f; 5 ms beyond the %s ms device period; median of %d keys)\n' \
    "$sound" "$(awk -v p="$period" 'BEGIN { print p + 5 }')" "$p" "$sounds"
  printf 'key_to_voice_ms: %.1f ms (target <= %.1f; 15 ms beyond the %s ms device period; median of %d keys)\n' \
    "$voice" "$(awk -v p="$period" 'BEGIN { print p + 15 }')" "$p" "$voices"
}

startup_figures() {
  cmake --build "$BUILD" --target sdl_window_start >"$WORK/yardstick.log" 2>&1 ||
    fail "cannot build the SDL window program: $(tail -3 "$WORK/yardstick.log")"
  local sample=$WORK/sample runs=9 i t1 runtime=() yardstick=()
  cp -r "$VT_DIST" "$sample"
  "$VT_DIST/vantorel-author" compile --output "$sample/lamp" "$sample" >/dev/null ||
    fail "cannot compile the sample game"
  # Both programs are started the same way and timed from the moment each
  # becomes the program; in turns, so a change in the machine's load falls
  # on both.
  for i in $(seq $runs); do
    (exec_in_folder "$BUILD/sdl_window_start") >"$WORK/yardstick.out" 2>&1 ||
      fail "the SDL window program failed: $(cat "$WORK/yardstick.out")"
    t1=$EPOCHREALTIME
    yardstick+=("$(awk -v b="$t1" '{ print (b - $1) * 1000 }' "$WORK/launched")")
    rm -f "$WORK/start.log"
    VANTOREL_LATENCY_LOG=$WORK/start.log start_game "$sample/lamp"
    wait_for 10 grep -q "^speak " "$WORK/start.log" || fail "the title was not spoken"
    runtime+=("$(awk -v a="$(cat "$WORK/launched")" '$1 == "speak" { print ($2 - a) * 1000; exit }' "$WORK/start.log")")
    quit_game
  done
  local ms base
  ms=$(printf '%s\n' "${runtime[@]}" | median)
  base=$(printf '%s\n' "${yardstick[@]}" | median)
  printf 'startup_ms: %.0f ms (target <= %.0f; start to the title handed to the voice, median of %d)\n' \
    "$ms" "$(awk -v b="$base" 'BEGIN { print 1.5 * b }')" "$runs"
  printf 'startup_ratio: %.2f x (target <= 1.5; over %.0f ms to open and close an SDL window)\n' \
    "$(awk -v a="$ms" -v b="$base" 'BEGIN { print a / b }')" "$base"
}

# Twenty turns of the sample game: Enter on the first option, the turn's
# pauses and speech, again.
rss_figures() {
  local sample=$WORK/rss
  cp -r "$VT_DIST" "$sample"
  start_game "$sample/vantorel"
  press Return Return Return Return Return
  sleep 2
  # Read after every turn: a game that reaches its end leaves with its box.
  local kb="" turn turns=0
  for turn in $(seq 20); do
    press Down Return
    sleep 2.5
    running "$GAME_PID" || break
    kb=$(awk '/^VmHWM/ { print $2 }' "/proc/$GAME_PID/status" 2>/dev/null || true)
    turns=$turn
  done
  [ -n "$kb" ] || fail "the sample game ended before its first turn was over"
  quit_game
  figure rss_mb "$(awk -v k="$kb" 'BEGIN { printf "%.1f", k / 1024 }')" MB '<=' 100 \
    "peak resident over $turns turns of the sample game"
}

group idle_cpu_pct idle_figures
group music_cpu_pct music_figures
group pause_cpu_pct pause_figures
group "key_to_sound_ms key_to_voice_ms" latency_figures
group "startup_ms startup_ratio" startup_figures
group rss_mb rss_figures
