// Whole turns through the scripted player: each folder under
// tests/transcripts holds a key script `keys`, the expected transcript
// `expected`, the player's options in `args` (optional, one a line) and the
// game: a folder `game`, or a file `uses` naming a game folder relative to
// the source tree. Folders whose names start with "_" hold shared games.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "author/command_line.h"
#include "fixture.h"

namespace vt::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);)
    if (!l.empty()) out.push_back(l);
  return out;
}

std::vector<std::string> caseNames() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(fs::path(VT_SOURCE_DIR) / "tests/transcripts"))
    if (e.is_directory() && e.path().filename().string()[0] != '_')
      names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class Transcript : public ::testing::TestWithParam<std::string> {};

TEST_P(Transcript, MatchesExpected) {
  const fs::path source = fs::path(VT_SOURCE_DIR) / "tests/transcripts" / GetParam();
  GameFolder folder;
  folder.addMenuSounds();
  fs::path game = source / "game";
  if (fs::exists(source / "uses")) game = fs::path(VT_SOURCE_DIR) / lines(readFile((source / "uses").string())).at(0);
  fs::copy(game, folder.dir(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);

  std::vector<std::string> args = {"play"};
  if (fs::exists(source / "args")) {
    const std::vector<std::string> options = lines(readFile((source / "args").string()));
    args.insert(args.end(), options.begin(), options.end());
  }
  args.push_back("--keys");
  args.push_back((source / "keys").string());
  args.push_back(folder.dir());

  std::ostringstream out, err;
  const int status = author::runAuthorTool(args, out, err);
  EXPECT_EQ(status, 0) << err.str();
  EXPECT_EQ(lines(out.str()), lines(readFile((source / "expected").string()))) << out.str();
}

INSTANTIATE_TEST_SUITE_P(Scripts, Transcript, ::testing::ValuesIn(caseNames()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace vt::test
