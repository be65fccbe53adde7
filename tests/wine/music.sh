# Music on DirectShow, heard through the session's PulseAudio capture: the
# track's level and volume, and its loop, by the backend alone and in the
# program, whose 100 ms timer restarts the track at its end.
source "$(dirname "$0")/common.sh"
DRIVER=${VT_MEDIA_DRIVER:?}
cd "$WORK"
sox -n -r 44100 -c 2 -C 128 loop.mp3 synth 1 sine 220 gain -6 2>/dev/null
start_capture

# A one-second track looped for 3.4 s: each end starts it again, and it is
# heard all along. Volume -2000 is 20 dB down.
music() {
  FROM=$(captured_seconds)
  wine "$DRIVER" music "$@" >"$WORK/music.out" 2>"$WORK/driver.err" || fail "driver music $*: $(cat "$WORK/driver.err")"
}
music loop.mp3 3.4
[ "$(grep -c '^looped 1.0' music.out)" -ge 2 ] || fail "the track did not loop at its end: $(cat music.out)"
# Wine leaves about a fifth of a second between the end and the restart:
# the level is taken over whole loops, past the first end.
check "$(heard "$FROM" 1.2 2 1)" '>' 0.2 || fail "no music after the first end: $(heard "$FROM" 1.2 2 1)"
full=$(heard "$FROM" 0.3 0.2 1)
music loop.mp3 1.2 -2000
down=$(db "$(heard "$FROM" 0.3 0.2 1)" "$full")
check "$down" '>' -21 && check "$down" '<' -19 || fail "volume -2000 gave $down dB"

# The program: the game's track plays from the start and loops, and an
# option's effect plays over it.
make_game
cp loop.mp3 "$GAME/"
sox -n -r 22050 -c 1 -b 16 "$GAME/bell.wav" synth 0.5 sine 880 gain -6
write_cards "Title=Music test" "MP3=loop.mp3" "Card=Hall" "Text=A hall." \
  "Option1=Ring" "Action1=[Start][Add=Hall][WAV=bell.wav]"
FROM=$(captured_seconds)
start_game
wait_window '^Vantorel\.  Testing phase\.'
answer_startup_boxes
# The track starts once the boxes are answered, which takes as long as wine
# takes: it must be heard past its third end.
wait_for 20 sound_starts "$FROM" || fail "the program's music never started"
START=$(sound_starts "$FROM")
wait_for 20 captured_past "$(awk -v t="$START" 'BEGIN { print t + 4.6 }')"
check "$(heard "$FROM" 1.2 3 1)" '>' 0.2 || fail "the program's music did not loop: $(heard "$FROM" 1.2 3 1)"
check "$(heard "$FROM" 3.4 1 1)" '>' 0.1 || fail "the program's music stopped after two ends"
echo "music: ok (volume -2000 at $down dB)"
press Escape
wait_window '^Exit$'
press y
wait_for 10 game_ended || fail "the program did not end"
