#pragma once
#include <iosfwd>
#include <string>

namespace vt::author {

struct CompileOptions {
  std::string runtime;  // empty: dd.dat in the program folder
  std::string output;   // empty: Output.exe in the program folder
};

// vantorel-author compile: the bytes the in-game compile command writes,
// written the same safe way. 1 when they cannot be.
int compileCommand(const std::string& path, const CompileOptions& options, std::ostream& out,
                   std::ostream& err);

}  // namespace vt::author
