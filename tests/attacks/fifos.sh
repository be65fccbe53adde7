# A FIFO where the game expects a file (the settings, the game file, a
# sound, the music) is refused at once: nothing ever waits for a writer.
source "$(dirname "$0")/common.sh"

game_with_sounds() {
  rm -rf "$WORK/game"
  make_game
  cp "$VT_DIST/sounds/menu/enter.wav" "$GAME/bell.wav"
  cp "$VT_DIST/theme.mp3" "$GAME/theme.mp3"
  printf ' 0 \r\n 2 \r\n\r\n' >"$GAME/progress.ini"
  write_cards "Title=Fifo" "MP3=theme.mp3" "Card=Hall" "Text=A hall." \
    "Option1=Ring" "Action1=[Start][WAV=bell.wav]"
  printf 'Down Down Enter wait 1 PgUp\n' >"$WORK/keys"
}

for fifo in progress.ini bell.wav theme.mp3 cards.txt; do
  game_with_sounds
  rm -f "$GAME/$fifo"
  mkfifo "$GAME/$fifo"
  bounded 20 play --seed 1 --keys "$WORK/keys" "$GAME"
  [ -p "$GAME/$fifo" ] || fail "$fifo: the FIFO was replaced"
  case $fifo in
    cards.txt)
      [ "$STATUS" -eq 1 ] || fail "$fifo: status $STATUS, not 1 (no game)"
      ;;
    progress.ini)
      [ "$STATUS" -eq 0 ] || fail "$fifo: status $STATUS: $(cat "$WORK/err")"
      grep -q "A hall." "$WORK/out" || fail "$fifo: the game did not play: $(cat "$WORK/out")"
      # The rate key's save is refused, so the log tells it.
      grep -q "error in saveprogress: .*not a regular file" "$GAME/debuglog.txt" ||
        fail "$fifo: the refused save is not logged: $(cat "$GAME/debuglog.txt" 2>&1)"
      ;;
    *)
      [ "$STATUS" -eq 0 ] || fail "$fifo: status $STATUS: $(cat "$WORK/err")"
      grep -q "A hall." "$WORK/out" || fail "$fifo: the game did not play: $(cat "$WORK/out")"
      ;;
  esac
done
echo "fifos: ok"
