#include "platform/headless/mp3_length.h"

// Builds without an MP3 decoder (Windows): no length is measured.
namespace vt::platform::headless {

Result<double> mp3Length(std::string_view) {
  return Status::failure("no MP3 decoder in this build");
}

Result<double> mp3FileLength(const std::string&) {
  return Status::failure("no MP3 decoder in this build");
}

}  // namespace vt::platform::headless
