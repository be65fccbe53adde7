#pragma once
#include <string>

#include "app/form1.h"
#include "platform/headless/headless.h"

namespace vt::author {

// Where the author tools find a game: a program folder, the cards.txt in it,
// or a compiled game file.
struct GameSource {
  std::string path;        // as the author gave it
  std::string shown;       // the game file as findings name it
  std::string folder;      // the program folder
  std::string executable;  // what the engine runs as
  std::string loaderName;  // the name loadcards reads (cards.txt or the game file)
  bool compiled = false;
};

// Fails when PATH is none of the three.
Result<GameSource> locateGame(const std::string& path);

// Headless options for one run of the engine on the game: no media decoded,
// nothing shown.
platform::headless::Options quietOptions(const GameSource& source);

// The game as the engine loads it, on a quiet headless backend: its title,
// its lines, its cards.
struct LoadedGame {
  explicit LoadedGame(const GameSource& source);
  platform::headless::HeadlessPlatform hp;
  Form1 form;
};

}  // namespace vt::author
