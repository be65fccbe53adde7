#pragma once
#include <cassert>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace vt {

// Outcome of a port call: ok, or the one-line description of the failure
// that the core writes to its error log. A caller that does not act on a
// failure says so with ignore(why).
struct [[nodiscard]] Status {
  bool ok = true;
  std::string error;

  static Status success() { return {}; }
  static Status failure(std::string why) { return {false, std::move(why)}; }
  explicit operator bool() const { return ok; }
  // Drops the outcome on purpose; `why` is for the reader.
  void ignore(std::string_view /*why*/) const {}
};

// A value, or the failure that kept it from coming back.
template <class T>
class [[nodiscard]] Result {
 public:
  template <class U = T>
    requires(std::is_convertible_v<U, T> && !std::is_same_v<std::remove_cvref_t<U>, Status>)
  Result(U&& value) : value_(std::forward<U>(value)) {}
  // Only from a failure.
  Result(Status failed) : error_(std::move(failed.error)) { assert(!failed.ok); }

  explicit operator bool() const { return value_.has_value(); }
  // Only when there is a value.
  T& operator*() & { return *value_; }
  const T& operator*() const& { return *value_; }
  T&& operator*() && { return *std::move(value_); }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  // Empty when there is a value.
  const std::string& error() const { return error_; }
  Status status() const { return value_ ? Status::success() : Status::failure(error_); }

 private:
  std::optional<T> value_;
  std::string error_;
};

}  // namespace vt
