# The screen reader's speech: texts reach a private speech-dispatcher in
# the order they were said, none dropped, none cut off.
source "$(dirname "$0")/common.sh"
DRIVER=${VT_DRIVER:?}
start_speechd
"$DRIVER" reader "First text." "Second, with a comma." "Third: é and ü."
wait_for 10 grep -q Third "$SAID" || fail "the texts did not arrive: $(cat "$SAID" 2>/dev/null)"
expected=$'First text.\nSecond, with a comma.\nThird: é and ü.'
[ "$(cat "$SAID")" = "$expected" ] || fail "texts arrived as: $(cat "$SAID")"

# Without a server the connection fails at once instead of hanging.
SERVER=$SPEECHD_ADDRESS
export SPEECHD_ADDRESS=unix_socket:$WORK/none.sock
start=$(date +%s%N)
if "$DRIVER" reader "x" 2>/dev/null; then fail "connected to no server"; fi
elapsed=$(( ($(date +%s%N) - start) / 1000000 ))
[ "$elapsed" -lt 2500 ] || fail "giving up took $elapsed ms"

# A server that stops answering: the waiting text fails within the bound
# (250 ms; the slack is for a loaded machine), later ones fail at once, and
# connecting again is bounded too. Once it answers again, create() uses it.
export SPEECHD_ADDRESS=$SERVER
coproc READER { "$DRIVER" reader-steps; }
# Runs one step; REPLY is "ok MS" or "fail MS WHY".
step() {
  echo "$1" >&"${READER[1]}"
  read -r -t 10 REPLY <&"${READER[0]}" || fail "no answer to $1"
}
# expect STEP ok|fail MIN_MS MAX_MS
expect() {
  step "$1"
  local result ms
  read -r result ms _ <<<"$REPLY"
  [ "$result" = "$2" ] && ((ms >= $3 && ms <= $4)) || fail "$1: $REPLY (expected $2 in $3..$4 ms)"
}
expect create ok 0 1000
expect "say Before." ok 0 1000
kill -STOP "$SPEECHD_PID"
expect "say Unanswered." fail 200 1000
expect "say Also unanswered." fail 0 100
expect "flush Flushed." fail 0 100
expect create fail 200 1000
kill -CONT "$SPEECHD_PID"
# As the next Tab to mode 3 would: create() until the server has caught up.
for ((tries = 0; tries < 40; tries++)); do
  step create
  [[ $REPLY != ok* ]] || break
  sleep 0.1
done
[[ $REPLY == ok* ]] || fail "the server that came back was not used: $REPLY"
expect "say After." ok 0 1000
wait_for 10 grep -q After "$SAID" || fail "the server that came back got nothing: $(cat "$SAID")"
! grep -q "Also unanswered\|Flushed" "$SAID" || fail "texts said on a link that was gone: $(cat "$SAID")"

# A server that has gone: the text fails at once and the program lives on.
kill "$SPEECHD_PID"
wait "$SPEECHD_PID" || true
expect "say Nobody." fail 0 100
expect create fail 0 1000
exec {READER[1]}>&-
wait "$READER_PID" || fail "the driver did not end cleanly"
echo "backends_speechd: ok"
