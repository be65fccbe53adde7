#pragma once
#include <iosfwd>
#include <string>

#include "platform/headless/headless.h"

namespace vt::author {

// The executable path the engine runs as for PATH: a compiled game file runs
// as itself; a folder, or the cards.txt in it, runs as a runtime standing in
// the folder with no game section, so the game is in its testing phase.
std::string executableFor(const std::string& path);

// Runs the engine on a headless platform from its load event until it ends,
// writing "exit" or "end" last. Returns the exit status: 1 when the program
// ended during start-up (the game did not load), 2 for a bad script.
int runGame(platform::headless::HeadlessPlatform& hp, std::ostream& err);

// vantorel-author play: `keys` names the key script, "-" standard input,
// empty none. 1 when the game did not load, 2 when PATH or the script is
// wrong.
int playCommand(const std::string& path, const std::string& keys,
                platform::headless::Options options, std::ostream& out, std::ostream& err);

}  // namespace vt::author
