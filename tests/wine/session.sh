# Starts (start) or ends (stop) the wine session the tests under wine share:
# a private Xvfb, a fresh wine prefix made with the display already set (a
# prefix made without one keeps its desktop off the screen), unmanaged
# windows (with no window manager each box would stall 2 s), and a keeper
# window. No audio server: the tests that want one start their own.
# Usage: session.sh start|stop    (VT_WINE_SESSION names its folder)
set -euo pipefail
session=${VT_WINE_SESSION:?}

stop() {
  [ -f "$session/env" ] || return 0
  source "$session/env"
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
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
unset PULSE_SERVER
XVFB_PID=$xvfb
ENV
  source "$session/env"
  local started=$SECONDS
  wine wineboot -i >"$session/wineboot.log" 2>&1 || { echo "FAIL: wineboot: $(tail -5 "$session/wineboot.log")"; exit 1; }
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >>"$session/wineboot.log" 2>&1
  setsid wine "${VT_KEEPER:?}" </dev/null >"$session/keeper.log" 2>&1 &
  echo "wine session on $DISPLAY, prefix made in $((SECONDS - started)) s"
}

"$1"
