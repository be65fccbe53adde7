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

no_speechd
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null ./vantorel >out.txt 2>&1 &
pid=$!
PIDS+=("$pid")
sleep 1.5
kill -0 "$pid" || fail "the dummy video driver did not run: $(cat out.txt)"
echo "runtime_start: ok"
