/*
 * Sets up what a test needs: a temporary folder holding a game's files, and an engine on the
 * headless backend that runs as an executable in it. The harness takes the executable's path from
 * the folder as it is built, so the folder has to exist first. After that, load runs the load
 * event and play queues keys and runs on, both turning ProgramEnd into a return value. What
 * happened meanwhile is in the backend's recorder, from which said picks the spoken lines.
 */
#include "fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace vt::test {

namespace fs = std::filesystem;

// A fresh folder of a random name, made by this call alone (create_directory
// fails on one that exists), so parallel tests never share one.
GameFolder::GameFolder() {
  std::random_device seed;
  std::mt19937_64 pick(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path dir = fs::temp_directory_path() / ("vantorel-test-" + std::to_string(pick()));
    if (fs::create_directory(dir)) {
      dir_ = dir.string();
      return;
    }
  }
  throw std::runtime_error("no temporary folder");
}

GameFolder::~GameFolder() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing, which in a destructor would end
  // the whole test program.
  fs::remove_all(dir_, ec);
}

void GameFolder::write(const std::string& name, const std::string& bytes) const {
  const fs::path p = fs::path(dir_) / name;
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

void GameFolder::cards(const std::vector<std::string>& lines) const {
  std::string bytes;
  for (const std::string& l : lines) bytes += l + "\r\n";
  write("cards.txt", bytes);
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

std::vector<std::string> namesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) names.push_back(fs::relative(e.path(), dir).string());
  // Directory iteration has no fixed order, so without the sort a comparison with a literal list
  // could fail at random.
  std::sort(names.begin(), names.end());
  return names;
}

std::string GameFolder::read(const std::string& name) const { return readFile(path(name)); }

bool GameFolder::has(const std::string& name) const { return fs::exists(fs::path(dir_) / name); }

void GameFolder::addMenuSounds() const {
  fs::create_directories(fs::path(dir_) / "sounds/menu");
  for (const char* s : {"arrows.wav", "enter.wav", "SAPI.wav", "NVDA.wav", "WE.wav", "JAWS.wav"})
    fs::copy_file(fs::path(VT_DIST_DIR) / "sounds/menu" / s, fs::path(dir_) / "sounds/menu" / s,
                  fs::copy_options::overwrite_existing);
}

// The blank card takes slot 0 because cards count from 1: given A and B, they land in slots 1 and
// 2 and blanks follow up to slot kMaxCards. Cards beyond kMaxCards are cut off by the resize.
std::vector<Card> cardSlots(std::vector<Card> cards) {
  cards.insert(cards.begin(), Card{});
  cards.resize(limits::kMaxCards + 1);
  return cards;
}

platform::headless::Options seeded(std::uint64_t seed) {
  platform::headless::Options o;
  o.seed = seed;
  return o;
}

namespace {
platform::Platform withKeys(const platform::Platform& base, platform::KeyInjector* keys) {
  if (!keys) return base;
  return {base.window, base.files, base.clock, base.random, base.voice,
          base.screenReader, *keys, base.sound, base.music, base.trace};
}

platform::headless::Options withExecutable(platform::headless::Options o, const GameFolder& folder,
                                           const std::string& executable) {
  const bool inFolder = executable.empty() || !fs::path(executable).is_absolute();
  o.executable = inFolder ? folder.path(executable) : executable;
  return o;
}
}  // namespace

// Members are built in the order the class declares them, hp_, ports_, form_, and each needs the
// one before it, so that order must stay.
Harness::Harness(const GameFolder& folder, platform::headless::Options options,
                 const std::string& executable, platform::KeyInjector* keys)
    : hp_(withExecutable(std::move(options), folder, executable)),
      ports_(withKeys(hp_.ports(), keys)),
      form_(std::make_unique<Form1>(ports_)) {}

bool Harness::load() {
  try {
    form_->Form_Load();
  } catch (const ProgramEnd&) {
    return true;
  }
  return false;
}

bool Harness::play(const std::string& script) {
  hp_.window().feed(platform::headless::parseKeyScript(script));
  try {
    form_->run();
  } catch (const ProgramEnd& e) {
    // An end for a reason other than Exit returns false, just like running out of keys; load
    // reports true for either.
    return e.why == ProgramEnd::Why::Exit;
  }
  return false;
}

std::vector<std::string> Harness::said() const {
  std::vector<std::string> out;
  for (const auto& f : hp_.recorder().of("say")) out.push_back(f.at(0));
  return out;
}

}  // namespace vt::test
