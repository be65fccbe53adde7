#pragma once
#include <string>

namespace vt {

class Form1;

// The music module: two independent channels, 0 and 1.
class mp3DX8directshow {
 public:
  explicit mp3DX8directshow(Form1& form);
  ~mp3DX8directshow();

  bool mp3open(int z, const std::string& file, double vol);
  bool mp3run(int z);
  bool mp3stop(int z);
  bool mp3volume(int z, double v);
  bool mp3loop(int z);

  double musicvolume = 100;

 private:
  Form1& form_;
};

}  // namespace vt
