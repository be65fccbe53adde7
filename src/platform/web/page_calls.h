#pragma once
#include <emscripten/em_macros.h>

// The page's side of the web backend (page.js), one call each. Texts cross
// as UTF-8; sounds are named by their path in the in-memory file system.
extern "C" {
// Window
void vt_page_echo(const char* text);
void vt_page_title(const char* text);
void vt_page_announce(const char* text, int assertive);
// The next key (fields: code, modifier bits) or button press (code of the
// key it stands for); 0 when none waits.
int vt_page_next_key(int* fields);
// Suspends the program until a key arrives or `ms` pass (-1: no deadline).
// (The import name is the one EM_ASYNC_JS gives it.)
void vt_page_wait(int ms) EM_IMPORT(__asyncjs__vt_page_wait);
void vt_page_open_box(const char* title, const char* text, int yesNo);
void vt_page_focus_button(int index);
void vt_page_close_box();
double vt_page_time_of_day();
// The seed the page was asked to fix (?seed=N), or -1.
double vt_page_fixed_seed();
// What a run is watched by: kinds say, box, sound, music, end.
void vt_page_log(const char* kind, const char* text);
void vt_page_ended();

// Speech
int vt_page_voice_available();
void vt_page_voice_speak(const char* text, int purge, double rate);
int vt_page_voice_speaking();

// Sound: a player of one decoded file, -1 when the file was not decoded.
int vt_page_audio_open();
int vt_page_player_make(const char* path);
void vt_page_player_run(int player, int loop);
void vt_page_player_halt(int player);
void vt_page_player_seek(int player, double seconds);
double vt_page_player_position(int player);
double vt_page_player_length(int player);
void vt_page_player_gains(int player, double volume, double left, double right);
void vt_page_player_rate(int player, double rate);
void vt_page_player_free(int player);

// Files the page keeps beyond the in-memory file system.
void vt_page_file_written(const char* path);
}
