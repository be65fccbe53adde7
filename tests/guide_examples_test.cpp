// Every example game of the author's guide checks clean, and where the guide
// shows a turn, the scripted player prints exactly the lines shown.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "author/check.h"
#include "author/command_line.h"
#include "fixture.h"

namespace vt::author {
namespace {

// kind is the rest of the fence line after the three backticks and is compared exactly, so "cards
// " with a trailing space would be another kind.
struct Block {
  std::string kind;  // the fence's info word: cards, keys, transcript, ...
  std::vector<std::string> lines;
  int line = 0;  // of the opening fence, for messages
};

// One flag flips at each line that begins with a fence, so opening and closing fences are told
// apart by turn alone. A block left open runs to the end of the file and is still returned. A
// guide that cannot be opened gives no blocks, which the minimum number of games in the test then
// catches.
std::vector<Block> fencedBlocks(const std::string& path) {
  std::ifstream in(path);
  std::vector<Block> blocks;
  std::string line;
  bool inside = false;
  for (int n = 1; std::getline(in, line); ++n) {
    if (line.rfind("```", 0) == 0) {
      if (!inside) blocks.push_back({line.substr(3), {}, n});
      inside = !inside;
    } else if (inside) {
      blocks.back().lines.push_back(line);
    }
  }
  return blocks;
}

// cards is a copy, but keys and transcript point into the vector given to examples(), so that
// vector must outlive the examples and must not be resized meanwhile.
struct Example {
  Block cards;
  const Block* keys = nullptr;
  const Block* transcript = nullptr;
};

// Keys and transcripts attach to the nearest cards block before them. A second one of the same
// kind replaces the first, and one ahead of the first cards block is dropped.
std::vector<Example> examples(const std::vector<Block>& blocks) {
  std::vector<Example> found;
  for (const Block& b : blocks) {
    if (b.kind == "cards")
      found.push_back({b});
    else if (!found.empty() && b.kind == "keys")
      found.back().keys = &b;
    else if (!found.empty() && b.kind == "transcript")
      found.back().transcript = &b;
  }
  return found;
}

// Stand-ins for the media an example names, so that the check finds them.
void addMedia(const test::GameFolder& folder, const std::vector<std::string>& lines) {
  for (const std::string& l : lines) {
    for (const char* key : {"MP3=", "WAV="}) {
      for (std::size_t at = l.find(key); at != std::string::npos; at = l.find(key, at + 1)) {
        // Both keys are four characters long, hence at + 4. In "[WAV=a.wav]" the name ends at the
        // bracket; a line such as "MP3=Map1.mp3" has none, so the name runs to the end of the
        // line.
        const std::size_t from = at + 4, end = l.find(']', from);
        folder.write(l.substr(from, end == std::string::npos ? std::string::npos : end - from),
                     "stand-in");
      }
    }
  }
}

TEST(GuideExamples, CheckCleanAndPlayAsShown) {
  const std::vector<Block> blocks = fencedBlocks(std::string(VT_SOURCE_DIR) + "/docs/authoring.md");
  const std::vector<Example> games = examples(blocks);
  ASSERT_GE(games.size(), 4u);
  int turnsShown = 0;
  for (const Example& e : games) {
    const std::string where = "guide line " + std::to_string(e.cards.line);
    test::GameFolder folder;
    folder.cards(e.cards.lines);
    folder.addMenuSounds();
    addMedia(folder, e.cards.lines);

    const auto source = locateGame(folder.dir());
    ASSERT_TRUE(source) << source.error();
    std::ostringstream findings;
    const CheckResult checked = checkGame(*source);
    printFindings(*source, checked, findings);
    EXPECT_TRUE(checked.findings.empty()) << where << "\n" << findings.str();

    if (!e.transcript) continue;
    ASSERT_TRUE(e.keys) << where << ": a transcript needs its keys";
    ++turnsShown;
    std::string script;
    for (const std::string& k : e.keys->lines) script += k + "\n";
    folder.write("guide.keys", script);
    std::ostringstream out, err;
    ASSERT_EQ(
        runAuthorTool({"play", "--seed", "1", "--keys", folder.path("guide.keys"), folder.dir()},
                      out, err),
        0)
        << where << ": " << err.str();
    std::vector<std::string> played;
    std::istringstream lines(out.str());
    for (std::string l; std::getline(lines, l);) played.push_back(l);
    const std::vector<std::string>& shown = e.transcript->lines;
    ASSERT_GE(played.size(), shown.size()) << where << "\n" << out.str();
    // The guide may leave out the start of the output: with 12 lines played and 5 shown, the last
    // 5 are compared. The size check above keeps the iterator from going before begin().
    const std::vector<std::string> tail(played.end() - static_cast<std::ptrdiff_t>(shown.size()),
                                        played.end());
    EXPECT_EQ(tail, shown) << where << ": the scripted player printed\n" << out.str();
  }
  // Without this floor a changed fence word could leave no transcript to compare, and the test
  // would still pass.
  EXPECT_GE(turnsShown, 3);
}

}  // namespace
}  // namespace vt::author
