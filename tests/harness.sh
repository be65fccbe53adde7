# What every shell-driven test shares: a work folder WORK, removed at the
# end with every job of the test that still runs, failing with the
# program's output, skipping, and polling with a deadline.
# Source it with the work folder's prefix: source harness.sh NAME
set -euo pipefail

WORK=$(mktemp -d "/tmp/vantorel-$1.XXXXXX")

# Only jobs still running: the number of one that ended may belong to
# another test's process by now.
cleanup() {
  local pid
  for pid in $(jobs -pr); do
    kill "$pid" 2>/dev/null || true
    # A stopped test server ends only once it runs again.
    kill -CONT "$pid" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

# Whether the background job PID still runs (see cleanup).
running() {
  local jobs
  jobs=$(jobs -pr)
  [[ $'\n'$jobs$'\n' == *$'\n'$1$'\n'* ]]
}

fail() {
  echo "FAIL: $*" >&2
  # What the program said of itself (a sanitizer's report among it).
  if [ -s "$WORK/game.out" ]; then
    echo "--- the program's output:" >&2
    tail -n 60 "$WORK/game.out" >&2
  fi
  exit 1
}

# Exit status of a test that cannot run here (ctest shows it as skipped).
skip() {
  echo "SKIP: $*"
  exit 77
}

# Polls a command every 50 ms until it succeeds or SECONDS pass.
wait_for() {
  local seconds=$1
  shift
  local tries=$((seconds * 20))
  while ((tries-- > 0)); do
    if "$@" >/dev/null 2>&1; then return 0; fi
    sleep 0.05
  done
  return 1
}

# Whether a number compares as asked: check 0.1 '<' 0.2
check() {
  awk -v a="$1" -v b="$3" -v op="$2" 'BEGIN {
    ok = (op == "<") ? a < b : (op == ">") ? a > b : 0; exit ok ? 0 : 1 }'
}

# A screenshot of the window WIN, and the brightest grey (0..1) of a
# region of it: brightness X Y W H.
shot() {
  import -window "$WIN" "$WORK/shot.png"
}
brightness() {
  convert "$WORK/shot.png" -crop "$3x$4+$1+$2" +repage -colorspace Gray -format '%[fx:maxima]' info:
}
# Whether the region is lit (white text) or dark after a fresh screenshot.
lit() {
  shot
  check "$(brightness "$@")" '>' 0.9
}
dark() {
  shot
  check "$(brightness "$@")" '<' 0.05
}
