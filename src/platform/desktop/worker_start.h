#pragma once
#include <future>
#include <thread>
#include <utility>

namespace vt::platform::desktop {

// Starts `body` on `thread` and gives the future of the first value it
// reports through the promise it is handed; the thread runs on after that.
// The thread owns the promise, so setting it (and anything the thread does
// with it after) never reaches into the frame of a caller that is gone.
template <class T, class Body>
std::future<T> startWorker(std::thread& thread, Body body) {
  std::promise<T> answer;
  std::future<T> awaited = answer.get_future();
  thread = std::thread([body = std::move(body), answer = std::move(answer)]() mutable { body(answer); });
  return awaited;
}

}  // namespace vt::platform::desktop
