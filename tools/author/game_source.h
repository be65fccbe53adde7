#pragma once
#include <string>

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

}  // namespace vt::author
