# In the mode that sends the read-title chord after each text, the chord's
# own keys never reach the game as the player's, however fast the player's
# keys follow: its T would speak the game's T binding. A box leaves the
# title to the text before it.
source "$(dirname "$0")/common.sh"
make_game
write_cards "Title=Chord test" "Key S=key S" "Key T=key T" "Card=Hall" "Text=A long hall." \
  "Option1=Walk on" "Action1=[Start]"
printf ' 2 \r\n 2 \r\n\r\n' >"$GAME/progress.ini"
start_game
# Mode 2 keeps the program's title on the window while the boxes are up.
answer_titled_startup_boxes
wait_window "^Chord test\.  Using Orvath's Vantorel engine, version 0\.3b\.\$"
MAIN=$WIN
press Down
wait_for 5 caption_is "A long hall." || fail "card text: $(caption)"
sleep 1
caption_is "A long hall." || fail "the chord fed back: $(caption)"
press s t
wait_for 5 caption_is "key T" || fail "the player's T right after a text: $(caption)"
press Down
wait_for 5 caption_is "Walk on" || fail "option: $(caption)"
sleep 1
caption_is "Walk on" || fail "the chord fed back: $(caption)"
# A box is the system's, which the screen reader reads itself: the title
# stays, and no chord asks for it.
press Escape
wait_window '^Exit$'
WIN=$MAIN
sleep 1
caption_is "Walk on" || fail "the title changed with the box: $(caption)"
answer_box y Exit
wait_for 10 game_ended || fail "the program did not end"
echo "runtime_chord: ok"
