#!/usr/bin/env bash
# Times the author tool on inputs that once took quadratic time: many cards
# shuffled into the deck by one action, a 50 MB action line, random play on
# a game whose options add 50,000 cards, and check on 700,000 trigger
# markers without a closing "]". Each run is cut off after LIMIT seconds.
# Usage: bench/large_inputs.sh [BUILD] [LIMIT]   (default build, 600)
set -euo pipefail
BUILD=$(cd "${1:-$(dirname "$0")/../build}" && pwd)
LIMIT=${2:-600}
AUTHOR=$BUILD/vantorel-author
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# repeat TEXT N: TEXT N times on one line, without a line end.
repeat() { awk -v s="$1" -v n="$2" 'BEGIN { for (i = 0; i < n; i++) printf "%s", s }'; }

# game NAME ADDS [LEAF]: a folder whose starting card's first option adds
# ADDS leaf cards; the leaf can be walked past, or it starts over, or with
# LEAF it adds that many leaves again.
game() {
  mkdir -p "$WORK/$1"
  {
    printf 'Title=Large %s\nCard=Root\nText=The root.\nOption1=Scatter\nAction1=[Start]' "$1"
    repeat '[Add=Leaf]' "$2"
    printf '\n\nCard=Leaf\nText=A leaf.\nOption1=Walk on\nAction1=\nOption2=Sweep\nAction2='
    if [ -n "${3:-}" ]; then repeat '[Add=Leaf]' "$3"; else printf '[Clear][Add=Root]'; fi
    printf '\n'
  } >"$WORK/$1/cards.txt"
}

# timed LABEL COMMAND...: wall time and peak memory of one run.
timed() {
  local label=$1
  shift
  local status=0
  /usr/bin/time -f '%e s, %M KB' -o "$WORK/time" timeout "$LIMIT" "$@" >/dev/null 2>&1 ||
    status=$?
  if [ "$status" = 124 ]; then
    printf '%-34s over %s s (stopped)\n' "$label" "$LIMIT"
  else
    printf '%-34s %s (exit %s)\n' "$label" "$(tail -n 1 "$WORK/time")" "$status"
  fi
}

game add400k 400000
game line50mb 5000000
# Random play keeps shuffling into a deck that grows by 50,000 cards.
game random50k 50000 50000
printf 'Down Down Enter\n' >"$WORK/keys"

mkdir -p "$WORK/marks1" "$WORK/marks2" "$WORK/marksvar"
printf 'Card=A\nText=a\nOption1=Go\nAction1=[Start]%s\n' "$(repeat '[WhenBad=1' 700000)" \
  >"$WORK/marks1/cards.txt"
printf 'Card=A\nText=a\nOption1=Go\nAction1=[Start]\nOption2=Stay\nAction2=%s\n' \
  "$(repeat '[WhenBad=1' 700000)" >"$WORK/marks2/cards.txt"
printf 'var=$b\nCard=A\nText=a\nOption1=Go\nAction1=[Start]%s\n' "$(repeat '[When$q' 700000)" \
  >"$WORK/marksvar/cards.txt"

timed "play: 400,000 ADDs in one action" "$AUTHOR" play --seed 1 --read-only --keys "$WORK/keys" "$WORK/add400k"
timed "play: a 50 MB action line" "$AUTHOR" play --seed 1 --read-only --keys "$WORK/keys" "$WORK/line50mb"
timed "randomtest: options add 50,000" "$AUTHOR" randomtest --seed 1 --runs 10 --turns 40 \
  --keys-dir "$WORK" "$WORK/random50k"
timed "check: 700,000 [WhenBad=1 (Action1)" "$AUTHOR" check "$WORK/marks1"
timed "check: 700,000 [WhenBad=1 (Action2)" "$AUTHOR" check "$WORK/marks2"
timed "check: 700,000 [When\$q (Action1)" "$AUTHOR" check "$WORK/marksvar"
