// The scripted player's command line and key scripts.
#include <gtest/gtest.h>

#include <sstream>

#include "author/command_line.h"
#include "fixture.h"
#include "platform/headless/keyscript.h"
#include "platform/keys.h"

namespace vt::test {
namespace {

using platform::headless::ScriptError;

TEST(KeyScript, TokensGiveTheirKeyCodesAndModifiers) {
  struct Case {
    std::string token;
    int code, shift;
  };
  const Case cases[] = {
      {"Esc", keys::kEscape, 0},
      {"PgDn", keys::kPageDown, 0},
      {"NumPlus", keys::kNumPlus, 0},
      {"Num0", keys::numpad(0), 0},
      {"Num9", keys::numpad(9), 0},
      {"]", keys::kRightBracket, 0},
      {",", keys::kComma, 0},
      {"a", keys::letter('A'), 0},
      {"Z", keys::letter('Z'), 0},
      {"0", keys::digit(0), 0},
      {"9", keys::digit(9), 0},
      {"VK112", keys::functionKey(1), 0},
      {"Shift+]", keys::kRightBracket, keys::kShiftBit},
      {"Alt+t", keys::letter('T'), keys::kAltBit},
      {"Ctrl+Shift+Space", keys::kSpace, keys::kCtrlBit | keys::kShiftBit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    const auto key = platform::headless::parseKeyToken(c.token);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->keyCode, c.code);
    EXPECT_EQ(key->shift, c.shift);
  }
}

TEST(KeyScript, ItemsCommentsAndErrors) {
  const auto items = platform::headless::parseKeyScript("Down # a comment Up\r\n~Esc no\twait 0.5");
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].token, "Down");
  EXPECT_TRUE(items[1].inPause);
  EXPECT_EQ(items[1].token, "Esc");
  EXPECT_FALSE(items[2].yes);
  EXPECT_EQ(items[3].seconds, 0.5);

  for (const char* bad : {"Num10", "Shift+", "Escape", "~", "wait", "wait soon", "wait -1"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(platform::headless::parseKeyScript(bad), ScriptError);
  }
}

TEST(PlayCommand, BadScriptsExitWithStatus2AndOneLine) {
  GameFolder folder;
  folder.addMenuSounds();
  folder.cards({"CARD=one", "TEXT=Card one", "OPTION1=Go", "ACTION1=[Start]"});
  folder.write("unknown.keys", "Down Sideways");
  folder.write("unanswered.keys", "Esc");
  folder.write("stray.keys", "yes");
  struct Case {
    std::string name;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"missing key script", {"--keys", folder.path("none.keys")}},
      {"key script is a folder", {"--keys", folder.dir()}},
      {"unknown token", {"--keys", folder.path("unknown.keys")}},
      {"Yes/No box unanswered", {"--keys", folder.path("unanswered.keys")}},
      {"answer where no box asks", {"--keys", folder.path("stray.keys")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"play"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back(folder.dir());
    std::ostringstream out, err;
    EXPECT_EQ(author::runAuthorTool(args, out, err), 2);
    EXPECT_FALSE(err.str().empty());
    EXPECT_EQ(err.str().find('\n'), err.str().size() - 1) << err.str();
  }
  std::ostringstream out, err;
  EXPECT_EQ(author::runAuthorTool({"play", "--seed", "18446744073709551615", folder.dir()}, out, err), 0)
      << err.str();
}

}  // namespace
}  // namespace vt::test
