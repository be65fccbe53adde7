#include <optional>

#include "app/form1.h"
#include "audio/media_path.h"
#include "base/limits.h"
#include "base/text.h"

namespace vt {

namespace {

constexpr int kBufferFlags = 226;  // static, frequency, pan and volume control
constexpr int kPriorityLevel = 2;

// A volume or pan as the buffer takes it: to the nearest hundredth, nothing
// outside [lo, hi], then whole with halves to the even neighbour.
std::optional<int> buffersetting(double w, double lo, double hi) {
  w = text::roundHalfEven(w * 100) / 100;
  if (!(w >= lo && w <= hi)) return std::nullopt;  // NaN falls out here too
  return static_cast<int>(text::roundHalfEven(w));
}

}  // namespace

bool Form1::startsound() {
  maxslot = limits::kSoundSlots - 1;
  if (Status opened = port.sound.open(); !opened) {
    // The box's text names another program; this says what to check on
    // this system, and through the screen reader, as the own voice needs
    // the device too.
    std::string why =
        "No sound output could be opened (" + opened.error + "), so there are no sounds and no own voice.";
    if (const std::string advice = port.sound.openFailureAdvice(); !advice.empty())
      why += "  " + advice;
    port.trace.problem(why);
    if (speech.jawsok == 1)
      port.screenReader.say(why, false).ignore("the box and standard error still tell it");
    msgbox("Unable to start DirectSound. Check to see that your sound card is properly installed.  "
           "Try running Pelldrin.exe from your Brackmoor folder.  For some people, this can correct "
           "this issue.");
    endprogram();
  }
  // Effects still play at normal cooperation, so a refusal is only noted.
  if (Status level = port.sound.setCooperativeLevel(kPriorityLevel); !level)
    writelog("error in startsound: " + level.error);
  for (int z = 0; z <= maxslot; ++z) setsound(z, apppath + "\\sounds\\menu\\arrows.wav");
  return true;
}

void Form1::makesound(const std::string& tempm, double tempv, double tempp, int temploop,
                      int bufferindex) {
  port.trace.soundPlayed(tempm);
  int slot = bufferindex;
  if (bufferindex == -1) {
    ++rotationslot;
    if (rotationslot > maxslot) rotationslot = 1;
    if (rotationslot < 2) rotationslot = 2;
    slot = rotationslot;
  } else if (bufferindex < 0 || bufferindex > maxslot) {
    return;  // no such slot
  }
  setsound(slot, tempm);
  setvol(slot, tempv);
  setpan(slot, tempp);
  if (!soundbank[slot]) return;
  if (Status played = soundbank[slot]->play(temploop); !played)
    writelog("error in makesound: " + played.error);
}

void Form1::setsound(int z, const std::string& tempm) {
  if (z < 0 || z > maxslot) return;
  const std::string path = text::trimSpaces(tempm);
  if (path.empty()) return;
  const std::optional<std::string> file = mediaFile(apppath, path);
  if (!file || !port.files.exists(*file)) return filemissing(path);
  if (auto made = port.sound.createBuffer(*file, kBufferFlags); made && *made) {
    soundbank[z] = std::move(*made);  // the old buffer falls silent with it
  } else {
    writelog("error in setsound: " + made.error());
    writelog(path + "   ");
  }
  if (!soundbank[z]) return;
  if (Status stopped = soundbank[z]->stop(); !stopped)
    writelog("error in setsound: " + stopped.error);
}

// Once per run: a game played without its sounds would otherwise log a line
// at every play.
void Form1::filemissing(const std::string& path) {
  if (missingsounds.insert(path).second) writelog("File is missing: " + path);
}

void Form1::setvol(int z, double w) {
  const std::optional<int> volume = buffersetting(w, -5000, 0);
  if (!volume || z < 0 || z > maxslot || !soundbank[z]) return;
  if (Status set = soundbank[z]->setVolume(*volume); !set)
    writelog("error in setvol: " + set.error);
}

void Form1::setpan(int z, double w) {
  const std::optional<int> pan = buffersetting(w, -10000, 10000);
  if (!pan || z < 0 || z > maxslot || !soundbank[z]) return;
  if (Status set = soundbank[z]->setPan(*pan); !set)
    writelog("error in setpan: " + set.error);
}

}  // namespace vt
