/*
 * Plays sound effects from DirectSound buffers. open picks a device and must succeed before
 * setCooperativeLevel and createBuffer, which fail without one. createBuffer reads a WAV file,
 * describes its format, copies all the samples into a new buffer and hands that back as a
 * DirectSoundBuffer, which then plays, stops and adjusts it. Failed DirectSound calls pass through
 * soundFailed, which words the common codes itself and leaves the rest to the general COM text.
 */
#include "platform/win32/dsound_sound.h"

#include <cstring>
#include <optional>

#include "platform/wav_reader.h"

namespace vt::platform::win32 {

namespace {

// DirectSound's own failures have no system text.
Status soundFailed(const std::string& what, HRESULT hr) {
  switch (hr) {
    case DSERR_BADFORMAT: return Status::failure(what + ": the sound device does not take this sample format");
    case DSERR_NODRIVER: return Status::failure(what + ": no sound driver");
    case DSERR_BUFFERLOST: return Status::failure(what + ": the sound buffer was lost");
    case DSERR_PRIOLEVELNEEDED: return Status::failure(what + ": the cooperative level is too low");
    default: return failed(what, hr);
  }
}

class DirectSoundBuffer : public SoundBuffer {
 public:
  explicit DirectSoundBuffer(ComPtr<IDirectSoundBuffer8> buffer) : buffer_(std::move(buffer)) {}

  Status play(int flags) override {
    // Only the looping bit is passed on and any other bit in flags is dropped. With it the sound
    // repeats until stop(), without it the sound plays once.
    const DWORD looping = (flags & DSBPLAY_LOOPING) ? DSBPLAY_LOOPING : 0;
    if (HRESULT hr = buffer_->Play(0, 0, looping); FAILED(hr)) return soundFailed("the sound did not play", hr);
    return Status::success();
  }
  Status setVolume(int volume) override {
    if (HRESULT hr = buffer_->SetVolume(volume); FAILED(hr)) return soundFailed("the volume was refused", hr);
    return Status::success();
  }
  Status setPan(int pan) override {
    if (HRESULT hr = buffer_->SetPan(pan); FAILED(hr)) return soundFailed("the pan was refused", hr);
    return Status::success();
  }
  // Back to the start too, so the next play is the whole sound.
  Status stop() override {
    if (HRESULT hr = buffer_->Stop(); FAILED(hr)) return soundFailed("the sound did not stop", hr);
    if (HRESULT hr = buffer_->SetCurrentPosition(0); FAILED(hr)) return soundFailed("the sound did not rewind", hr);
    return Status::success();
  }

 private:
  ComPtr<IDirectSoundBuffer8> buffer_;
};

// The first device DirectSound lists: the system's primary one (no GUID).
struct FirstDevice {
  bool found = false;
  std::optional<GUID> guid;
};

// DirectSound calls this for each device it lists, with the context pointer given to
// DirectSoundEnumerateW. The GUID is copied by value because the pointer belongs to the caller of
// this function.
BOOL CALLBACK takeFirst(LPGUID guid, LPCWSTR, LPCWSTR, LPVOID context) {
  auto* first = static_cast<FirstDevice*>(context);
  first->found = true;
  if (guid) first->guid = *guid;
  // Returning FALSE ends the listing, so a later device cannot overwrite the first.
  return FALSE;  // no more
}

}  // namespace

DirectSoundDevice::DirectSoundDevice(Files& files, std::function<HWND()> window)
    : files_(files), window_(std::move(window)) {}

Status DirectSoundDevice::open() {
  // A second call keeps the open device, so its cooperative level and buffers stay as they are.
  if (device_) return Status::success();
  FirstDevice first;
  if (HRESULT hr = DirectSoundEnumerateW(takeFirst, &first); FAILED(hr))
    return soundFailed("the sound devices cannot be listed", hr);
  // The listing can succeed without a single device, so this case is told apart from a failed
  // listing.
  if (!first.found) return Status::failure("no sound device");
  // A null GUID asks for the default device, which is how the primary entry is passed on.
  if (HRESULT hr = DirectSoundCreate8(first.guid ? &*first.guid : nullptr, device_.put(), nullptr); FAILED(hr))
    return soundFailed("the sound device cannot start", hr);
  return Status::success();
}

std::string DirectSoundDevice::openFailureAdvice() const {
  return "Check in the Sound settings of Windows that an output device is chosen and not disabled, "
         "and that your headphones or speakers are plugged in and switched on.";
}

Status DirectSoundDevice::setCooperativeLevel(int level) {
  if (!device_) return Status::failure("Object variable not set: no sound device");
  // The window is asked for at this moment, not at construction, so it has to exist by the time of
  // this call.
  if (HRESULT hr = device_->SetCooperativeLevel(window_(), static_cast<DWORD>(level)); FAILED(hr))
    return soundFailed("the cooperative level was refused", hr);
  return Status::success();
}

Result<std::unique_ptr<SoundBuffer>> DirectSoundDevice::createBuffer(const std::string& path, int flags) {
  if (!device_) return Status::failure("Object variable not set: no sound device");
  const Result<WavData> wave = loadWav(files_, path);
  if (!wave) return wave.status();

  // The reader gives every file as 16-bit stereo.
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 2;
  format.nSamplesPerSec = wave->rate;
  format.wBitsPerSample = 16;
  // One frame is 2 channels * 16 bits / 8 = 4 bytes. At a rate of 22050 the next line then gives
  // 88200 bytes a second. Both fields must agree with the others for PCM.
  format.nBlockAlign = static_cast<WORD>(format.nChannels * format.wBitsPerSample / 8);
  format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
  // In bytes, not samples: 88200 values of 16 bits make 176400.
  const std::size_t size = wave->stereo.size() * sizeof(std::int16_t);

  DSBUFFERDESC description{};
  description.dwSize = sizeof description;
  description.dwFlags = static_cast<DWORD>(flags);
  description.dwBufferBytes = static_cast<DWORD>(size);
  description.lpwfxFormat = &format;
  ComPtr<IDirectSoundBuffer> made;
  if (HRESULT hr = device_->CreateSoundBuffer(&description, made.put(), nullptr); FAILED(hr))
    return soundFailed("cannot create a sound buffer for " + path, hr);
  // CreateSoundBuffer hands out the older interface, so the version 8 one is asked of the same
  // object. `made` drops its reference on return, and `buffer` keeps the object alive.
  ComPtr<IDirectSoundBuffer8> buffer;
  if (HRESULT hr = made.as(IID_IDirectSoundBuffer8, buffer); FAILED(hr))
    return soundFailed("cannot create a sound buffer for " + path, hr);

  void* first = nullptr;
  void* second = nullptr;
  DWORD firstBytes = 0, secondBytes = 0;
  // Lock may give the range in two pieces when it wraps round the buffer's end; otherwise the
  // second pointer is null. The second copy therefore starts firstBytes into the samples.
  if (HRESULT hr = buffer->Lock(0, description.dwBufferBytes, &first, &firstBytes, &second, &secondBytes, 0);
      FAILED(hr))
    return soundFailed("cannot fill the sound buffer", hr);
  const auto* samples = reinterpret_cast<const char*>(wave->stereo.data());
  std::memcpy(first, samples, firstBytes);
  if (second) std::memcpy(second, samples + firstBytes, secondBytes);
  // Unlock takes the same pointers and sizes that Lock gave, and the buffer is handed out only
  // after it succeeds.
  if (HRESULT hr = buffer->Unlock(first, firstBytes, second, secondBytes); FAILED(hr))
    return soundFailed("cannot fill the sound buffer", hr);
  return std::unique_ptr<SoundBuffer>(std::make_unique<DirectSoundBuffer>(std::move(buffer)));
}

}  // namespace vt::platform::win32
