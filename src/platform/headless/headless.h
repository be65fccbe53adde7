#pragma once
#include <cstdint>
#include <deque>
#include <iosfwd>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "platform/headless/host_files.h"
#include "platform/headless/keyscript.h"
#include "platform/platform.h"
#include "platform/standard_random.h"
#include "platform/timer_table.h"

// The headless backend: every port records what it is asked to do, message
// boxes are answered from a script, and time is virtual, so a pause of one
// second costs nothing. Media files are read as the desktop reads them (the
// shared WAV reader, the MP3 decoder), so a file that would fail on the
// desktop fails here too, with the same text.
namespace vt::platform::headless {

struct Options {
  std::string executable;         // the path the engine runs as
  std::optional<std::uint64_t> seed;
  int width = 875;
  bool voice = true;              // the own voice can be created
  bool screenReader = false;      // the screen-reader API is there
  bool soundDevice = true;        // the sound device starts
  bool decodeMedia = true;        // read WAV and MP3 files with the decoders
  // A box asks for its text to be spoken when it opens, as a desktop box
  // does. Off, the transcript shows boxes only as what they are (box, ask).
  bool speakBoxes = false;
  bool readOnly = false;          // write no file; log lines become "log" records
  // A key script's text, read item by item as the run goes (checkKeyScript
  // tells a bad one before the run).
  std::string script;
};

// What happened, in order. Transcript kinds (say, box, ...) are also written
// to the output stream, one tab-separated line each; the other kinds (echo,
// voice, ...) are kept for tests only.
struct Record {
  std::string kind;
  std::vector<std::string> fields;
};

class Recorder {
 public:
  void setOutput(std::ostream* out) { out_ = out; }
  // Off: records are only written to the output, not kept (long random runs).
  void setKeeping(bool keep) { keeping_ = keep; }
  // False when a record would go nowhere: busy callers skip building it.
  bool listening() const { return keeping_ || out_ != nullptr; }
  void add(std::string kind, std::vector<std::string> fields);
  const std::vector<Record>& records() const { return records_; }
  // The transcript lines written so far (without the output stream).
  std::vector<std::string> transcript() const;
  // Fields of every record of one kind.
  std::vector<std::vector<std::string>> of(const std::string& kind) const;
  void clear() { records_.clear(); }

  static bool isTranscriptKind(const std::string& kind);
  static std::string line(const Record& r);

 private:
  std::ostream* out_ = nullptr;
  bool keeping_ = true;
  std::vector<Record> records_;
};

// Shortest decimal form of a number ("1", "0.5", "0.25").
std::string shortNumber(double v);

// The program folder's real files. Read-only, a write changes nothing and
// reports success, as if it had been made; a line for the log is recorded
// as "log" instead.
class HeadlessFiles : public HostFiles {
 public:
  HeadlessFiles(Recorder& rec, std::string executable, bool readOnly)
      : HostFiles(std::move(executable)), rec_(rec), readOnly_(readOnly) {}
  Status writeLinesAtomic(const std::string& path, const std::vector<std::string>& lines) override;
  Status appendLine(const std::string& path, const std::string& line) override;
  Status writeBytesAtomic(const std::string& path, const std::string& bytes,
                          const std::string& modeFrom) override;
  Status copy(const std::string& from, const std::string& to) override;

 private:
  Recorder& rec_;
  bool readOnly_;
};

class VirtualClock : public Clock {
 public:
  double now() override { return now_; }
  double timeOfDay() override;  // the real time of day
  void advanceTo(double t) { if (t > now_) now_ = t; }

 private:
  double now_ = 0;
};

// The scripted player's random numbers: a fixed seed repeats a run.
using SeededRandom = StandardRandom;

class HeadlessWindow : public TableTimedWindow {
 public:
  HeadlessWindow(Recorder& rec, VirtualClock& clock, int width, bool speakBoxes,
                 std::string script);

  std::string caption() const override { return caption_; }
  void setCaption(const std::string& text) override;
  int clientWidth() const override { return width_; }
  void clear() override;
  Status drawText(int x, int y, const std::string& font, int points, const std::string& text) override;
  Event waitEvent(WaitMode mode) override;
  void openBox(const std::string& title, const std::string& text, ButtonSet buttons) override;
  void showInTitle(const std::string& text) override;

  // The lines of the echo now on the window.
  struct Drawn { int x, y; std::string font; int points; std::string text; };
  std::span<const Drawn> echo() const { return {echo_.data(), echoLines_}; }
  // The token of the key delivered last, for "drop".
  const std::string& lastToken() const { return lastToken_; }
  // Queues more script after what is left (tests feed keys step by step).
  void feed(const std::vector<ScriptItem>& items);

 private:
  // True when the script has an item at `at`, read from its text as needed.
  bool hasItem(std::size_t at);
  Event keyEvent(const ScriptItem& item);
  // The timer due now, if any.
  Event dueTimer();
  // Time runs on to the nearest timer, which then fires.
  Event nextTimer();

  Recorder& rec_;
  VirtualClock& clock_;
  int width_;
  bool speakBoxes_;
  KeyScriptReader reader_;
  bool scriptRead_ = false;  // the reader is at its end: it gives nothing more
  std::deque<ScriptItem> script_;  // read from the text, not yet played
  std::optional<double> waitUntil_;  // end of the wait being run
  std::string caption_ = kProgramTitle;
  std::vector<Drawn> echo_;  // the first echoLines_ are on the window; the rest keep their room
  std::size_t echoLines_ = 0;
  std::string lastToken_;
  struct Box {
    std::string title, text;
    ButtonSet buttons;
    bool spoken = false;
  };
  std::optional<Box> box_;
};

class HeadlessVoice : public Voice {
 public:
  HeadlessVoice(Recorder& rec, bool available) : rec_(rec), available_(available) {}
  Status create() override;
  Status setRate(int rate) override;
  Status speak(const std::string& text, bool purge) override;
  // Every text is spoken the moment it is given.
  bool speaking() override { return false; }

 private:
  Recorder& rec_;
  bool available_;
  bool created_ = false;
};

class HeadlessScreenReader : public ScreenReader {
 public:
  HeadlessScreenReader(Recorder& rec, bool available) : rec_(rec), available_(available) {}
  Status create() override;
  Status say(const std::string& text, bool flush) override;

 private:
  Recorder& rec_;
  bool available_;
  bool created_ = false;
};

class HeadlessKeys : public KeyInjector {
 public:
  explicit HeadlessKeys(Recorder& rec) : rec_(rec) {}
  void press(int virtualKey) override;
  void release(int virtualKey) override;

 private:
  Recorder& rec_;
};

class HeadlessSound : public SoundDevice {
 public:
  HeadlessSound(Recorder& rec, HostFiles& files, bool available, bool decode)
      : rec_(rec), files_(files), available_(available), decode_(decode) {}
  Status open() override;
  // As the desktop's: the transcripts of a run without a device keep it.
  std::string openFailureAdvice() const override;
  Status setCooperativeLevel(int level) override;
  Result<std::unique_ptr<SoundBuffer>> createBuffer(const std::string& path, int flags) override;

 private:
  Recorder& rec_;
  HostFiles& files_;
  bool available_;
  bool decode_;
  bool open_ = false;
  int nextId_ = 0;
};

class HeadlessMusic : public Music {
 public:
  HeadlessMusic(Recorder& rec, HostFiles& files, VirtualClock& clock, bool decode)
      : rec_(rec), files_(files), clock_(clock), decode_(decode) {}
  std::unique_ptr<MusicGraph> createGraph() override;

 private:
  Recorder& rec_;
  HostFiles& files_;
  VirtualClock& clock_;
  bool decode_;
  int nextId_ = 0;
};

// Turns the core's reports into transcript lines, with paths shown after the
// program folder.
class HeadlessTrace : public Trace {
 public:
  HeadlessTrace(Recorder& rec, HeadlessWindow& window, std::string folder)
      : rec_(rec), window_(window), folder_(std::move(folder)) {}
  void said(const std::string& text) override;
  void announced(const std::string& text) override;
  void held(double seconds) override;
  void problem(const std::string& text) override;
  void keyDropped(int keyCode, int shift) override;
  void soundPlayed(const std::string& path) override;
  void musicOpened(int channel, const std::string& path, double volume) override;
  void musicRun(int channel) override;
  void musicStopped(int channel) override;
  void musicVolume(int channel, int hundredthsDb) override;
  void musicLooped(int channel) override;

 private:
  std::string relative(const std::string& path) const;
  Recorder& rec_;
  HeadlessWindow& window_;
  std::string folder_;
};

// Owns one of each headless port and hands them out as a bundle.
class HeadlessPlatform {
 public:
  explicit HeadlessPlatform(Options options);
  Platform& ports() { return ports_; }
  Recorder& recorder() { return recorder_; }
  const Recorder& recorder() const { return recorder_; }
  HeadlessWindow& window() { return window_; }
  VirtualClock& clock() { return clock_; }

 private:
  Recorder recorder_;
  VirtualClock clock_;
  SeededRandom random_;
  HeadlessFiles files_;
  HeadlessWindow window_;
  HeadlessVoice voice_;
  HeadlessScreenReader reader_;
  HeadlessKeys keys_;
  HeadlessSound sound_;
  HeadlessMusic music_;
  HeadlessTrace trace_;
  Platform ports_;
};

}  // namespace vt::platform::headless
