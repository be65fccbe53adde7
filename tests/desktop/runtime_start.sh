# Without a display the runtime says so in one line and stops; with a video
# driver chosen on purpose it runs without one.
source "$(dirname "$0")/common.sh"
make_game
write_cards "Title=Start test" "Card=One" "Text=Hello." "Option1=Go" "Action1=[Start]"
cd "$GAME"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ./vantorel >out.txt 2>err.txt || status=$?
[ "$status" -ne 0 ] || fail "started without a display"
[ "$(wc -l <err.txt)" -eq 1 ] || fail "expected one line on standard error: $(cat err.txt)"
grep -q 'no display' err.txt || fail "unclear message: $(cat err.txt)"
[ ! -s out.txt ] || fail "printed on standard output: $(cat out.txt)"

# A display that does not answer: said and stopped, not an invisible game
# that talks on with no keyboard.
no_speechd
status=0
env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:4097 ALSOFT_DRIVERS=null timeout 10 ./vantorel \
  >out.txt 2>err.txt || status=$?
[ "$status" -eq 1 ] || fail "status $status with a display that does not answer: $(cat err.txt)"
grep -q 'cannot open the game window on DISPLAY=:4097' err.txt || fail "unclear message: $(cat err.txt)"

env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null ./vantorel >out.txt 2>&1 &
pid=$!
sleep 1.5
running "$pid" || fail "the dummy video driver did not run: $(cat out.txt)"
echo "runtime_start: ok"
