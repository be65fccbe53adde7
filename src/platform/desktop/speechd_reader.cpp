#include "platform/desktop/speechd_reader.h"

#include <libspeechd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "base/utf8.h"

namespace vt::platform::desktop {

namespace {

constexpr auto kConnectBound = std::chrono::milliseconds(1500);

// What a connecting thread hands over, or closes itself when nobody waits
// for it any more.
struct Attempt {
  std::mutex m;
  std::condition_variable done;
  bool finished = false, abandoned = false;
  SPDConnection* connection = nullptr;
  std::string error;
};

}  // namespace

SpeechdReader::~SpeechdReader() {
  if (connection_) spd_close(connection_);
}

Status SpeechdReader::create() {
  if (connection_) return Status::success();
  auto attempt = std::make_shared<Attempt>();
  std::thread([attempt] {
    char* error = nullptr;
    SPDConnection* c = spd_open2("vantorel", "main", nullptr, SPD_MODE_SINGLE, nullptr, 1, &error);
    std::lock_guard lock(attempt->m);
    if (error) {
      attempt->error = error;
      attempt->error = attempt->error.substr(0, attempt->error.find('\n'));
      std::free(error);
    }
    if (attempt->abandoned) {
      if (c) spd_close(c);
      return;
    }
    attempt->connection = c;
    attempt->finished = true;
    attempt->done.notify_all();
  }).detach();

  std::unique_lock lock(attempt->m);
  if (!attempt->done.wait_for(lock, kConnectBound, [&] { return attempt->finished; })) {
    attempt->abandoned = true;
    return Status::failure("the speech server does not answer");
  }
  if (!attempt->connection)
    return Status::failure("no speech server: " + (attempt->error.empty() ? "cannot connect" : attempt->error));
  connection_ = attempt->connection;
  return Status::success();
}

Status SpeechdReader::say(const std::string& text, bool flush) {
  if (!connection_) return Status::failure("Object required");
  if (flush) spd_cancel(connection_);
  if (text.empty()) return Status::success();
  // Priority message queues behind what is being said; priority text would
  // drop a waiting text when the next one comes.
  if (spd_say(connection_, SPD_MESSAGE, toUtf8(text).c_str()) < 0)
    return Status::failure("the speech server did not take the text");
  return Status::success();
}

}  // namespace vt::platform::desktop
