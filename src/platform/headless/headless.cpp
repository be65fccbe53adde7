/*
 * Plays a run from a key script and a virtual clock, and notes what the program asks of its ports.
 * The ports share one Recorder, which writes transcript kinds to its stream at once and keeps the
 * records for later queries. Control passes through waitEvent(), which takes a script item or a
 * due timer, moves the shared clock on where needed and gives back one event. The trace adds the
 * core's own reports to the same record, so their order is the order of the calls. The voice and
 * the screen reader refuse texts until their create() has succeeded.
 */
#include "platform/headless/headless.h"

#include <charconv>
#include <ctime>
#include <ostream>

#include "base/utf8.h"

namespace vt::platform::headless {

namespace {

// Keeps a record on one line and its fields apart, since tab and newline are the separators. The
// backslash is doubled so that a backslash followed by t in the text stays distinct from an
// escaped tab.
std::string escape(const std::string& text) {
  std::string out;
  for (char c : toUtf8(text)) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

std::string shortNumber(double v) {
  char buf[64];
  // Without a precision, to_chars gives the fewest digits that read back as the same double, which
  // fit well within the buffer; hence no error check.
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// ---- Recorder

bool Recorder::isTranscriptKind(const std::string& kind) {
  static const char* kinds[] = {"box", "ask",  "say", "caption", "sound", "music",   "hold",
                                "key", "drop", "exit", "end",    "loop",  "announce", "log",
                                "problem"};
  for (const char* k : kinds)
    if (kind == k) return true;
  return false;
}

std::string Recorder::line(const Record& r) {
  std::string l = r.kind;
  for (const std::string& f : r.fields) l += "\t" + escape(f);
  return l;
}

void Recorder::add(std::string kind, std::vector<std::string> fields) {
  if (!listening()) return;
  Record r{std::move(kind), std::move(fields)};
  // The line is written before the record is moved into records_, which leaves r without its
  // content.
  if (out_ && isTranscriptKind(r.kind)) *out_ << line(r) << '\n';
  if (keeping_) records_.push_back(std::move(r));
}

// Built from the kept records, so what was added while keeping was off is missing here, even if
// the stream got it.
std::vector<std::string> Recorder::transcript() const {
  std::vector<std::string> lines;
  for (const Record& r : records_)
    if (isTranscriptKind(r.kind)) lines.push_back(line(r));
  return lines;
}

std::vector<std::vector<std::string>> Recorder::of(const std::string& kind) const {
  std::vector<std::vector<std::string>> out;
  for (const Record& r : records_)
    if (r.kind == kind) out.push_back(r.fields);
  return out;
}

// ---- files

Status HeadlessFiles::writeLinesAtomic(const std::string& path,
                                       const std::vector<std::string>& lines) {
  if (!readOnly_) return HostFiles::writeLinesAtomic(path, lines);
  // The kind "file.write" is no transcript kind: tests can find the write that was held back, but
  // the output does not show it.
  rec_.add("file.write", {path});
  return Status::success();
}

Status HeadlessFiles::appendLine(const std::string& path, const std::string& line) {
  if (!readOnly_) return HostFiles::appendLine(path, line);
  rec_.add("log", {line});
  return Status::success();
}

Status HeadlessFiles::writeBytesAtomic(const std::string& path, const std::string& bytes,
                                       const std::string& modeFrom) {
  if (!readOnly_) return HostFiles::writeBytesAtomic(path, bytes, modeFrom);
  rec_.add("file.write", {path});
  return Status::success();
}

Status HeadlessFiles::copy(const std::string& from, const std::string& to) {
  if (!readOnly_) return HostFiles::copy(from, to);
  rec_.add("file.write", {to});
  return Status::success();
}

// ---- clock and random

double VirtualClock::timeOfDay() {
  // Asks the machine, so virtual pauses do not move it. It counts whole seconds only.
  const std::time_t t = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &t);
#else
  localtime_r(&t, &local);
#endif
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
}

// ---- window

HeadlessWindow::HeadlessWindow(Recorder& rec, VirtualClock& clock, int width, bool speakBoxes,
                               std::string script)
    : TableTimedWindow(clock), rec_(rec), clock_(clock), width_(width), speakBoxes_(speakBoxes),
      reader_(std::move(script)) {}

// Reads just far enough: with one item queued, asking for index 2 reads two more. Once the text
// has ended, scriptRead_ keeps the reader from being asked again, while items queued by feed() are
// still found.
bool HeadlessWindow::hasItem(std::size_t at) {
  while (script_.size() <= at) {
    if (scriptRead_) return false;
    std::optional<ScriptItem> item = reader_.next();
    if (!item) {
      scriptRead_ = true;
      return false;
    }
    script_.push_back(std::move(*item));
  }
  return true;
}

void HeadlessWindow::setCaption(const std::string& text) {
  caption_ = text;
  // add() checks this too; asking first spares copying the text when nothing listens.
  if (rec_.listening()) rec_.add("caption", {text});
}

void HeadlessWindow::clear() {
  echoLines_ = 0;
  if (rec_.listening()) rec_.add("echo.clear", {});
}

Status HeadlessWindow::drawText(int x, int y, const std::string& font, int points, const std::string& text) {
  // A line left over from before clear() is filled again instead of allocated; the vector grows
  // only when more lines are drawn than ever before.
  if (echoLines_ == echo_.size()) echo_.emplace_back();
  Drawn& line = echo_[echoLines_++];
  line.x = x;
  line.y = y;
  line.font = font;
  line.points = points;
  line.text = text;
  if (rec_.listening())
    rec_.add("echo.draw", {std::to_string(x), std::to_string(y), font, std::to_string(points), text});
  return Status::success();
}

// The rest of the script text is read into the queue first, or the fed items would be played ahead
// of it.
void HeadlessWindow::feed(const std::vector<ScriptItem>& items) {
  while (std::optional<ScriptItem> item = reader_.next()) script_.push_back(std::move(*item));
  script_.insert(script_.end(), items.begin(), items.end());
}

Event HeadlessWindow::keyEvent(const ScriptItem& item) {
  Event e;
  e.kind = Event::Kind::Key;
  e.keyCode = item.keyCode;
  e.shift = item.shift;
  // Kept because keyDropped() records the key by its script token, not by its key code.
  lastToken_ = item.token;
  rec_.add("key", {item.token});
  return e;
}

// With no timer due, the caller gets a default Event.
Event HeadlessWindow::dueTimer() { return dueTimerEvent(clock_.now()).value_or(Event{}); }

Event HeadlessWindow::nextTimer() {
  // A timer already overdue leaves the clock where it is, since advanceTo() never goes back. With
  // no timer set, no time passes either.
  if (auto due = timers_.nextDue()) clock_.advanceTo(*due);
  return dueTimer();
}

Event HeadlessWindow::waitEvent(WaitMode mode) {
  switch (mode) {
    case WaitMode::Pending:
      return dueTimer();
    case WaitMode::Pause:
      // Only a "~" key at the very front ends a pause; anything else stays queued and the pause
      // runs on to the next timer.
      if (hasItem(0) && script_.front().kind == ScriptItem::Kind::Key && script_.front().inPause) {
        ScriptItem item = script_.front();
        script_.pop_front();
        return keyEvent(item);
      }
      return nextTimer();
    case WaitMode::Modal: {
      if (!box_) return nextTimer();
      Event e;
      if (speakBoxes_ && !box_->spoken) {
        // Marked before returning, so the speech is asked for once. The box stays open, and the
        // next Modal wait closes it.
        box_->spoken = true;
        e.kind = Event::Kind::BoxSpeech;
        e.text = box_->text;
        return e;
      }
      e.kind = Event::Kind::BoxClosed;
      // An Ok box closes without taking anything from the script. A Yes/No box must find its
      // answer at the front; otherwise the run stops with a ScriptError.
      if (box_->buttons == ButtonSet::Ok) {
        e.answer = BoxAnswer::Ok;
      } else {
        if (!hasItem(0) || script_.front().kind != ScriptItem::Kind::Answer)
          throw ScriptError{"a Yes/No box (" + box_->text + ") needs yes or no next in the key script"};
        e.answer = script_.front().yes ? BoxAnswer::Yes : BoxAnswer::No;
        script_.pop_front();
        // Recorded only now, because the record carries the answer; an Ok box was already recorded
        // by openBox().
        rec_.add("ask", {box_->title, box_->text,
                         e.answer == BoxAnswer::Yes ? "yes" : "no"});
      }
      // Comes last, since the record above still reads the box's title and text.
      box_.reset();
      return e;
    }
    case WaitMode::Idle:
      break;
  }
  // Keys written with "~" (and the answer to the box such a key opens) stay
  // where they are for the next pause; the idle player goes on behind them.
  for (;;) {
    std::size_t at = 0;
    // For a "~" key, its "yes" and then a plain key, the scan stops at index 2. An answer is
    // passed over only directly behind a "~" key; one standing elsewhere is an error below.
    while (hasItem(at)) {
      const ScriptItem& item = script_[at];
      const bool heldForPause = item.kind == ScriptItem::Kind::Key && item.inPause;
      const bool answersHeldKey = item.kind == ScriptItem::Kind::Answer && at > 0 &&
                                  script_[at - 1].kind == ScriptItem::Kind::Key && script_[at - 1].inPause;
      if (!heldForPause && !answersHeldKey) break;
      ++at;
    }
    // Nothing left behind the held keys ends the run with Quit, even if those keys were never
    // played.
    if (!hasItem(at)) break;
    // Taken only after the last hasItem() call, because appending to a deque invalidates its
    // iterators.
    const auto pos = script_.begin() + static_cast<std::ptrdiff_t>(at);
    ScriptItem& item = *pos;
    if (item.kind == ScriptItem::Kind::Answer)
      throw ScriptError{"'" + item.token + "' where no Yes/No box asks"};
    if (item.kind == ScriptItem::Kind::Key) {
      // Copied first: erasing the element would leave the reference dangling.
      ScriptItem taken = item;
      script_.erase(pos);
      return keyEvent(taken);
    }
    // wait: time passes, timers fire on the way.
    if (!waitUntil_) waitUntil_ = clock_.now() + item.seconds;
    // The end of the wait is fixed once and outlives this call. A wait of 3 seconds begun at 10
    // with a timer due at 11 returns that timer at 11; the next idle wait goes on towards 13, not
    // 14. A timer due at exactly 13 still fires before the wait ends.
    if (auto due = timers_.nextDue(); due && *due <= *waitUntil_) return nextTimer();
    clock_.advanceTo(*waitUntil_);
    waitUntil_.reset();
    // A finished wait gives no event of its own; the loop looks for the next item at once.
    script_.erase(pos);
  }
  Event quit;
  quit.kind = Event::Kind::Quit;
  return quit;
}

void HeadlessWindow::openBox(const std::string& title, const std::string& text, ButtonSet buttons) {
  // Replaces a box that is still open, and starts with its text unspoken.
  box_ = Box{title, text, buttons};
  if (buttons == ButtonSet::Ok) rec_.add("box", {title, text});
}

void HeadlessWindow::showInTitle(const std::string& text) {
  // Without an open box the text is dropped and leaves no record.
  if (box_) rec_.add("title", {text});
}

// ---- speech

Status HeadlessVoice::create() {
  // The attempt is recorded whether it succeeds or not.
  rec_.add("voice.create", {available_ ? "ok" : "failed"});
  if (!available_) return Status::failure("no voice");
  created_ = true;
  return Status::success();
}

Status HeadlessVoice::setRate(int rate) {
  // Refused calls leave no record, so a "voice.rate" or "voice.speak" record means that the voice
  // existed.
  if (!created_) return Status::failure("Object required");
  rec_.add("voice.rate", {std::to_string(rate)});
  return Status::success();
}

Status HeadlessVoice::speak(const std::string& text, bool purge) {
  if (!created_) return Status::failure("Object required");
  if (rec_.listening()) rec_.add("voice.speak", {text, purge ? "purge" : "queue"});
  return Status::success();
}

Status HeadlessScreenReader::create() {
  rec_.add("reader.create", {available_ ? "ok" : "failed"});
  if (!available_) return Status::failure("no screen reader");
  created_ = true;
  return Status::success();
}

Status HeadlessScreenReader::say(const std::string& text, bool flush) {
  if (!created_) return Status::failure("Object required");
  rec_.add("reader.say", {text, flush ? "flush" : "queue"});
  return Status::success();
}

// Recorded only; no key event is queued for the window.
void HeadlessKeys::press(int virtualKey) { rec_.add("inject.press", {std::to_string(virtualKey)}); }
void HeadlessKeys::release(int virtualKey) { rec_.add("inject.release", {std::to_string(virtualKey)}); }

// ---- trace

std::string HeadlessTrace::relative(const std::string& path) const {
  // With the folder /game, /game/ding.wav becomes /ding.wav. A path that does not begin with the
  // folder is shown in full.
  if (path.compare(0, folder_.size(), folder_) == 0) return path.substr(folder_.size());
  return path;
}

void HeadlessTrace::said(const std::string& text) {
  if (rec_.listening()) rec_.add("say", {text});
}
void HeadlessTrace::announced(const std::string& text) { rec_.add("announce", {text}); }
void HeadlessTrace::problem(const std::string& text) { rec_.add("problem", {text}); }
void HeadlessTrace::held(double seconds) {
  if (rec_.listening()) rec_.add("hold", {shortNumber(seconds)});
}
// Both arguments are ignored: the record names the key delivered last, so a drop must be reported
// before the window delivers another.
void HeadlessTrace::keyDropped(int, int) { rec_.add("drop", {window_.lastToken()}); }
void HeadlessTrace::soundPlayed(const std::string& path) {
  if (rec_.listening()) rec_.add("sound", {relative(path)});
}
void HeadlessTrace::musicOpened(int channel, const std::string& path, double volume) {
  // The first field tells the step (open, run, stop or volume) and the second the channel; a loop
  // has a kind of its own.
  rec_.add("music", {"open", std::to_string(channel), relative(path), shortNumber(volume)});
}
void HeadlessTrace::musicRun(int channel) { rec_.add("music", {"run", std::to_string(channel)}); }
void HeadlessTrace::musicStopped(int channel) { rec_.add("music", {"stop", std::to_string(channel)}); }
void HeadlessTrace::musicVolume(int channel, int v) {
  rec_.add("music", {"volume", std::to_string(channel), std::to_string(v)});
}
void HeadlessTrace::musicLooped(int channel) { rec_.add("loop", {std::to_string(channel)}); }

// ---- the bundle

HeadlessPlatform::HeadlessPlatform(Options options)
    : random_(options.seed),
      files_(recorder_, options.executable, options.readOnly),
      window_(recorder_, clock_, options.width, options.speakBoxes, std::move(options.script)),
      voice_(recorder_, options.voice),
      reader_(recorder_, options.screenReader),
      keys_(recorder_),
      sound_(recorder_, files_, options.soundDevice, options.decodeMedia),
      music_(recorder_, files_, clock_, options.decodeMedia),
      trace_(recorder_, window_, files_.executableFolder()),
      ports_{window_, files_, clock_, random_, voice_, reader_, keys_, sound_, music_, trace_} {}

}  // namespace vt::platform::headless
