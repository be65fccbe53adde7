# Every key of the key table reaches the game under wine with the Windows
# code it has there: each key with no command of its own is bound by the
# game to a text of its own (a binding's key is the character whose code
# is the key's), the commands are heard by what they say. Without a voice
# every text is the caption.
source "$(dirname "$0")/common.sh"
make_game

# xdotool key, virtual-key code, for the keys that only a binding hears.
bound=(Insert:45 Home:36 End:35 semicolon:186 apostrophe:222 slash:191 backslash:220 grave:192)
for k in a b c d e f g h i j k l m n o p q s t u v w x y z; do
  bound+=("$k:$(printf '%d' "'${k^^}")")
done
for d in 0 1 2 3 4 5 6 7 8 9; do bound+=("$d:$((48 + d))"); done
for f in $(seq 1 12); do bound+=("F$f:$((111 + f))"); done

lines=("Title=Keys test")
for entry in "${bound[@]}"; do
  code=${entry#*:}
  # The code as one byte of the file: the binding's key character.
  lines+=("Key $(printf "\\x$(printf '%02x' "$code")")=key $code")
done
lines+=("Card=Hall" "Text=A long hall." "Option1=Walk on" "Action1=[Start][Add=Hall]")
write_cards "${lines[@]}"
printf ' 0 \r\n 2 \r\n\r\n' >"$GAME/progress.ini"

start_game
wait_window '^Vantorel\.  Testing phase\.'
answer_startup_boxes
wait_for 10 caption_is "Keys test.  Using Orvath's Vantorel engine, version 0.3b." ||
  fail "no title: $(caption)"

expect() {  # KEY CAPTION
  press "$1"
  wait_for 3 caption_is "$2" || fail "$1: caption '$(caption)', not '$2'"
}
for entry in "${bound[@]}"; do expect "${entry%%:*}" "key ${entry#*:}"; done
# Alt+key comes as a system key, with the Alt bit; F10 too.
expect alt+q "key 81"
expect F10 "key 121"
expect alt+w "key 87"

# The menu keys: the arrows move, the others say the item again.
expect Down "A long hall."
expect Down "Walk on"
expect Up "A long hall."
expect Right "Walk on"
expect Left "A long hall."
for key in minus equal KP_Subtract KP_Add r Delete BackSpace Return; do
  expect q "key 81"
  expect "$key" "A long hall."
done

# Review: ] and . step back, [ and , forward, Shift by five.
expect bracketright "Rev 1, A long hall."
expect period "Rev 2, key 81"
expect bracketleft "Rev 1, A long hall."
press shift+bracketright
wait_for 3 eval '[[ "$(caption)" == "Rev 6, "* ]]' || fail "Shift+]: $(caption)"

# The about text, with any modifiers but Shift alone in the testing phase.
expect space "No information"
expect q "key 81"
expect ctrl+shift+space "No information"

# The speech rate, saved at once.
expect Prior "Sapi rate changed to 3."
expect Next "Sapi rate changed to 2."
expect Next "Sapi rate changed to 1."

# Tab steps through the modes; without the JAWS API the last falls back.
press Tab Tab
sleep 0.3
expect Tab "Jaws does not seem to be responding, Sapi on."
grep -q '^ 0 ' "$GAME/progress.ini" || fail "mode not saved: $(cat "$GAME/progress.ini")"
grep -q '^ 1 ' <(sed -n 2p "$GAME/progress.ini") || fail "rate not saved: $(cat "$GAME/progress.ini")"

press Escape
wait_window '^Exit$'
press y
wait_for 10 game_ended || fail "the program did not end"
echo "runtime_keys: ok"
