#include "platform/desktop/openal_output.h"

#include <AL/al.h>
#include <AL/alc.h>

namespace vt::platform::desktop {

void OpenAlOutput::release(ALCcontext* context) {
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context);
}

Status OpenAlOutput::open() {
  if (tried_) return outcome_;
  tried_ = true;
  const ALCchar* list = alcGetString(nullptr, ALC_DEVICE_SPECIFIER);
  const std::string first = list ? list : "";
  if (first.empty()) return outcome_ = Status::failure("no sound device is listed");
  device_.reset(alcOpenDevice(first.c_str()));
  if (!device_) return outcome_ = Status::failure("cannot open the sound device " + first);
  context_.reset(alcCreateContext(device_.get(), nullptr));
  if (!context_ || !alcMakeContextCurrent(context_.get())) {
    context_.reset();
    device_.reset();
    return outcome_ = Status::failure("cannot start the sound device " + first);
  }
  return outcome_ = Status::success();
}

}  // namespace vt::platform::desktop
