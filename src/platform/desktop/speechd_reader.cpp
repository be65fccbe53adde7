#include "platform/desktop/speechd_reader.h"

#include <libspeechd.h>

#include <chrono>
#include <condition_variable>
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
  UniquePtr<SPDConnection, spd_close> connection;
  std::string error;
};

}  // namespace

Status SpeechdReader::create() {
  if (connection_) return Status::success();
  auto attempt = std::make_shared<Attempt>();
  std::thread([attempt] {
    char* text = nullptr;
    UniquePtr<SPDConnection, spd_close> c(
        spd_open2("vantorel", "main", nullptr, SPD_MODE_SINGLE, nullptr, 1, &text));
    const AllocatedPtr<char> error(text);
    std::lock_guard lock(attempt->m);
    if (error) {
      attempt->error = error.get();
      attempt->error = attempt->error.substr(0, attempt->error.find('\n'));
    }
    if (attempt->abandoned) return;  // closes the late connection
    attempt->connection = std::move(c);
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
  connection_ = std::move(attempt->connection);
  return Status::success();
}

Status SpeechdReader::say(const std::string& text, bool flush) {
  if (!connection_) return Status::failure("Object required");
  if (flush) spd_cancel(connection_.get());
  if (text.empty()) return Status::success();
  // Priority message queues behind what is being said; priority text would
  // drop a waiting text when the next one comes.
  if (spd_say(connection_.get(), SPD_MESSAGE, toUtf8(text).c_str()) < 0)
    return Status::failure("the speech server did not take the text");
  return Status::success();
}

}  // namespace vt::platform::desktop
