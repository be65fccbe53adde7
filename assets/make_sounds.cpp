// Makes the menu sounds: short tones written as 16-bit mono WAV files, so
// the project ships no sound it did not make itself.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Turns a table of note lists into WAV files in the folder named on the command line. For each
// entry main calls writeWav, which builds all samples in memory first, because the header must
// state their byte count. The first file that fails ends the run.
constexpr int kRate = 22050;

struct Note {
  double hz;
  double seconds;
};

// Low byte first, as WAV needs on any host: 22050 (0x5622) goes out as 0x22, 0x56.
void put16(std::ofstream& o, std::uint16_t v) { o.put(char(v & 0xFF)); o.put(char(v >> 8)); }
void put32(std::ofstream& o, std::uint32_t v) { put16(o, v & 0xFFFF); put16(o, v >> 16); }

bool writeWav(const std::string& path, const std::vector<Note>& notes) {
  std::vector<std::int16_t> samples;
  for (const Note& n : notes) {
    // A fraction of a sample is dropped: 0.05 s gives 1102, not 1102.5.
    const int count = static_cast<int>(n.seconds * kRate);
    for (int i = 0; i < count; ++i) {
      // A short fade at both ends keeps the tone from clicking.
      const double fade = std::min({1.0, i / 200.0, (count - i) / 200.0});
      // The 0.4 keeps peaks near 13106, well inside 16 bits.
      const double v = std::sin(2 * M_PI * n.hz * i / kRate) * 0.4 * fade;
      samples.push_back(static_cast<std::int16_t>(v * 32767));
    }
  }
  std::ofstream o(path, std::ios::binary);
  const std::uint32_t bytes = static_cast<std::uint32_t>(samples.size() * 2);
  // The size field leaves out its own 8 leading bytes, hence 36 of the 44-byte header.
  o.write("RIFF", 4); put32(o, 36 + bytes); o.write("WAVE", 4);
  o.write("fmt ", 4); put32(o, 16); put16(o, 1); put16(o, 1);
  put32(o, kRate); put32(o, kRate * 2); put16(o, 2); put16(o, 16);
  o.write("data", 4); put32(o, bytes);
  for (std::int16_t s : samples) put16(o, static_cast<std::uint16_t>(s));
  // A failed open, as in a folder that does not exist, sticks in the stream until here.
  return static_cast<bool>(o);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_sounds FOLDER\n";
    return 2;
  }
  const std::string dir = argv[1];
  const std::pair<const char*, std::vector<Note>> sounds[] = {
      {"arrows.wav", {{880, 0.05}}},
      {"enter.wav", {{660, 0.06}, {990, 0.09}}},
      {"SAPI.wav", {{523, 0.12}}},
      {"NVDA.wav", {{523, 0.08}, {659, 0.12}}},
      {"WE.wav", {{523, 0.08}, {659, 0.08}, {784, 0.12}}},
      {"JAWS.wav", {{784, 0.08}, {523, 0.12}}},
  };
  for (const auto& [name, notes] : sounds) {
    if (!writeWav(dir + "/" + name, notes)) {
      std::cerr << "make_sounds: cannot write " << dir << "/" << name << "\n";
      return 1;
    }
  }
  return 0;
}
