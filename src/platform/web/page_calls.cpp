// Each call hands over to the page's own script (page.js), which keeps the
// browser code in one readable file.
#include "platform/web/page_calls.h"

#include <emscripten.h>

EM_JS(void, vt_page_echo, (const char* text), { vtPage.echo(UTF8ToString(text)); });
EM_JS(void, vt_page_title, (const char* text), { vtPage.title(UTF8ToString(text)); });
// Flags cross as ints, and `!== 0` turns them into real booleans for the page.
EM_JS(void, vt_page_announce, (const char* text, int assertive),
      { vtPage.announce(UTF8ToString(text), assertive !== 0); });
// Copies the page's key into the caller's two ints, so `fields` must point at room for both. It is
// a byte address while HEAP32 counts 4-byte ints, hence the shift by 2: address 4096 gives
// elements 1024 and 1025. With no key waiting, the array is left as it was.
EM_JS(int, vt_page_next_key, (int* fields), {
  const key = vtPage.nextKey();
  if (!key) return 0;
  HEAP32[fields >> 2] = key.code;
  HEAP32[(fields >> 2) + 1] = key.shift;
  return 1;
});
// Unlike the plain EM_JS calls, this one awaits a promise: the C++ stack stays suspended until it
// settles, and the browser's event loop runs meanwhile.
EM_ASYNC_JS(void, vt_page_wait, (int ms), { await vtPage.wait(ms); });
EM_JS(void, vt_page_open_box, (const char* title, const char* text, int yesNo),
      { vtPage.openBox(UTF8ToString(title), UTF8ToString(text), yesNo !== 0); });
EM_JS(void, vt_page_focus_button, (int index), { vtPage.focusButton(index); });
EM_JS(void, vt_page_close_box, (), { vtPage.closeBox(); });
EM_JS(double, vt_page_time_of_day, (), { return vtPage.timeOfDay(); });
// A double holds whole numbers exactly up to 2^53, so a seed beyond the range of an int still
// crosses unchanged.
EM_JS(double, vt_page_fixed_seed, (), { return vtPage.fixedSeed(); });
EM_JS(void, vt_page_log, (const char* kind, const char* text),
      { vtPage.log(UTF8ToString(kind), UTF8ToString(text)); });
EM_JS(void, vt_page_ended, (), { vtPage.ended(); });

EM_JS(int, vt_page_voice_available, (), { return vtPage.voiceAvailable() ? 1 : 0; });
EM_JS(void, vt_page_voice_speak, (const char* text, int purge, double rate),
      { vtPage.speak(UTF8ToString(text), purge !== 0, rate); });
EM_JS(int, vt_page_voice_speaking, (), { return vtPage.speaking() ? 1 : 0; });

EM_JS(int, vt_page_audio_open, (), { return vtPage.audio.open() ? 1 : 0; });
// The number returned is the handle that the player calls below take, until vt_page_player_free
// gives it back.
EM_JS(int, vt_page_player_make, (const char* path), { return vtPage.audio.make(UTF8ToString(path)); });
EM_JS(void, vt_page_player_run, (int player, int loop), { vtPage.audio.run(player, loop !== 0); });
EM_JS(void, vt_page_player_halt, (int player), { vtPage.audio.halt(player); });
EM_JS(void, vt_page_player_seek, (int player, double seconds), { vtPage.audio.seek(player, seconds); });
EM_JS(double, vt_page_player_position, (int player), { return vtPage.audio.position(player); });
EM_JS(double, vt_page_player_length, (int player), { return vtPage.audio.length(player); });
EM_JS(void, vt_page_player_gains, (int player, double volume, double left, double right),
      { vtPage.audio.gains(player, volume, left, right); });
EM_JS(void, vt_page_player_rate, (int player, double rate), { vtPage.audio.rate(player, rate); });
EM_JS(void, vt_page_player_free, (int player), { vtPage.audio.free(player); });

EM_JS(void, vt_page_file_written, (const char* path), { vtPage.fileWritten(UTF8ToString(path)); });
