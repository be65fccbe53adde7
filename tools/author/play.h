#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/headless/headless.h"

namespace vt::author {

// The executable path the engine runs as for PATH: a compiled game file runs
// as itself; a folder runs as a runtime standing in it with no game section.
std::string executableFor(const std::string& path);

// Runs the engine on a headless platform from its load event until it ends,
// writing "exit" or "end" last. Returns the exit status (2 for a bad script).
int runGame(platform::headless::HeadlessPlatform& hp, std::ostream& err);

// vantorel-author play [options] PATH
int playCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace vt::author
