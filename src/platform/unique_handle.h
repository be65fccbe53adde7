#pragma once
#include <cstdlib>
#include <memory>
#include <utility>

// Owners of the handles C libraries hand out, for the backends: each handle
// is released exactly once, on every path out of the code that holds it.
namespace vt::platform {

// A std::unique_ptr deleter that calls the library's release function.
template <auto Release>
struct ReleaseWith {
  template <class T>
  void operator()(T* handle) const {
    Release(handle);
  }
};

// Sole owner of a handle that is a pointer (DIR*, SDL_Window*, ...).
template <class T, auto Release>
using UniquePtr = std::unique_ptr<T, ReleaseWith<Release>>;

// What a C library allocated with malloc and handed over (an error text, a
// path), freed with free.
inline void freeAllocated(void* memory) { std::free(memory); }
template <class T>
using AllocatedPtr = UniquePtr<T, freeAllocated>;

// Sole owner of a handle that is a plain value (a file descriptor, an OpenAL
// name): `Release` runs for any handle other than `Empty`.
template <class Handle, auto Release, Handle Empty = Handle{}>
class UniqueHandle {
 public:
  UniqueHandle() = default;
  explicit UniqueHandle(Handle handle) : handle_(handle) {}
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  ~UniqueHandle() { reset(); }

  Handle get() const { return handle_; }
  explicit operator bool() const { return handle_ != Empty; }
  // Hands the handle over without releasing it.
  [[nodiscard]] Handle release() { return std::exchange(handle_, Empty); }
  void reset(Handle handle = Empty) {
    if (handle_ != Empty) Release(handle_);
    handle_ = handle;
  }

 private:
  Handle handle_ = Empty;
};

}  // namespace vt::platform
