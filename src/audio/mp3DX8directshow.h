#pragma once
#include <array>
#include <memory>
#include <string>

#include "platform/sound.h"

namespace vt {

class Form1;

// The music module: two independent channels, 0 and 1, each empty until its
// first successful open. Every operation gives back whether all its steps
// worked and reports nothing else.
class mp3DX8directshow {
 public:
  explicit mp3DX8directshow(Form1& form);
  ~mp3DX8directshow();

  // vol: 0..100, or -1 for musicvolume.
  bool mp3open(int z, const std::string& file, double vol);
  bool mp3run(int z);
  bool mp3stop(int z);
  // v: hundredths of a decibel, clamped to -5000..0.
  bool mp3volume(int z, double v);
  // Rewinds the track once it has reached its end.
  bool mp3loop(int z);

  double musicvolume = 100;

 private:
  platform::MusicGraph* channel(int z) const;
  bool setvolume(platform::MusicGraph& graph, int z, double v);

  Form1& form_;
  std::array<std::unique_ptr<platform::MusicGraph>, 2> channels_;
};

}  // namespace vt
