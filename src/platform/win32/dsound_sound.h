#pragma once
#include <windows.h>
// dsound.h after windows.h.
#include <dsound.h>

#include <functional>

#include "platform/files.h"
#include "platform/sound.h"
#include "platform/win32/com.h"

namespace vt::platform::win32 {

// Effects on DirectSound 8: the first device the system lists, and a static
// secondary buffer read whole from each WAV file (by the shared reader, as
// 16-bit stereo) with the flags the caller gives. Without the global-focus flag, DirectSound itself mutes effects
// while another program has the focus.
class DirectSoundDevice : public SoundDevice {
 public:
  // `window` gives the program's window for the cooperative level.
  DirectSoundDevice(Files& files, std::function<HWND()> window);

  Status open() override;
  std::string openFailureAdvice() const override;
  Status setCooperativeLevel(int level) override;
  Result<std::unique_ptr<SoundBuffer>> createBuffer(const std::string& path, int flags) override;

 private:
  Files& files_;
  std::function<HWND()> window_;
  ComPtr<IDirectSound8> device_;
};

}  // namespace vt::platform::win32
