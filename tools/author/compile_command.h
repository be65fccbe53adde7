#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace vt::author {

// vantorel-author compile PATH [--runtime FILE] [--output FILE]: the bytes
// the in-game compile command writes, written the same safe way.
int compileCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace vt::author
