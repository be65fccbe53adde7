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
export SPEECHD_ADDRESS=unix_socket:$WORK/none.sock
start=$(date +%s%N)
if "$DRIVER" reader "x" 2>/dev/null; then fail "connected to no server"; fi
elapsed=$(( ($(date +%s%N) - start) / 1000000 ))
[ "$elapsed" -lt 2500 ] || fail "giving up took $elapsed ms"
echo "backends_speechd: ok"
