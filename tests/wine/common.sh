# Helpers of the tests under wine, in the session session.sh started:
# polling with a deadline, a program folder, the program's window by its
# caption, keys by xdotool, screenshots. Source it, then call the helpers.
source "$(dirname "${BASH_SOURCE[0]}")/../harness.sh" wine
source "${VT_WINE_SESSION:?}/env"

# A program folder holding the runtime and the menu sounds; the test adds
# its own cards.txt (write_cards, lines ended by CR LF).
make_game() {
  GAME=$WORK/game
  mkdir -p "$GAME/sounds"
  cp "${VT_DIST:?}/vantorel.exe" "$GAME/"
  cp -r "$VT_DIST/sounds/menu" "$GAME/sounds/"
}
write_cards() {
  printf '%s\r\n' "$@" >"$GAME/cards.txt"
}

# Starts PROGRAM (a path; the runtime by default) in its folder; $GAME_PID
# is the Windows program's own process (wine runs it in the process it
# was started as).
start_game() {
  local program=${1:-$GAME/vantorel.exe}
  (cd "$(dirname "$program")" && exec wine "./$(basename "$program")") >"$WORK/game.out" 2>&1 &
  GAME_PID=$!
}
game_ended() {
  ! running "$GAME_PID"
}
# The window whose caption matches REGEX (the newest of them).
window_named() {
  WIN=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1)
  [ -n "$WIN" ]
}
# The program's own window where its boxes bear the same caption: the
# oldest of them, since wine numbers a program's windows as it makes them.
main_window_named() {
  WIN=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | sort -n | head -1)
  [ -n "$WIN" ]
}
wait_window() {
  wait_for "${2:-20}" window_named "$1" || fail "no window named '$1'; windows: $(windows)"
}
windows() {
  local w
  for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    printf '[%s] ' "$(xdotool getwindowname "$w")"
  done
}
press() {
  xdotool key --delay 80 "$@"
}
# Answers the program's box titled TITLE (the program's own title by
# default) with KEY; $WIN is the main window. Unmanaged, wine hands a box
# the keys that come before its window is on the screen, those meant for
# the game after it too; and when a box goes before wine has seen the X
# focus reach it, wine then takes the game out of the foreground, and the
# game hears no key until a click. So the key waits for the box's window
# and for the X focus on it (a program's first box never gets the X
# focus: for it the wait ends after a second), and the next key waits
# until the window has gone.
answer_box() {  # KEY [TITLE]
  wait_for 20 box_shown "${2:-Vantorel}" || fail "no box on the screen: $(windows)"
  wait_for 1 box_focused || true
  press "$1"
  wait_for 10 box_gone || fail "the box stayed after $1: $(windows)"
}
box_shown() {
  SHOWN_BOX=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | grep -vx "$WIN" | tail -1)
  [ -n "$SHOWN_BOX" ]
}
box_focused() {
  [ "$(xdotool getwindowfocus 2>/dev/null)" = "$SHOWN_BOX" ]
}
box_gone() {
  ! xdotool search --onlyvisible --name . 2>/dev/null | grep -qx "$SHOWN_BOX"
}
# Answers the four start-up boxes one at a time, each once the caption
# shows it.
answer_startup_boxes() {
  local box
  for box in "Testing phase.  Loading" "total cards loaded" "Testing phase allows" \
    "cards in the starting deck"; do
    wait_for 20 caption_has "$box" || fail "no start-up box '$box': $(caption)"
    answer_box Return
  done
}
# The same where the main window keeps the program's title while the boxes
# are up (a voice or a screen reader tells them): the first box beside the
# window, both titled as the program, and the oldest of them the window.
answer_titled_startup_boxes() {
  wait_for 20 eval '[ "$(xdotool search --onlyvisible --name "^Vantorel$" | wc -l)" -ge 2 ]' ||
    fail "no first box: $(windows)"
  main_window_named '^Vantorel$'
  for _ in 1 2 3 4; do answer_box Return; done
}
caption_has() {
  [[ "$(caption)" == *"$1"* ]]
}
caption() {
  xdotool getwindowname "$WIN"
}
caption_is() {
  [ "$(caption)" = "$1" ]
}

# Records each caption of $WIN as a line of $SAID when it changes, polling
# every 20 ms: in the caption modes that is every text the game says for
# longer than that.
watch_caption() {
  SAID=$WORK/said.txt
  : >"$SAID"
  (
    last=
    while :; do
      now=$(xdotool getwindowname "$WIN" 2>/dev/null) || exit 0
      if [ "$now" != "$last" ]; then
        printf '%s\n' "$now" >>"$SAID"
        last=$now
      fi
      sleep 0.02
    done
  ) &
}

# Records the session's null sink from now on into $CAPTURE (raw 48 kHz
# stereo, 16-bit); samples flow about a second after the start.
start_capture() {
  CAPTURE=$WORK/capture.raw
  parec -d capture.monitor --format=s16le --rate=48000 --channels=2 >"$CAPTURE" 2>"$WORK/parec.log" &
  wait_for 10 captured_past 0.2 || fail "no samples from the capture: $(cat "$WORK/parec.log")"
}
captured_seconds() {
  awk -v n="$(stat -c %s "$CAPTURE")" 'BEGIN { printf "%.3f", n / 192000 }'
}
captured_past() {
  check "$(captured_seconds)" '>' "$1"
}
# RMS amplitude of channel CH (1 left, 2 right) for LENGTH s, AFTER s past
# the first sound the capture holds from FROM s on: heard FROM AFTER LENGTH CH
heard() {
  sox -t raw -r 48000 -e signed -b 16 -c 2 "$CAPTURE" -n trim "$1" silence 1 0.005 0.2% \
    trim "$2" "$3" remix "$4" stat 2>&1 | awk '/RMS +amplitude/ {print $3}'
}
# Seconds into the capture of the first sound from FROM s on; fails while
# there is none yet.
sound_starts() {
  local bytes rest
  bytes=$(stat -c %s "$CAPTURE")
  rest=$(head -c "$bytes" "$CAPTURE" | sox -t raw -r 48000 -e signed -b 16 -c 2 - -n trim "$1" \
    silence 1 0.005 0.2% stat 2>&1 | awk '/Length \(seconds\)/ {print $3}')
  [ -n "$rest" ] && check "$rest" '>' 0 || return 1
  awk -v n="$bytes" -v r="$rest" 'BEGIN { printf "%.3f", n / 192000 - r }'
}
# Decibels of amplitude A against B.
db() {
  awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", 20 * log(a / b) / log(10) }'
}
