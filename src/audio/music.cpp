/*
 * Form1's link to the music module: loads and plays are passed on, and timer ticks keep channel 0
 * looping.
 */
#include "app/form1.h"
#include "audio/mp3DX8directshow.h"

namespace vt {

void Form1::MP3load(int z, const std::string& tempm, double tempvol) {
  if (tempvol == -1) tempvol = mp3->musicvolume;
  mp3->mp3open(z, tempm, tempvol);
}

bool Form1::mp3play(int z) { return mp3->mp3run(z); }

void Form1::Timer1_Timer() {
  if (!game.musicfile.empty()) mp3->mp3loop(0);
}

}  // namespace vt
