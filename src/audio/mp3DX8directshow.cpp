/*
 * Plays music through one MusicGraph per channel. mp3open builds and sets up a graph, puts it in
 * its channel and starts it through Form1::mp3play, which comes back to mp3run. The other
 * operations look the graph up with channel() and return false while there is none.
 */
#include "audio/mp3DX8directshow.h"

#include <algorithm>

#include "app/form1.h"
#include "audio/media_path.h"
#include "base/text.h"

namespace vt {

mp3DX8directshow::mp3DX8directshow(Form1& form) : form_(form) {}
mp3DX8directshow::~mp3DX8directshow() = default;

platform::MusicGraph* mp3DX8directshow::channel(int z) const {
  if (z < 0 || z >= static_cast<int>(channels_.size())) return nullptr;
  return channels_[z].get();
}

bool mp3DX8directshow::setvolume(platform::MusicGraph& graph, int z, double v) {
  const int clamped = static_cast<int>(text::roundHalfEven(std::clamp(v, -5000.0, 0.0)));
  if (!graph.setVolume(clamped)) return false;
  form_.port.trace.musicVolume(z, clamped);
  return true;
}

bool mp3DX8directshow::mp3open(int z, const std::string& file, double vol) {
  if (vol == -1) vol = musicvolume;
  if (file.size() < 4 || text::upper(file.substr(file.size() - 4)) != ".MP3") return false;
  if (z < 0 || z >= static_cast<int>(channels_.size())) return false;
  form_.port.trace.musicOpened(z, file, vol);
  const std::optional<std::string> inside = mediaFile(form_.apppath, file);
  if (!inside) {
    form_.filemissing(file);
    return false;
  }
  // The new track is built beside the old one, which keeps playing until the
  // new one is ready to take its place.
  std::unique_ptr<platform::MusicGraph> graph = form_.port.music.createGraph();
  if (!graph || !graph->renderFile(*inside) || !graph->setVolume(0)) return false;
  // Maps 0..100 linearly to hundredths of a decibel: 100 gives 0, 50 gives -2500 and 0 gives
  // -5000. Channel 1 skips this and stays at the 0 set above, whatever vol says.
  if (z == 0 && !setvolume(*graph, z, text::roundHalfEven(50 * vol - 5000))) return false;
  if (!graph->setBalance(0) || !graph->setRate(1.0) || !graph->setPosition(0)) return false;
  // Destroys the channel's former graph; the failure returns above leave it in place.
  channels_[z] = std::move(graph);
  return form_.mp3play(z);
}

bool mp3DX8directshow::mp3run(int z) {
  platform::MusicGraph* graph = channel(z);
  if (!graph || !graph->run()) return false;
  form_.port.trace.musicRun(z);
  return true;
}

bool mp3DX8directshow::mp3stop(int z) {
  platform::MusicGraph* graph = channel(z);
  if (!graph || !graph->stop()) return false;
  form_.port.trace.musicStopped(z);
  // Rewinds, so that a later mp3run starts from the beginning.
  return static_cast<bool>(graph->setPosition(0));
}

bool mp3DX8directshow::mp3volume(int z, double v) {
  platform::MusicGraph* graph = channel(z);
  return graph && setvolume(*graph, z, v);
}

bool mp3DX8directshow::mp3loop(int z) {
  platform::MusicGraph* graph = channel(z);
  if (!graph) return false;
  const auto stop = graph->stopTime();
  if (!stop) return false;
  const auto now = graph->position();
  if (!now) return false;
  // Still short of the end: nothing to do, which counts as success.
  if (*now < *stop) return true;
  if (!graph->setPosition(0)) return false;
  form_.port.trace.musicLooped(z);
  return true;
}

}  // namespace vt
