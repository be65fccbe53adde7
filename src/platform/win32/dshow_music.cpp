/*
 * Plays a music file through a DirectShow filter graph. renderFile builds the graph and takes
 * three interfaces of that one object: one to run and stop it, one for volume and balance, one for
 * rate, position and length. It has to come first, since calls made before it return a failure.
 * The running_ flag links run and stop to setPosition, which has to know whether the graph must be
 * started again after a move.
 */
#include "platform/win32/dshow_music.h"

#include <windows.h>
// dshow.h after windows.h.
#include <dshow.h>

#include <algorithm>

#include "platform/win32/ansi_text.h"
#include "platform/win32/ansi_text.h"
#include "platform/win32/com.h"

namespace vt::platform::win32 {

namespace {

class DirectShowGraph : public MusicGraph {
 public:
  ~DirectShowGraph() override {
    // This runs before the members release their references, so a playing graph is stopped while
    // it is still held.
    if (control_) control_->Stop();
  }

  Status renderFile(const std::string& path) override {
    // A graph object keeps the file it rendered; another track needs another object from
    // createGraph.
    if (control_) return Status::failure("a file is rendered already");
    ComPtr<IMediaControl> control;
    if (HRESULT hr = CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IMediaControl,
                                      control.putVoid());
        FAILED(hr))
      return failed("cannot create a filter graph", hr);
    // The program's paths mix both separators; a source filter may take a
    // forward slash for a URL's.
    std::string native = path;
    std::replace(native.begin(), native.end(), '/', '\\');
    const Bstr file(wide(native));
    if (!file) return Status::failure("Out of memory");
    if (HRESULT hr = control->RenderFile(file.get()); FAILED(hr)) return failed("cannot render " + path, hr);
    // These are further interfaces of the same graph, and each ComPtr holds its own reference to
    // it.
    if (HRESULT hr = control.as(IID_IBasicAudio, audio_); FAILED(hr)) return failed("the graph has no audio", hr);
    if (HRESULT hr = control.as(IID_IMediaPosition, position_); FAILED(hr))
      return failed("the graph has no position", hr);
    // Stored last, so control_ is set only once audio_ and position_ are too. After a failure
    // control_ stays null, and renderFile can be called again with a fresh graph.
    control_ = std::move(control);
    return Status::success();
  }

  Status run() override {
    if (!control_) return Status::failure("nothing rendered");
    if (HRESULT hr = control_->Run(); FAILED(hr)) return failed("the music did not run", hr);
    running_ = true;
    return Status::success();
  }

  Status stop() override {
    if (!control_) return Status::failure("nothing rendered");
    if (HRESULT hr = control_->Stop(); FAILED(hr)) return failed("the music did not stop", hr);
    running_ = false;
    return Status::success();
  }

  Status setVolume(int volume) override {
    if (!audio_) return Status::failure("nothing rendered");
    if (HRESULT hr = audio_->put_Volume(volume); FAILED(hr)) return failed("the volume was refused", hr);
    return Status::success();
  }

  Status setBalance(int balance) override {
    if (!audio_) return Status::failure("nothing rendered");
    if (HRESULT hr = audio_->put_Balance(balance); FAILED(hr)) return failed("the balance was refused", hr);
    return Status::success();
  }

  Status setRate(double rate) override {
    if (!position_) return Status::failure("nothing rendered");
    if (HRESULT hr = position_->put_Rate(rate); FAILED(hr)) return failed("the rate was refused", hr);
    return Status::success();
  }

  Result<double> position() override {
    if (!position_) return Status::failure("nothing rendered");
    REFTIME now = 0;
    if (HRESULT hr = position_->get_CurrentPosition(&now); FAILED(hr)) return failed("no position", hr);
    return static_cast<double>(now);
  }

  // A graph that has reached its end may stay there when only its position
  // is set (wine's does, and stays silent): a running graph is stopped,
  // moved and run again, which works everywhere.
  Status setPosition(double seconds) override {
    if (!position_) return Status::failure("nothing rendered");
    // running_ becomes true only in run(), after its check of control_, so control_ needs no check
    // of its own here.
    if (running_) {
      if (HRESULT hr = control_->Stop(); FAILED(hr)) return failed("the music did not stop", hr);
    }
    if (HRESULT hr = position_->put_CurrentPosition(seconds); FAILED(hr)) return failed("the position was refused", hr);
    if (running_) {
      if (HRESULT hr = control_->Run(); FAILED(hr)) return failed("the music did not run", hr);
    }
    return Status::success();
  }

  // Until the graph knows its length (some know it only once running), there
  // is no end to loop at.
  Result<double> stopTime() override {
    if (!position_) return Status::failure("nothing rendered");
    REFTIME stop = 0;
    if (HRESULT hr = position_->get_StopTime(&stop); FAILED(hr)) return failed("no stop time", hr);
    // A stop time of 0 counts as unknown and the duration is tried instead: with stop 0 and
    // duration 183.5 the result is 183.5. If the duration cannot be had or is 0 as well, the next
    // line reports a failure.
    if (stop <= 0 && SUCCEEDED(position_->get_Duration(&stop)) && stop > 0) return static_cast<double>(stop);
    if (stop <= 0) return Status::failure("the length of the music is not known yet");
    return static_cast<double>(stop);
  }

 private:
  ComPtr<IMediaControl> control_;
  ComPtr<IBasicAudio> audio_;
  ComPtr<IMediaPosition> position_;
  bool running_ = false;
};

}  // namespace

std::unique_ptr<MusicGraph> DirectShowMusic::createGraph() { return std::make_unique<DirectShowGraph>(); }

}  // namespace vt::platform::win32
