// Drives one desktop backend at a time for the desktop tests, which then
// look at the window, listen to the captured audio or read the speech log.
//   driver sound FILE VOLUME PAN SECONDS [RELEASE]
//                                          play an effect; destroy it after RELEASE s
//   driver sound-again FILE OTHER          an effect of FILE; 0.4 s on, a second one
//                                          of FILE and the first destroyed; at 1.6 s
//                                          OTHER's bytes written over FILE and a
//                                          third effect of FILE; ends at 2.8 s
//   driver music FILE SECONDS              play a track, looped as Timer1 does
//   driver voice SECONDS TEXT [CUT]        speak; after CUT seconds purge
//   driver voice-rate RATE SECONDS TEXT    speak at a rate of -10..10
//   driver reader TEXT...                  queue texts on the speech server
//   driver reader-steps                    read lines "create", "say TEXT" or
//                                          "flush TEXT"; print each result
//                                          as "ok MS" or "fail MS WHY"
//   driver window TEXT                     echo TEXT; print the keys; B opens a box;
//                                          H holds Ctrl and Shift down as the
//                                          read-title chord does, H again lets go
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/desktop/espeak_voice.h"
#include "platform/desktop/openal_music.h"
#include "platform/desktop/openal_sound.h"
#include "platform/desktop/sdl_window.h"
#include "platform/desktop/speechd_reader.h"
#include "platform/desktop/system_clock.h"
#include "platform/desktop/xtest_keys.h"
#include "platform/keys.h"

using namespace vt::platform;
using vt::Status;
using namespace vt::platform::desktop;

namespace {

void sleepFor(double seconds) {
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

int fail(const Status& s) {
  std::fprintf(stderr, "driver: %s\n", s.error.c_str());
  return 1;
}

int sound(const std::vector<std::string>& a) {
  OpenAlOutput output;
  posix::PosixFiles files;
  OpenAlSound device(output, files);
  if (Status s = device.open(); !s) return fail(s);
  auto made = device.createBuffer(a.at(0), 226);
  if (!made) return fail(made.status());
  std::unique_ptr<SoundBuffer> buffer = std::move(*made);
  if (Status s = buffer->setVolume(std::atoi(a.at(1).c_str())); !s) return fail(s);
  if (Status s = buffer->setPan(std::atoi(a.at(2).c_str())); !s) return fail(s);
  if (Status s = buffer->play(0); !s) return fail(s);
  const double seconds = std::atof(a.at(3).c_str());
  if (a.size() > 4) {
    const double release = std::atof(a.at(4).c_str());
    sleepFor(release);
    buffer.reset();
    sleepFor(seconds - release);
  } else {
    sleepFor(seconds);
  }
  return 0;
}

int soundAgain(const std::vector<std::string>& a) {
  OpenAlOutput output;
  posix::PosixFiles files;
  OpenAlSound device(output, files);
  if (Status s = device.open(); !s) return fail(s);
  auto play = [&]() -> std::unique_ptr<SoundBuffer> {
    auto made = device.createBuffer(a.at(0), 226);
    if (!made || !(*made)->play(0)) return nullptr;
    return std::move(*made);
  };
  auto first = play();
  sleepFor(0.4);
  auto second = play();
  first.reset();
  sleepFor(1.2);
  // In place, the same size: only the time it was written tells the change.
  std::ofstream(a.at(0), std::ios::binary | std::ios::trunc) << std::ifstream(a.at(1), std::ios::binary).rdbuf();
  auto third = play();
  if (!second || !third) return fail(Status::failure("an effect did not play"));
  sleepFor(1.2);
  return 0;
}

int music(const std::vector<std::string>& a) {
  OpenAlOutput output;
  posix::PosixFiles files;
  if (Status s = output.open(); !s) return fail(s);
  OpenAlMusic player(output, files);
  auto graph = player.createGraph();
  if (Status s = graph->renderFile(a.at(0)); !s) return fail(s);
  if (Status s = graph->run(); !s) return fail(s);
  SystemClock clock;
  const double end = clock.now() + std::atof(a.at(1).c_str());
  while (clock.now() < end) {
    sleepFor(0.1);
    const auto at = graph->position();
    if (!at) return fail(at.status());
    const auto stop = graph->stopTime();
    if (!stop) return fail(stop.status());
    if (*at >= *stop) {
      std::printf("looped %.3f\n", *stop);
      std::fflush(stdout);
      if (Status s = graph->setPosition(0); !s) return fail(s);
    }
  }
  return 0;
}

int voice(const std::vector<std::string>& a, int rate = 0) {
  OpenAlOutput output;
  EspeakVoice v(output);
  if (Status s = v.create(); !s) return fail(s);
  if (Status s = v.setRate(rate); !s) return fail(s);
  // The capture starts with the device: time counts from there.
  if (Status s = output.open(); !s) return fail(s);
  SystemClock clock;
  const double start = clock.now();
  if (Status s = v.speak(a.at(1), true); !s) return fail(s);
  if (a.size() > 2) {
    sleepFor(std::atof(a.at(2).c_str()));
    if (Status s = v.speak("", true); !s) return fail(s);
    std::printf("purged %.3f\n", clock.now() - start);
    std::fflush(stdout);
  }
  sleepFor(std::atof(a.at(0).c_str()) - (clock.now() - start));
  return 0;
}

int reader(const std::vector<std::string>& a) {
  SpeechdReader r;
  if (Status s = r.create(); !s) return fail(s);
  for (const std::string& text : a)
    if (Status s = r.say(text, false); !s) return fail(s);
  // The server drops what a client that hung up had queued.
  sleepFor(3);
  return 0;
}

int readerSteps() {
  SpeechdReader r;
  SystemClock clock;
  for (std::string line; std::getline(std::cin, line);) {
    const double start = clock.now();
    Status s;
    if (line == "create") {
      s = r.create();
    } else if (line.starts_with("say ")) {
      s = r.say(line.substr(4), false);
    } else if (line.starts_with("flush ")) {
      s = r.say(line.substr(6), true);
    } else {
      std::fprintf(stderr, "driver: unknown step %s\n", line.c_str());
      return 2;
    }
    const int ms = static_cast<int>((clock.now() - start) * 1000);
    if (s)
      std::printf("ok %d\n", ms);
    else
      std::printf("fail %d %s\n", ms, s.error.c_str());
    std::fflush(stdout);
  }
  return 0;
}

int window(const std::vector<std::string>& a) {
  SystemClock clock;
  InjectedKeys injected;
  SdlWindow w(clock, injected);
  if (Status s = w.open(); !s) return fail(s);
  XTestKeys chord(injected, clock);
  chord.connectOnFirstPress();
  bool holding = false;
  if (Status s = w.drawText(5, 15, "Arial", 28, a.at(0)); !s) return fail(s);
  w.setCaption(a.at(0));
  w.createTimer(100, true);
  for (;;) {
    Event e = w.waitEvent(WaitMode::Idle);
    if (e.kind == Event::Kind::Quit) return 0;
    if (e.kind == Event::Kind::Key) {
      std::printf("key %d %d\n", e.keyCode, e.shift);
      if (e.keyCode == vt::keys::letter('B'))
        w.openBox("Exit", "Exit the game?  All progress will be lost.", ButtonSet::YesNo);
      if (e.keyCode == vt::keys::letter('H')) {
        holding = !holding;
        for (const int key : {vt::keys::kCtrl, vt::keys::kShift})
          holding ? chord.press(key) : chord.release(key);
        std::printf(holding ? "held\n" : "let go\n");
      }
    }
    if (e.kind == Event::Kind::BoxSpeech) std::printf("speak %s\n", e.text.c_str());
    if (e.kind == Event::Kind::BoxClosed)
      std::printf("box %s\n", e.answer == BoxAnswer::Yes ? "yes" : e.answer == BoxAnswer::No ? "no" : "ok");
    std::fflush(stdout);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: driver sound|music|voice|voice-rate|reader|reader-steps|window ...\n");
    return 2;
  }
  const std::string what = argv[1];
  const std::vector<std::string> args(argv + 2, argv + argc);
  try {
    if (what == "sound") return sound(args);
    if (what == "sound-again") return soundAgain(args);
    if (what == "music") return music(args);
    if (what == "voice") return voice(args);
    if (what == "voice-rate")
      return voice({args.at(1), args.at(2)}, std::atoi(args.at(0).c_str()));
    if (what == "reader") return reader(args);
    if (what == "reader-steps") return readerSteps();
    if (what == "window") return window(args);
  } catch (const std::out_of_range&) {
  }
  std::fprintf(stderr, "driver: bad arguments for %s\n", what.c_str());
  return 2;
}
