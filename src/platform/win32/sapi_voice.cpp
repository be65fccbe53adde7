/*
 * Speaks through the SAPI voice. create must succeed before setRate and speak, which otherwise
 * fail, while speaking simply answers false without a voice.
 */
#include "platform/win32/sapi_voice.h"

#include "platform/win32/ansi_text.h"

namespace vt::platform::win32 {

Status SapiVoice::create() {
  if (voice_) return Status::success();
  CLSID clsid;
  if (HRESULT hr = CLSIDFromProgID(L"SAPI.SpVoice", &clsid); FAILED(hr)) return failed("no SAPI voice", hr);
  // On failure voice_ stays null, so create can be tried again.
  if (HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_ISpVoice, voice_.putVoid()); FAILED(hr))
    return failed("cannot create the SAPI voice", hr);
  return Status::success();
}

Status SapiVoice::setRate(int rate) {
  if (!voice_) return Status::failure("Object required");
  if (HRESULT hr = voice_->SetRate(rate); FAILED(hr)) return failed("the voice refused the rate", hr);
  return Status::success();
}

Status SapiVoice::speak(const std::string& text, bool purge) {
  if (!voice_) return Status::failure("Object required");
  // Speak only queues the text and returns, which is why speaking() polls with a zero wait.
  // Purging drops current and queued speech first; without it the new text waits its turn.
  const DWORD flags = SPF_ASYNC | (purge ? SPF_PURGEBEFORESPEAK : 0);
  const std::wstring utf16 = wide(text);
  if (HRESULT hr = voice_->Speak(utf16.c_str(), flags, nullptr); FAILED(hr)) return failed("the voice did not speak", hr);
  return Status::success();
}

// A voice that cannot tell is taken as done, so nothing waits on it.
bool SapiVoice::speaking() { return voice_ && voice_->WaitUntilDone(0) == S_FALSE; }

}  // namespace vt::platform::win32
