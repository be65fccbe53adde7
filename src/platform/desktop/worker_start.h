#pragma once
#include <future>
#include <thread>
#include <utility>

namespace vt::platform::desktop {

// Starts `body` on `thread` and waits for the first value it reports through
// the promise it is handed; the thread runs on after that. The thread owns
// the promise, so setting it (and anything the thread does with it after)
// never reaches into the frame of a caller that has its answer and is gone.
template <class T, class Body>
T startAndAwait(std::thread& thread, Body body) {
  std::promise<T> answer;
  std::future<T> awaited = answer.get_future();
  thread = std::thread([body = std::move(body), answer = std::move(answer)]() mutable { body(answer); });
  return awaited.get();
}

}  // namespace vt::platform::desktop
