// Drives the Windows effects and music backends on their own, for the tests
// under wine that measure what they play:
//   media_driver sound FILE VOLUME PAN FLAGS SECONDS [RELEASE]
//                                    play FILE's buffer for SECONDS; with
//                                    RELEASE, destroy it after so many
//   media_driver music FILE SECONDS [VOLUME]
//                                    play and loop FILE as the program's
//                                    100 ms check does; print "looped STOP"
//                                    at each end
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/com.h"
#include "platform/win32/dshow_music.h"
#include "platform/win32/dsound_sound.h"
#include "platform/win32/win32_files.h"

using namespace vt::platform;
using namespace vt::platform::win32;
using vt::Status;

namespace {

// Lets the thread's messages run meanwhile, as the program's waits do.
void pumpFor(double seconds) {
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(seconds * 1000);
  for (ULONGLONG now; (now = GetTickCount64()) < end;) {
    MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(end - now), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
}

int fail(const Status& s) {
  std::fprintf(stderr, "media_driver: %s\n", s.error.c_str());
  return 1;
}

int sound(const std::vector<std::string>& a) {
  Win32Files files;
  DirectSoundDevice device(files, [] { return GetDesktopWindow(); });
  if (Status s = device.open(); !s) return fail(s);
  if (Status s = device.setCooperativeLevel(DSSCL_PRIORITY); !s) return fail(s);
  auto made = device.createBuffer(a.at(0), 226);
  if (!made) return fail(made.status());
  std::unique_ptr<SoundBuffer> buffer = std::move(*made);
  if (Status s = buffer->setVolume(std::atoi(a.at(1).c_str())); !s) return fail(s);
  if (Status s = buffer->setPan(std::atoi(a.at(2).c_str())); !s) return fail(s);
  if (Status s = buffer->play(std::atoi(a.at(3).c_str())); !s) return fail(s);
  const double seconds = std::atof(a.at(4).c_str());
  if (a.size() > 5) {
    const double release = std::atof(a.at(5).c_str());
    pumpFor(release);
    buffer.reset();
    pumpFor(seconds - release);
  } else {
    pumpFor(seconds);
  }
  return 0;
}

int music(const std::vector<std::string>& a) {
  DirectShowMusic player;
  auto graph = player.createGraph();
  if (Status s = graph->renderFile(a.at(0)); !s) return fail(s);
  if (Status s = graph->setVolume(a.size() > 2 ? std::atoi(a.at(2).c_str()) : 0); !s) return fail(s);
  if (Status s = graph->setPosition(0); !s) return fail(s);
  if (Status s = graph->run(); !s) return fail(s);
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(std::atof(a.at(1).c_str()) * 1000);
  while (GetTickCount64() < end) {
    pumpFor(0.1);
    const auto stop = graph->stopTime();
    if (!stop) continue;  // not known before the graph runs
    const auto at = graph->position();
    if (!at) return fail(at.status());
    if (*at >= *stop) {
      std::printf("looped %.1f\n", *stop);
      std::fflush(stdout);
      if (Status s = graph->setPosition(0); !s) return fail(s);
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  ComApartment com;
  const std::vector<std::string> a(argv + std::min(argc, 2), argv + argc);
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "sound" && a.size() >= 5) return sound(a);
  if (command == "music" && a.size() >= 2) return music(a);
  std::fprintf(stderr, "usage: media_driver sound FILE VOLUME PAN FLAGS SECONDS [RELEASE] | music FILE SECONDS [VOLUME]\n");
  return 2;
}
