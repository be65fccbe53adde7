#pragma once
#include <future>
#include <thread>
#include <utility>

namespace vt::platform::desktop {

// Starts `body` on `thread`; the future gives the first value it reports
// through the promise it is handed, and the thread runs on after that. The
// thread owns the promise, so setting it (and anything the thread does with
// it after) never reaches into the frame of a caller that has its answer
// and is gone.
template <class T, class Body>
std::future<T> startWorker(std::thread& thread, Body body) {
  std::promise<T> answer;
  std::future<T> awaited = answer.get_future();
  thread = std::thread([body = std::move(body), answer = std::move(answer)]() mutable { body(answer); });
  return awaited;
}

// startWorker, waiting for the answer.
template <class T, class Body>
T startAndAwait(std::thread& thread, Body body) {
  return startWorker<T>(thread, std::move(body)).get();
}

}  // namespace vt::platform::desktop
