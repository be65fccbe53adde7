#pragma once
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/sound.h"
#include "platform/speech.h"
#include "platform/trace.h"
#include "platform/window.h"

namespace vt::platform {

// Everything the core reaches outside itself, handed to Form1 in one bundle.
// The program that starts Form1 picks the backends.
struct Platform {
  Window& window;
  Files& files;
  Clock& clock;
  Random& random;
  Voice& voice;
  ScreenReader& screenReader;
  KeyInjector& keys;
  SoundDevice& sound;
  Music& music;
  Trace& trace;
};

}  // namespace vt::platform
