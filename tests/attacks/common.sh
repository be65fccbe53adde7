# Helpers of the attack tests: a work folder removed at the end, a game
# folder to attack, and the author tool run under a deadline, so that a
# program that hangs fails the test instead of holding up the run.
source "$(dirname "${BASH_SOURCE[0]}")/../harness.sh" attack
AUTHOR=${VT_AUTHOR:?the author tool}

# A game folder with the menu sounds and this game: write_cards LINE...
make_game() {
  GAME=${1:-$WORK/game}
  mkdir -p "$GAME/sounds"
  cp -r "${VT_DIST:?the program folder}/sounds/menu" "$GAME/sounds/"
  # A stand-in for the runtime: compile only copies its bytes.
  printf '\177ELF stand-in runtime\n' >"$GAME/dd.dat"
  chmod 755 "$GAME/dd.dat"
}
write_cards() {
  printf '%s\r\n' "$@" >"$GAME/cards.txt"
}

# Runs the author tool with a deadline: bounded SECONDS ARGS...; the
# output goes to $WORK/out, standard error to $WORK/err, and the status to
# $STATUS. A run that had to be stopped fails the test. With FILE_LIMIT_KB
# set, no file it writes may grow past that size.
bounded() {
  local seconds=$1
  shift
  STATUS=0
  (
    # Writes past the limit then fail instead of ending the program.
    if [ -n "${FILE_LIMIT_KB:-}" ]; then
      trap '' XFSZ
      ulimit -f "$FILE_LIMIT_KB"
    fi
    exec timeout -k 2 "$seconds" "$AUTHOR" "$@"
  ) >"$WORK/out" 2>"$WORK/err" || STATUS=$?
  if [ "$STATUS" -eq 124 ] || [ "$STATUS" -eq 137 ]; then
    fail "vantorel-author $* did not finish within $seconds s"
  fi
}

# The temporaries of ours in a folder (".NAME.vt-" and six letters or digits).
temporaries() {
  find "$1" -maxdepth 1 -name '.*.vt-??????' | wc -l
}
