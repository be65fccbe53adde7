#include "author/run_table.h"

#include <map>
#include <optional>
#include <utility>

#include "platform/posix/files_posix.h"

namespace vt::author {

namespace {

// A folder plays as a runtime with no game section. Not the folder's real
// runtime: it has none either, and is megabytes to scan.
std::string runExecutable(const GameSource& source) {
  return source.compiled ? source.executable : source.folder + "/.vantorel-randomtest";
}

}  // namespace

// The game folder as every game of a run sees it: what is read is read once,
// and nothing is written (no error log full of a thousand games' lines).
class RunFiles : public platform::Files {
 public:
  explicit RunFiles(std::string executable) : files_(std::move(executable)) {}

  bool exists(const std::string& path) override {
    auto [it, added] = exists_.try_emplace(path, false);
    if (added) it->second = files_.exists(path);
    return it->second;
  }
  Result<std::string> readBytes(const std::string& path) override {
    return readHead(path, std::string::npos);
  }
  Result<std::string> readHead(const std::string& path, std::size_t maxBytes) override {
    const std::pair key(path, maxBytes);
    auto it = reads_.find(key);
    if (it == reads_.end()) it = reads_.emplace(key, files_.readHead(path, maxBytes)).first;
    return it->second;
  }
  Status writeLinesAtomic(const std::string&, const std::vector<std::string>&) override {
    return {};
  }
  Status appendLine(const std::string&, const std::string&) override { return {}; }
  Status writeBytesAtomic(const std::string&, const std::string&, const std::string&) override {
    return {};
  }
  Status copy(const std::string&, const std::string&) override { return {}; }
  bool sameFile(const std::string& a, const std::string& b) override {
    return files_.sameFile(a, b);
  }
  std::string executablePath() override { return files_.executablePath(); }
  std::string executableFolder() override { return files_.executableFolder(); }
  std::string executableName() override { return files_.executableName(); }

 private:
  platform::posix::PosixFiles files_;
  std::map<std::string, bool> exists_;
  std::map<std::pair<std::string, std::size_t>, Result<std::string>> reads_;  // by path and limit
};

// The program's one generator, as `play --seed` makes it, new for each game.
class GameRandom : public platform::Random {
 public:
  void reset(std::uint64_t seed) { generator_.emplace(seed); }
  void seed(std::uint64_t value) override { generator_->seed(value); }
  double next() override { return generator_->next(); }

 private:
  std::optional<platform::headless::SeededRandom> generator_;
};

RunTable::RunTable(const GameSource& source, bool loadEveryGame)
    : source_(source),
      loadEveryGame_(loadEveryGame),
      files_(std::make_unique<RunFiles>(runExecutable(source))),
      random_(std::make_unique<GameRandom>()) {}

RunTable::~RunTable() = default;

platform::headless::Options RunTable::options() const {
  platform::headless::Options o = quietOptions(source_);
  o.executable = runExecutable(source_);
  return o;
}

Status RunTable::start(std::uint64_t seed) {
  random_->reset(seed);
  if (speech_ && !loadEveryGame_) {
    form_->speech = *speech_;
    form_->newgame();
    (void)form_->drawcard();  // the first start-up drew from the same deck
    return Status::success();
  }
  form_.reset();
  ports_.reset();
  hp_ = std::make_unique<platform::headless::HeadlessPlatform>(options());
  const platform::Platform& p = hp_->ports();
  ports_ = std::make_unique<platform::Platform>(
      platform::Platform{p.window, *files_, p.clock, *random_, p.voice, p.screenReader, p.keys,
                         p.sound, p.music, p.trace});
  form_ = std::make_unique<Form1>(*ports_);
  hp_->recorder().setKeeping(!speech_);
  try {
    form_->Form_Load();
  } catch (const ProgramEnd&) {
    const auto boxes = hp_->recorder().of("box");
    return Status::failure(boxes.empty() ? std::string("start-up ended the program")
                                         : boxes.back().at(1));
  }
  hp_->recorder().setKeeping(false);
  hp_->recorder().clear();
  if (!speech_) speech_ = form_->speech;
  return Status::success();
}

}  // namespace vt::author
