# Helpers of the desktop tests: a private Xvfb, OpenAL's wave writer, a
# private speech-dispatcher, polling with a deadline, and clean-up of every
# process a test started. Source it, then call the helpers.
source "$(dirname "${BASH_SOURCE[0]}")/../harness.sh" desktop

# Starts Xvfb on a display it finds free itself and exports DISPLAY.
start_xvfb() {
  # -noreset: no server reset each time the last client goes, between two
  # starts of the program.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$WORK/display" \
    >"$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  wait_for 10 grep -q . "$WORK/display" || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
  export DISPLAY=:$(cat "$WORK/display")
  wait_for 10 xdpyinfo || fail "Xvfb does not answer on $DISPLAY"
}

# Sends the program's audio to FILE, in real time.
capture_audio() {
  printf '[general]\ndrivers = wave\n[wave]\nfile = %s\n' "$1" >"$WORK/alsoft.conf"
  export ALSOFT_DRIVERS=wave ALSOFT_CONF="$WORK/alsoft.conf"
}

# RMS amplitude of one channel (1 left, 2 right) from START for LENGTH s.
rms() {
  sox "$1" -n trim "$3" "$4" remix "$2" stat 2>&1 | awk '/RMS +amplitude/ {print $3}'
}

# Seconds from the first to the last sound of FILE (silence cut off at both ends).
voiced() {
  sox "$1" -n silence 1 0.01 0.1% reverse silence 1 0.01 0.1% reverse stat 2>&1 |
    awk '/Length \(seconds\)/ {print $3}'
}

# A private speech-dispatcher whose one module writes each text it receives
# as a line of $WORK/sd/said.txt; exports SPEECHD_ADDRESS. SPEECHD_PID is
# the server: kill -STOP makes it one that accepts connections and never
# answers.
start_speechd() {
  local d=$WORK/sd
  mkdir -p "$d/conf/modules" "$d/log"
  cat >"$d/conf/speechd.conf" <<CONF
LogDir "$d/log"
DefaultLanguage "en"
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "filelog" "sd_generic" "filelog.conf"
DefaultModule filelog
CONF
  cat >"$d/conf/modules/filelog.conf" <<CONF
GenericExecuteSynth "printf '%s\\\\n' \'\$DATA\' >> $d/said.txt"
GenericDelimiters "~"
GenericMaxChunkLength 100000
GenericLanguage "en" "en" "utf-8"
AddVoice "en" "MALE1" "default"
CONF
  speech-dispatcher -s -t 0 -C "$d/conf" -L "$d/log" -c unix_socket -S "$d/sock" -P "$d/pid" \
    >"$d/log/stdout" 2>&1 &
  SPEECHD_PID=$!
  wait_for 10 test -S "$d/sock" || fail "speech-dispatcher did not start"
  export SPEECHD_ADDRESS=unix_socket:$d/sock
  SAID=$d/said.txt
}

# No screen reader for tests that do not start one: a socket nobody serves.
no_speechd() {
  export SPEECHD_ADDRESS=unix_socket:$WORK/no-speechd.sock
}

# xdotool reads window names in the locale's encoding; SDL writes UTF-8.
export LC_ALL=C.UTF-8

# A program folder holding the runtime and the menu sounds; the test adds
# its own cards.txt (write_cards, lines ended by CR LF).
make_game() {
  GAME=$WORK/game
  mkdir -p "$GAME/sounds"
  cp "${VT_DIST:?}/vantorel" "$GAME/"
  cp -r "$VT_DIST/sounds/menu" "$GAME/sounds/"
}
write_cards() {
  printf '%s\r\n' "$@" >"$GAME/cards.txt"
}

# Starts the runtime (or PROGRAM, a path) in its folder and waits for its
# window ($WIN). A display that did not answer the program is the test
# server's fault, not the program's (runtime_start checks what the program
# says then): the program starts once more, on a new server if the old one
# does not answer.
start_game() {
  local program=${1:-$GAME/vantorel}
  launch_game "$program"
  if [ -z "$WIN" ] && grep -q "cannot open the game window" "$WORK/game.out"; then
    echo "note: $(cat "$WORK/game.out"); $(x_state); starting again" >&2
    if ! xdpyinfo >/dev/null 2>&1; then
      ! running "$XVFB_PID" || kill "$XVFB_PID"
      start_xvfb
    fi
    launch_game "$program"
  fi
  [ -n "$WIN" ] || fail "no window: $(cat "$WORK/game.out"); $(x_state)"
  xdotool windowfocus --sync "$WIN"
}
# Becomes PROGRAM (a path with its folder) in its folder, run in a subshell;
# $WORK/launched gets the system clock just before, with no process of the
# harness between, for timing a start-up.
exec_in_folder() {
  cd "${1%/*}" && echo "$EPOCHREALTIME" >"$WORK/launched" && exec "./${1##*/}"
}
launch_game() {
  WIN_CLASS=${1##*/}
  (exec_in_folder "$1") >"$WORK/game.out" 2>&1 &
  GAME_PID=$!
  WIN=
  wait_for 10 window_or_end || true
}
# By class (the program's name): the name search misses titles SDL stored
# as UTF-8.
find_window() {
  WIN=$(xdotool search --classname "^$WIN_CLASS\$" | head -1)
  [ -n "$WIN" ]
}
press() {
  xdotool key --delay 80 "$@"
}
caption() {
  xdotool getwindowname "$WIN"
}
caption_is() {
  [ "$(caption)" = "$1" ]
}
game_ended() {
  ! running "$GAME_PID"
}
window_or_end() {
  find_window || game_ended
}
x_state() {
  if ! running "$XVFB_PID"; then echo "Xvfb has ended: $(tail -3 "$WORK/xvfb.log")"
  elif xdpyinfo >/dev/null 2>&1; then echo "Xvfb answers on $DISPLAY"
  else echo "Xvfb runs but does not answer on $DISPLAY"; fi
}


# Seconds of audio the wave writer has written so far: it writes in real
# time, so this is where the capture stands now (32-bit float stereo).
captured_seconds() {
  # A file the writer has only just made has no full header yet: 0 s, not
  # a negative time that sox would count from the end.
  awk -v b="$(stat -c %s "$1")" 'BEGIN { printf "%.3f", (b > 44 ? b - 44 : 0) / (44100 * 2 * 4) }'
}
# Whether FILE holds at least SECONDS of audio yet: wait_for 10 captured FILE 0.9
captured() {
  [ -f "$1" ] && check "$(captured_seconds "$1")" '>' "$2"
}
# RMS of the left channel between LOW and HIGH Hz: band_rms FILE LOW HIGH START LENGTH
band_rms() {
  sox "$1" -n trim "$4" "$5" remix 1 sinc "$2-$3" stat 2>&1 | awk '/RMS +amplitude/ {print $3}'
}

# A one-card game in the caption mode (no voice mixes into the capture)
# with a looping 220 Hz track and a 3000 Hz effect of SECONDS that its
# option plays, captured into $OUT: started, its boxes passed and its
# title shown.
start_sound_game() {
  local title=$1 effect=$2 seconds=$3
  OUT=$WORK/out.wav
  capture_audio "$OUT"
  make_game
  sox -n -r 44100 -c 2 -C 128 "$GAME/loop.mp3" synth 1 sine 220 gain -6 2>/dev/null
  sox -n -r 22050 -c 1 -b 16 "$GAME/$effect" synth "$seconds" sine 3000 gain -6
  printf ' 1 \r\n 2 \r\n\r\n' >"$GAME/progress.ini"
  write_cards "Title=$title" "MP3=loop.mp3" "Volume=100" \
    "Card=Only" "Text=A bell hangs here." "Option1=Ring it" "Action1=[Start][WAV=$effect][Add=Only]"
  start_game
  press Return Return Return Return
  wait_for 5 caption_is "$title.  Using Orvath's Vantorel engine, version 0.3b." ||
    fail "no title: $(caption)"
}
