# The author tool on Linux compiles a game folder made there against the
# Windows runtime, and packages it for Windows players; each result is a
# Windows game that starts under wine straight into play.
source "$(dirname "$0")/common.sh"
author=${VT_HOST_AUTHOR:-}
if [ ! -x "$author" ]; then
  echo "author_compile: skipped, no Linux author tool (configure with -DVT_HOST_AUTHOR=...)"
  exit 0
fi
folder=$WORK/linux-game
mkdir -p "$folder/sounds"
cp -r "$VT_DIST/sounds/menu" "$folder/sounds/"
# Line ends as a Linux editor writes them.
printf '%s\n' "Title=Made on Linux" "Card=Well" "Text=A deep well." "Option1=Look down" \
  "Action1=[Start]" >"$folder/cards.txt"
"$author" compile --runtime "$VT_DIST/dd.dat" --output "$folder/Well.exe" "$folder" >"$WORK/author.out" 2>&1 ||
  fail "compile: $(cat "$WORK/author.out")"
[ "$(head -c 2 "$folder/Well.exe")" = MZ ] || fail "Well.exe is no Windows program"
rm "$folder/cards.txt"
start_game "$folder/Well.exe"
wait_window '^Made on Linux\.  Using'
press Down
wait_for 10 caption_is "A deep well." || fail "the game did not play: $(caption)"
press Escape
wait_window '^Exit$'
press y
wait_for 10 game_ended || fail "the game did not end"

"$author" package --target windows --runtime "$VT_DIST/dd.dat" --output "$WORK/players" "$folder/Well.exe" \
  >"$WORK/author.out" 2>&1 || fail "package: $(cat "$WORK/author.out")"
start_game "$WORK/players/Made on Linux.exe"
wait_window '^Made on Linux\.  Using'
press Down
wait_for 10 caption_is "A deep well." || fail "the packaged game did not play: $(caption)"
press alt+F4
wait_for 10 game_ended || fail "the packaged game did not end"
echo "author_compile: ok"
