#include "platform/desktop/speechd_reader.h"

#include <libspeechd.h>
#include <pthread.h>
#include <signal.h>

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "base/utf8.h"
#include "platform/unique_handle.h"

namespace vt::platform::desktop {

// What the caller and one connection's worker share. The caller hands over
// one request at a time and waits for its answer; a link that is gone
// stays gone, and the worker closes its connection once its call returns.
struct SpeechdReader::Link {
  enum class State { Connecting, Open, Gone };
  std::mutex m;
  std::condition_variable changed;
  State state = State::Connecting;
  std::string error;  // why it is gone
  bool retired = false;
  // The request in hand (UTF-8) and how many were handed over and answered.
  std::string text;
  bool flush = false;
  unsigned handed = 0, answered = 0;
  Status answer;

  bool gone() {
    std::lock_guard lock(m);
    return state == State::Gone;
  }
};

namespace {

// libspeechd formats some commands in a static buffer that every connection
// shares, so calls on two connections (a late one on a link that is gone,
// and the current one) take turns. A late call that never returns keeps
// the current link from speaking, which then fails as a server that does
// not answer: never worse than that.
std::mutex librarySpeaking;

Status perform(SPDConnection* connection, const std::string& text, bool flush) {
  std::lock_guard speaking(librarySpeaking);
  if (flush && spd_cancel(connection) < 0) return Status::failure("the speech server did not cancel");
  // Priority message queues behind what is being said; priority text would
  // drop a waiting text when the next one comes.
  if (!text.empty() && spd_say(connection, SPD_MESSAGE, text.c_str()) < 0)
    return Status::failure("the speech server did not take the text");
  return Status::success();
}

}  // namespace

void SpeechdReader::serve(std::shared_ptr<Link> link) {
  // Writing to a server that has gone raises SIGPIPE, which would end the
  // program; blocked in this thread, the write fails instead.
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe, nullptr);

  char* text = nullptr;
  // Closed on the way out, once the last call has returned.
  const UniquePtr<SPDConnection, spd_close> connection(
      spd_open2("vantorel", "main", nullptr, SPD_MODE_SINGLE, nullptr, 1, &text));
  const AllocatedPtr<char> error(text);
  const std::string why = error ? error.get() : "cannot connect";
  std::unique_lock lock(link->m);
  if (!connection) {
    link->state = Link::State::Gone;
    link->error = "no speech server: " + why.substr(0, why.find('\n'));
    link->changed.notify_all();
    return;
  }
  link->state = Link::State::Open;
  link->changed.notify_all();
  bool late = false;
  for (;;) {
    link->changed.wait(lock, [&] { return link->retired || link->answered != link->handed; });
    if (link->retired) break;
    const std::string request = link->text;
    const bool flush = link->flush;
    lock.unlock();
    Status answer = perform(connection.get(), request, flush);
    lock.lock();
    late = link->state == Link::State::Gone;  // the caller gave up waiting
    // A failed call leaves the connection in no known state: the link is
    // gone, and the next create() connects anew.
    if (!answer && link->state != Link::State::Gone) {
      link->state = Link::State::Gone;
      link->error = answer.error;
      link->retired = true;
    }
    link->answer = std::move(answer);
    ++link->answered;
    link->changed.notify_all();
  }
  lock.unlock();
  // The caller gave up on that text: a server that answers after all
  // should not go on with it.
  if (late) {
    std::lock_guard speaking(librarySpeaking);
    (void)spd_cancel(connection.get());
  }
}

SpeechdReader::~SpeechdReader() {
  if (!link_) return;
  std::lock_guard lock(link_->m);
  link_->retired = true;
  link_->changed.notify_all();
}

Status SpeechdReader::connectAhead() {
  if (link_ && link_->gone()) link_.reset();
  if (link_) return Status::success();
  auto link = std::make_shared<Link>();
  try {
    std::thread(serve, link).detach();
  } catch (const std::system_error& e) {
    return Status::failure(std::string("cannot start the speech thread: ") + e.what());
  }
  link_ = std::move(link);
  return Status::success();
}

Status SpeechdReader::create() {
  created_ = false;
  if (Status started = connectAhead(); !started) return started;
  std::unique_lock lock(link_->m);
  if (!link_->changed.wait_for(lock, kAnswerBound, [&] { return link_->state != Link::State::Connecting; }))
    return Status::failure("the speech server does not answer");
  if (link_->state == Link::State::Gone) return Status::failure(link_->error);
  created_ = true;
  return Status::success();
}

Status SpeechdReader::say(const std::string& text, bool flush) {
  if (!created_) return Status::failure("Object required");
  std::string utf8 = toUtf8(text);
  std::unique_lock lock(link_->m);
  if (link_->state == Link::State::Gone) return Status::failure(link_->error);
  if (utf8.empty() && !flush) return Status::success();
  link_->text = std::move(utf8);
  link_->flush = flush;
  const unsigned ticket = ++link_->handed;
  link_->changed.notify_all();
  if (!link_->changed.wait_for(lock, kAnswerBound, [&] { return link_->answered == ticket; })) {
    link_->state = Link::State::Gone;
    link_->error = "the speech server does not answer";
    link_->retired = true;
    return Status::failure(link_->error);
  }
  return link_->answer;
}

}  // namespace vt::platform::desktop
