# While the read-title chord holds Ctrl and Shift down, a key the player
# presses reaches the program as the player pressed it, not as Ctrl+Shift+key.
source "$(dirname "$0")/common.sh"
start_xvfb
KEYS=$WORK/keys.txt
"${VT_DRIVER:?}" window "Chord" >"$KEYS" 2>&1 &
wait_for 10 xdotool search --classname '^vantorel_desktop_driver$' || fail "no window"
WIN=$(xdotool search --classname '^vantorel_desktop_driver$' | head -1)
xdotool windowfocus --sync "$WIN"
press h
wait_for 5 grep -qx held "$KEYS" || fail "the driver did not hold the modifiers: $(cat "$KEYS")"
press Down
wait_for 5 grep -q '^key 40 ' "$KEYS" || fail "no Down: $(cat "$KEYS")"
press h
wait_for 5 grep -qx "let go" "$KEYS" || fail "the driver did not let go: $(cat "$KEYS")"
press shift+Down
wait_for 5 eval '[ "$(grep -c "^key 40 " "$KEYS")" = 2 ]' || fail "no Shift+Down: $(cat "$KEYS")"
expected=$(printf 'key 72 0\nheld\nkey 40 0\nkey 72 0\nlet go\nkey 40 1')
[ "$(cat "$KEYS")" = "$expected" ] || fail "keys as the program read them: $(cat "$KEYS")"
echo "window_chord: ok"
