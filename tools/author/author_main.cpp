#include <iostream>
#include <string>
#include <vector>

#include "author/check.h"
#include "author/compile_command.h"
#include "author/play.h"
#include "author/randomtest.h"

namespace {

const char* kHelp =
    "vantorel-author: tools for Vantorel game authors\n"
    "\n"
    "  play [--seed N] [--keys FILE] [--width PIXELS] [--no-voice] [--screen-reader]\n"
    "       [--no-sound-device] PATH\n"
    "      Runs a game folder or compiled game without sound and prints, one line\n"
    "      each, what a player would hear and see.\n"
    "\n"
    "  check PATH\n"
    "      Points at the lines of a game folder, cards.txt or compiled game that the\n"
    "      engine would stumble on: FILE:LINE: error|warning: message.\n"
    "\n"
    "  randomtest PATH [--runs N] [--turns M] [--seed S] [--keys-dir DIR]\n"
    "      Plays N games (1000) of at most M confirmed options (500) with random\n"
    "      choices and reports endings, cards never drawn, options never taken,\n"
    "      stuck games and failing actions, with key scripts to replay them.\n"
    "\n"
    "  compile PATH [--runtime FILE] [--output FILE]\n"
    "      Writes the compiled game, as Shift+Space does in the testing phase:\n"
    "      dd.dat and the folder's cards.txt into Output.exe.\n";

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    std::cout << kHelp;
    return args.empty() ? 2 : 0;
  }
  const std::string command = args[0];
  args.erase(args.begin());
  if (command == "play") return vt::author::playCommand(args, std::cout, std::cerr);
  if (command == "check") return vt::author::checkCommand(args, std::cout, std::cerr);
  if (command == "randomtest") return vt::author::randomtestCommand(args, std::cout, std::cerr);
  if (command == "compile") return vt::author::compileCommand(args, std::cout, std::cerr);
  std::cerr << "vantorel-author: unknown command " << command << "\n" << kHelp;
  return 2;
}
