#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace vt::author {

// vantorel-author COMMAND [options]: `args` without the program name. Runs
// the command and returns its exit status; a bad command line is status 2
// with one line on `err`, --help prints the usage on `out` and is status 0.
// `tool` is how a command line printed for the author runs the tool again.
int runAuthorTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                  const std::string& tool = "vantorel-author");

// How to run the tool again from the same folder, from its argv[0]: as given
// when that holds a "/" or the search path finds this program by it;
// otherwise the program's own absolute path (`self`).
std::string toolCommand(const std::string& argv0, const std::string& self);

}  // namespace vt::author
