# A FIFO as the settings file or as the music does not hang the runtime:
# it starts, plays and ends on Escape as usual.
source "$(dirname "$0")/common.sh"
start_xvfb
start_speechd
export ALSOFT_DRIVERS=null

quit_game() {
  press Escape
  sleep 0.3
  press y
  wait_for 5 game_ended || fail "$1: the program did not end"
}

make_game
write_cards "Title=Fifo" "Card=Hall" "Text=A hall." "Option1=Stay" "Action1=[Start]"
mkfifo "$GAME/progress.ini"
start_game
press Return Return Return Return
quit_game "a FIFO as progress.ini"
[ -p "$GAME/progress.ini" ] || fail "the FIFO was replaced"

rm -rf "$GAME"
make_game
printf ' 3 \r\n 2 \r\n\r\n' >"$GAME/progress.ini"
mkfifo "$GAME/theme.mp3"
write_cards "Title=Fifo music" "MP3=theme.mp3" "Card=Hall" "Text=A hall." "Option1=Stay" "Action1=[Start]"
start_game
press Return Return Return Return
wait_for 10 grep -q "Fifo music.  Using" "$SAID" || fail "no title: $(cat "$SAID")"
press Down
wait_for 10 grep -q "A hall." "$SAID" || fail "the game did not play: $(cat "$SAID")"
quit_game "a FIFO as the music"
echo "runtime_fifo: ok"
