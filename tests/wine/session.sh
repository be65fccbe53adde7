# Starts (start) or ends (stop) the wine session the tests under wine share:
# a private Xvfb, a fresh wine prefix made with the display already set (a
# prefix made without one keeps its desktop off the screen), unmanaged
# windows (with no window manager each box would stall 2 s), and a keeper
# window, and a PulseAudio server whose one sink is a null sink the tests
# record from ("capture.monitor"); a test that wants no audio server points
# PULSE_SERVER elsewhere for its program.
# Usage: session.sh start|stop    (VT_WINE_SESSION names its folder)
set -euo pipefail
session=${VT_WINE_SESSION:?}

stop() {
  [ -f "$session/env" ] || return 0
  source "$session/env"
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  [ -z "${PULSE_PID:-}" ] || kill "$PULSE_PID" 2>/dev/null || true
  [ -z "${XVFB_PID:-}" ] || kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$session"
}

start() {
  stop
  mkdir -p "$session/run"
  chmod 700 "$session/run"
  # The session's programs outlive this script: their output goes to files,
  # never to the pipe ctest reads.
  setsid Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$session/display" \
    </dev/null >"$session/xvfb.log" 2>&1 &
  local xvfb=$!
  for _ in $(seq 200); do
    grep -q . "$session/display" 2>/dev/null && break
    sleep 0.05
  done
  grep -q . "$session/display" || { echo "FAIL: Xvfb did not start: $(cat "$session/xvfb.log")"; exit 1; }
  cat >"$session/env" <<ENV
export DISPLAY=:$(cat "$session/display")
export WINEPREFIX=$session/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export LC_ALL=C.UTF-8 XDG_RUNTIME_DIR=$session/run
# Without a latency this large a loaded machine gives dropouts.
export PULSE_SERVER=unix:$session/run/pulse.sock PULSE_LATENCY_MSEC=100
XVFB_PID=$xvfb
ENV
  source "$session/env"
  setsid pulseaudio -n --daemonize=no --exit-idle-time=-1 --disable-shm=yes \
    -L "module-native-protocol-unix socket=$session/run/pulse.sock auth-anonymous=1" \
    -L "module-null-sink sink_name=capture rate=48000 channels=2" \
    </dev/null >"$session/pulse.log" 2>&1 &
  echo "PULSE_PID=$!" >>"$session/env"
  for _ in $(seq 200); do
    pactl info >/dev/null 2>&1 && break
    sleep 0.05
  done
  pactl info >/dev/null 2>&1 || { echo "FAIL: PulseAudio did not start: $(tail -5 "$session/pulse.log")"; exit 1; }
  local started=$SECONDS
  wine wineboot -i >"$session/wineboot.log" 2>&1 || { echo "FAIL: wineboot: $(tail -5 "$session/wineboot.log")"; exit 1; }
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >>"$session/wineboot.log" 2>&1
  # Wine's voice has no engine: it is made, and fails to speak. Without its
  # ProgID the program has no voice and every text goes to the caption,
  # which the tests read; speech.sh brings it back for its own checks.
  wine reg delete 'HKLM\Software\Classes\SAPI.SpVoice' /f >>"$session/wineboot.log" 2>&1
  setsid wine "${VT_KEEPER:?}" </dev/null >"$session/keeper.log" 2>&1 &
  echo "wine session on $DISPLAY, prefix made in $((SECONDS - started)) s"
}

"$1"
