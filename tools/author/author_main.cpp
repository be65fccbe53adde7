#include <iostream>
#include <string>
#include <vector>

#include "author/command_line.h"

int main(int argc, char** argv) {
  return vt::author::runAuthorTool(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                                   std::cerr);
}
