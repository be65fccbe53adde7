# Speech under wine: wine's own voice, which is made but cannot speak, and
# then logging stand-ins registered in the prefix for the SAPI voice and the
# JAWS object (and, where JAWS is missing, for UI Automation notifications),
# which show every rate, flag and text the program hands over.
# At the end the prefix is as the session made it: no voice, no JAWS.
source "$(dirname "$0")/common.sh"
DOUBLES=${VT_SPEECH_DOUBLES:?}
winpath() {
  printf 'Z:%s' "${1//\//\\}"
}
# A .reg file of LINES, imported in one call.
registry() {
  printf 'Windows Registry Editor Version 5.00\r\n\r\n' >"$WORK/speech.reg"
  printf '%s\r\n' "$@" >>"$WORK/speech.reg"
  wine reg import "$WORK/speech.reg" >"$WORK/reg.out" 2>&1 || fail "reg import: $(cat "$WORK/reg.out")"
}
VOICE='HKEY_LOCAL_MACHINE\Software\Classes\SAPI.SpVoice'
JAWS='HKEY_LOCAL_MACHINE\Software\Classes\FreedomSci.JawsApi'
CLSIDS='HKEY_LOCAL_MACHINE\Software\Classes\CLSID'
VOICE_DOUBLE='{6C1B4A52-8E0B-4C8D-9A57-3F2E41D0B101}'
JAWS_DOUBLE='{6C1B4A52-8E0B-4C8D-9A57-3F2E41D0B102}'
UIA=$WINEPREFIX/drive_c/windows/system32/uiautomationcore.dll
cp "$UIA" "$WORK/uiautomationcore.dll"
restore() {
  registry "[-$VOICE]" "[-$JAWS]" "[-$CLSIDS\\$VOICE_DOUBLE]" "[-$CLSIDS\\$JAWS_DOUBLE]" || true
  cp "$WORK/uiautomationcore.dll" "$UIA" || true
  cleanup
}
trap restore EXIT

make_game
write_cards "Title=Speech test" "Key T=the T binding" "Card=Hall" "Text=A long hall." \
  "Option1=Walk on" "Action1=[Start][Add=Hall]"
boxes=("Vantorel.  Testing phase.  Loading in data from the file cards.txt.  OK."
  "Vantorel.  1 total cards loaded from cards.txt.  OK."
  "Vantorel.  Testing phase allows you to test your design before compiling your game.  When you are ready to compile, hold Shift and press Spacebar.  OK."
  "Vantorel.  1 cards in the starting deck.  OK.")
TITLE="Speech test.  Using Orvath's Vantorel engine, version 0.3b."
# A box reaches the player through the voice, or the title where the voice fails.
box_told() {
  caption_is "$1" || grep -qxF "Speak 3 $1" "$LOG"
}
answer_boxes() {
  for box in "${boxes[@]}"; do
    wait_for 10 box_told "$box" || fail "box not told: $box; caption $(caption)"
    answer_box Return
  done
}
quit() {
  press Escape
  wait_window '^Exit$'
  press y
  wait_for 10 game_ended || fail "the program did not end"
}

# Wine's voice: every text fails into the log, while the history and the
# echo go on. The caption mode then reads back from the history.
registry "[$VOICE\\CLSID]" '@="{96749377-3391-11D2-9EE3-00C04F797396}"'
LOG=$WORK/none.log
start_game
wait_window '^Vantorel\.  Testing phase\.'
answer_boxes
wait_for 10 caption_is "Vantorel" || fail "the caption after the boxes: $(caption)"
press Down
wait_for 5 grep -q . "$GAME/debuglog.txt" || fail "no log line for the failing voice"
grep -v '^error in sayit: the voice did not speak: .*(0x80004001)'$'\r''$' "$GAME/debuglog.txt" &&
  fail "other log lines: $(cat "$GAME/debuglog.txt")"
lit 5 15 200 40 || fail "no echo on the window"
press Tab
press bracketright
wait_for 5 eval '[[ "$(caption)" == "Rev "*", A long hall." ]]' ||
  press bracketright && wait_for 5 eval '[[ "$(caption)" == "Rev "*", A long hall." ]]' ||
  fail "the text the voice failed on is not in the history: $(caption)"
quit

# The stand-ins, for the voice and for JAWS.
LOG=$WORK/speech.log
export VT_SPEECH_LOG=$(winpath "$LOG")
dll=$(printf '%s' "$(winpath "$DOUBLES")" | sed 's/\\/\\\\/g')
registry "[$CLSIDS\\$VOICE_DOUBLE\\InprocServer32]" "@=\"$dll\"" '"ThreadingModel"="Both"' "" \
  "[$CLSIDS\\$JAWS_DOUBLE\\InprocServer32]" "@=\"$dll\"" '"ThreadingModel"="Both"' "" \
  "[$VOICE\\CLSID]" "@=\"$VOICE_DOUBLE\"" "" "[$JAWS\\CLSID]" "@=\"$JAWS_DOUBLE\""
rm -f "$GAME/debuglog.txt"
printf ' 0 \r\n 5 \r\n\r\n' >"$GAME/progress.ini"
start_game
wait_for 20 main_window_named '^Vantorel$' || fail "no window: $(windows)"
answer_boxes
press Down Prior
wait_for 5 grep -q "Sapi rate changed" "$LOG" || fail "no rate change: $(cat "$LOG")"
# Mode 2 sends the read-title chord; its T must not reach the binding.
press Tab Tab Down
wait_for 5 caption_is "Walk on" || fail "mode 2: caption $(caption)"
sleep 1
caption_is "Walk on" || fail "the chord's echo reached the game: $(caption)"
press Tab Down
wait_for 5 grep -q "SayString 0 A long hall." "$LOG" || fail "nothing said in mode 3: $(cat "$LOG")"
# JAWS reads the system's box itself: nothing more is sent for it.
press Escape
answer_box n Exit
sleep 0.5
expected=("Rate 2" "Rate 5")
for box in "${boxes[@]}"; do expected+=("Speak 3 $box" "Speak 3 "); done
expected+=("Speak 3 $TITLE" "Speak 3 A long hall." "Rate 6" "Speak 3 Sapi rate changed to 6."
  "SayString 0 A long hall.")
[ "$(cat "$LOG")" = "$(printf '%s\n' "${expected[@]}")" ] ||
  fail "the speech objects received:"$'\n'"$(cat "$LOG")"
[ ! -s "$GAME/debuglog.txt" ] || fail "log lines: $(cat "$GAME/debuglog.txt")"
quit

# No audio server: no sound device. The box says so and ends the program;
# the screen reader hears why first, with what to check on Windows.
: >"$LOG"
rm -f "$GAME/progress.ini"
PULSE_SERVER=unix:$WORK/no-pulse.sock start_game
NOSOUND="Unable to start DirectSound. Check to see that your sound card is properly installed.  Try running Pelldrin.exe from your Brackmoor folder.  For some people, this can correct this issue."
wait_for 20 grep -qxF "Speak 3 Vantorel.  $NOSOUND  OK." "$LOG" || fail "no sound box: $(cat "$LOG")"
WHY="No sound output could be opened (no sound device), so there are no sounds and no own voice.  Check in the Sound settings of Windows that an output device is chosen and not disabled, and that your headphones or speakers are plugged in and switched on."
grep -qxF "SayString 0 $WHY" "$LOG" || fail "the reader did not hear why: $(cat "$LOG")"
grep -qF "$WHY" "$WORK/game.out" || fail "not on standard error: $(cat "$WORK/game.out")"
! grep -q "PulseAudio\|ALSOFT" "$WORK/game.out" || fail "Linux advice on Windows"
wait_window '^Vantorel$'
press Return
wait_for 10 game_ended || fail "the program did not end after the box"

# No JAWS, but UI Automation notifications (the stand-in in the system's
# folder): mode 3, saved, speaks through them, the window as their source
# and its provider the window's own element when the stand-in asks for it.
registry "[-$JAWS]"
cp "$DOUBLES" "$UIA"
: >"$LOG"
printf ' 3 \r\n 2 \r\n\r\n' >"$GAME/progress.ini"
WINEDLLOVERRIDES="$WINEDLLOVERRIDES;uiautomationcore=n" start_game
# The boxes are the system's, read by the screen reader itself.
answer_titled_startup_boxes
wait_for 10 grep -qF "$TITLE" "$LOG" || fail "the title was not notified: $(cat "$LOG")"
press Down
wait_for 5 grep -q "A long hall" "$LOG" || fail "the card was not notified: $(cat "$LOG")"
expected=("Rate 2" "Rate 2")
for text in "$TITLE" "A long hall."; do
  expected+=("host provider of a window" "element the notifying provider for the root"
    "Notify 4 0 Vantorel $text")
done
[ "$(cat "$LOG")" = "$(printf '%s\n' "${expected[@]}")" ] ||
  fail "the notifications were:"$'\n'"$(cat "$LOG")"
quit
[ "$(tail -1 "$LOG")" = "elements released for the window" ] ||
  fail "the window's element was not let go at the end: $(tail -3 "$LOG")"
echo "speech: ok"
