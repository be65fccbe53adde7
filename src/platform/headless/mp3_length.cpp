/*
 * Measures how long MP3 data plays by letting libmpg123 scan it. Both entry points make a decoder
 * with newDecoder, attach their input, a block of memory or an open file, and leave the result to
 * measure. Memory is read through the two callbacks over Source.
 */
#include "platform/headless/mp3_length.h"

#include <mpg123.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/posix/regular_file.h"
#include "platform/unique_handle.h"

namespace vt::platform::headless {

namespace {

// The bytes as the decoder's file: read and seek over memory.
struct Source {
  // Only a view: the caller's bytes must last until the measuring is done.
  std::string_view bytes;
  std::size_t at = 0;
};

mpg123_ssize_t readSource(void* handle, void* into, size_t wanted) {
  Source& s = *static_cast<Source*>(handle);
  // seekSource keeps at within the size, so the subtraction cannot wrap. At the end n is 0, which
  // the decoder takes as end of file.
  const std::size_t n = std::min(wanted, s.bytes.size() - s.at);
  std::memcpy(into, s.bytes.data() + s.at, n);
  s.at += n;
  return static_cast<mpg123_ssize_t>(n);
}

off_t seekSource(void* handle, off_t offset, int whence) {
  Source& s = *static_cast<Source*>(handle);
  const off_t base = whence == SEEK_SET   ? 0
                     : whence == SEEK_CUR ? static_cast<off_t>(s.at)
                     : whence == SEEK_END ? static_cast<off_t>(s.bytes.size())
                                          : -1;
  // Compares offset with the room on each side instead of adding first, so the sum cannot
  // overflow. With 1000 bytes and at = 400, a step of -500 is below -400 and fails, leaving at
  // unchanged; exactly the end is allowed.
  if (base < 0 || offset < -base || offset > static_cast<off_t>(s.bytes.size()) - base) return -1;
  s.at = static_cast<std::size_t>(base + offset);
  return static_cast<off_t>(s.at);
}

// A decoder that reads quietly, frame lengths exact.
UniquePtr<mpg123_handle, mpg123_delete> newDecoder() {
  static std::once_flag init;
  std::call_once(init, [] { mpg123_init(); });
  int err = MPG123_OK;
  UniquePtr<mpg123_handle, mpg123_delete> h(mpg123_new(nullptr, &err));
  // The gapless flag leaves encoder padding out of the length where the file declares it.
  if (h) mpg123_param(h.get(), MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0);
  return h;
}

// The length of what the opened decoder reads, every frame scanned.
Result<double> measure(mpg123_handle* h) {
  const Status failed = Status::failure("no MP3 frames");
  long rate = 0;
  int channels = 0, encoding = 0;
  // The scan replaces an estimated length with a counted one; a rate of zero must not reach the
  // division.
  if (mpg123_getformat(h, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 ||
      mpg123_scan(h) != MPG123_OK)
    return failed;
  const off_t samples = mpg123_length(h);
  if (samples <= 0) return failed;
  // Samples are counted per channel, so 1323000 at 44100 Hz are 30 seconds, mono or stereo.
  return static_cast<double>(samples) / static_cast<double>(rate);
}

}  // namespace

Result<double> mp3Length(std::string_view bytes) {
  const auto h = newDecoder();
  if (!h) return Status::failure("cannot start the MP3 decoder");
  Source source{bytes};
  // The callbacks must be set before the handle is opened, as reading goes through them.
  if (mpg123_replace_reader_handle(h.get(), readSource, seekSource, nullptr) != MPG123_OK ||
      mpg123_open_handle(h.get(), &source) != MPG123_OK)
    return Status::failure("no MP3 frames");
  return measure(h.get());
}

Result<double> mp3FileLength(const std::string& path) {
  // Opened first, so that it outlives the decoder that reads it; a FIFO is
  // refused before it could block.
  const Result<posix::FileDescriptor> fd = posix::openRegularFile(path);
  if (!fd) return fd.status();
  const auto h = newDecoder();
  if (!h) return Status::failure("cannot start the MP3 decoder");
  // The decoder does not close a descriptor it was given; fd does.
  if (mpg123_open_fd(h.get(), fd->get()) != MPG123_OK) return Status::failure("no MP3 frames");
  return measure(h.get());
}

}  // namespace vt::platform::headless
