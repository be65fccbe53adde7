#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/form1.h"
#include "platform/headless/headless.h"

namespace vt::test {

// A temporary program folder, removed again at the end of the test.
class GameFolder {
 public:
  GameFolder();
  ~GameFolder();
  GameFolder(const GameFolder&) = delete;
  GameFolder& operator=(const GameFolder&) = delete;

  const std::string& dir() const { return dir_; }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  // Writes the file (making its folders), bytes as given.
  void write(const std::string& name, const std::string& bytes) const;
  // Writes cards.txt from lines, each ended by CR LF.
  void cards(const std::vector<std::string>& lines) const;
  std::string read(const std::string& name) const;
  bool has(const std::string& name) const;
  // Copies the built menu sounds into sounds/menu.
  void addMenuSounds() const;

 private:
  std::string dir_;
};

// The engine on the headless backend, for one program folder. The engine
// runs as `executable` in that folder (by default a runtime with no game
// section, so the testing phase follows). With `keys`, the synthesised keys
// go there instead of the backend (to watch or answer them).
class Harness {
 public:
  explicit Harness(const GameFolder& folder, platform::headless::Options options = {},
                   const std::string& executable = "vantorel", platform::KeyInjector* keys = nullptr);

  Form1& form() { return *form_; }
  platform::headless::HeadlessPlatform& hp() { return hp_; }
  platform::headless::Recorder& rec() { return hp_.recorder(); }

  // Runs the load event; true when the program ended during it.
  bool load();
  // Queues the key script and runs until it is used up; true when the
  // program ended (END, Escape and yes) rather than running out of keys.
  bool play(const std::string& script);
  // The transcript lines so far, and those of one kind.
  std::vector<std::string> transcript() const { return hp_.recorder().transcript(); }
  std::vector<std::string> said() const;
  // Forgets what was recorded so far.
  void clear() { hp_.recorder().clear(); }

 private:
  platform::headless::HeadlessPlatform hp_;
  platform::Platform ports_;
  std::unique_ptr<Form1> form_;
};

// The whole file, bytes as stored; empty when it cannot be read.
std::string readFile(const std::string& path);

// The files under a folder, as paths relative to it, sorted.
std::vector<std::string> namesIn(const std::string& dir);

// The slots of a full card table with these cards as cards 1, 2, ..., for
// building a CardTable from a literal.
std::vector<Card> cardSlots(std::vector<Card> cards);

// Options with a fixed seed, so that shuffling is repeatable.
platform::headless::Options seeded(std::uint64_t seed = 1);

}  // namespace vt::test
