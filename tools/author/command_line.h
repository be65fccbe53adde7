#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace vt::author {

// vantorel-author COMMAND [options]: `args` without the program name. Runs
// the command and returns its exit status; a bad command line is status 2
// with one line on `err`, --help prints the usage on `out` and is status 0.
int runAuthorTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace vt::author
