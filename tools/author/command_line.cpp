/*
 * Turns the arguments of the authors' tool into one command and hands back that command's exit
 * status. runAuthorTool builds a CLI11 app whose options are tied by the add functions to fields
 * of one Request; parsing fills the Request, and the command that was named then receives its part
 * of it. Numbers pass through wholeNumber on the way, so a bad value ends the run with status 2
 * before a command starts. toolCommand stands apart from the parsing: it finds the words with
 * which a printed command line can start this same program again.
 */
#include "author/command_line.h"

#include <CLI/CLI.hpp>

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <chrono>
#include <cstdint>
#include <limits>
#include <ostream>

#include "author/check.h"
#include "author/compile_command.h"
#include "author/export.h"
#include "author/new_folder.h"
#include "author/package.h"
#include "author/play.h"
#include "author/randomtest.h"
#include "platform/headless/keyscript.h"

namespace vt::author {

namespace {

const std::string kProgram = "vantorel-author";

// What the command line asks for; each command fills its own part.
struct Request {
  // Shared by every command: PATH for those that read a game, FOLDER for "new". One field is
  // enough because at most one command is accepted per run.
  std::string path;
  platform::headless::Options play;
  std::string keys;  // play's key script
  RandomTestOptions random;
  // The help text of --keys-dir names this default in words, so the two have to change together.
  std::string keysDir = ".";
  CompileOptions compile;
  NewFolderOptions newFolder;
  PackageOptions package;
  ExportOptions exportPage;
};

// Plain decimal digits from `least` to `most`, as a transform: the text is
// handed on without leading zeros, because CLI11 itself would read "010" as
// octal.
CLI::Validator wholeNumber(std::uint64_t least, std::uint64_t most) {
  // Attach the result with transform, not check: only a transform passes the rewritten text on to
  // the conversion.
  return CLI::Validator(
      [least, most](std::string& text) -> std::string {
        std::uint64_t n = 0;
        const char* end = text.data() + text.size();
        // from_chars takes no sign, space or base prefix for an unsigned number, and reports a
        // value beyond 64 bits through ec instead of wrapping around.
        const auto [stop, ec] = std::from_chars(text.data(), end, n);
        // The test of stop refuses trailing characters: "12x" parses as 12 but stops at the x. A
        // non-empty return value is CLI11's sign of failure and becomes the error message.
        if (text.empty() || ec != std::errc{} || stop != end || n < least || n > most)
          return text + " is not a whole number from " + std::to_string(least) + " to " +
                 std::to_string(most);
        // "010" was read as ten and leaves here as "10".
        text = std::to_string(n);
        return {};
      },
      "");
}

// Zero is refused, and the upper end still fits a 32-bit int.
const CLI::Validator kCount = wholeNumber(1, 100000000);
const CLI::Validator kJobs = wholeNumber(1, 1024);
// The whole 64-bit range, zero included: 18446744073709551615 passes, one more is refused as out
// of range.
const CLI::Validator kSeed = wholeNumber(0, std::numeric_limits<std::uint64_t>::max());

// `value` shown in an option's description.
std::string byDefault(const std::string& what, int value) {
  // Called while the options are being built, before parsing, so the value shown is the field's
  // initial one.
  return what + " (" + std::to_string(value) + ")";
}

// The option keeps a reference to `path`, so the string must outlive the parse. The empty type
// name keeps CLI11's own type label out of the help.
void addPath(CLI::App& command, std::string& path) {
  command.add_option("PATH", path, "the game folder, its cards.txt or a compiled game")
      ->required()
      ->type_name("");
}

CLI::App* addPlay(CLI::App& app, Request& r) {
  CLI::App* play = app.add_subcommand(
      "play",
      "Runs a game without sound and prints, one line each, what a player would hear and see.");
  // The callback runs only when --seed is given; without it r.play.seed keeps the value it was
  // constructed with.
  play->add_option_function<std::uint64_t>(
          "--seed", [&r](std::uint64_t seed) { r.play.seed = seed; },
          "makes the shuffles repeatable")
      ->type_name("N")
      ->transform(kSeed);
  play->add_option("--keys", r.keys, "the key script; - reads it from standard input")
      ->type_name("FILE");
  play->add_option("--width", r.play.width, byDefault("the window's width", r.play.width))
      ->type_name("PIXELS")
      ->transform(wholeNumber(0, 100000));
  // This flag and --no-sound-device turn a setting off, the other two turn one on; a flag left out
  // changes nothing in r.play.
  play->add_flag_callback(
      "--no-voice", [&r] { r.play.voice = false; }, "as if the own voice could not be created");
  play->add_flag_callback(
      "--screen-reader", [&r] { r.play.screenReader = true; },
      "as if a screen reader were running");
  play->add_flag_callback(
      "--no-sound-device", [&r] { r.play.soundDevice = false; },
      "as if the sound device would not start");
  play->add_flag_callback(
      "--read-only", [&r] { r.play.readOnly = true; },
      "writes nothing into the game folder (no progress.ini, debuglog.txt or Output.exe) and "
      "prints what would have gone into debuglog.txt as log lines");
  addPath(*play, r.path);
  play->footer(platform::headless::keyNamesHelp() +
               "\nExit status 1 when the game did not load, 2 for a bad command line or key "
               "script.");
  return play;
}

CLI::App* addCheck(CLI::App& app, Request& r) {
  CLI::App* check = app.add_subcommand(
      "check",
      "Points at the lines of a game that the engine would stumble on: "
      "FILE:LINE: error|warning: message. Exit status 1 when there is an error.");
  addPath(*check, r.path);
  return check;
}

// A different report every run unless the author asks for one again.
std::uint64_t clockSeed() {
  // The remainder keeps the seed to nine digits at most: a count of 1700000000123456789 gives
  // 123456789.
  return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) %
         1000000000;
}

CLI::App* addRandomtest(CLI::App& app, Request& r) {
  CLI::App* randomtest = app.add_subcommand(
      "randomtest",
      "Plays games with random choices and reports endings, cards never drawn, options never "
      "taken, stuck games and failing actions, with key scripts to replay them. Exit status 1 "
      "when an action failed or no game could start.");
  // Set before parsing, so that a --seed on the command line overwrites it.
  r.random.seed = clockSeed();
  randomtest->add_option("--runs", r.random.runs, byDefault("games to play", r.random.runs))
      ->type_name("N")
      ->transform(kCount);
  randomtest
      ->add_option("--turns", r.random.limit,
                   byDefault("confirmed options per game at most", r.random.limit))
      ->type_name("M")
      ->transform(kCount);
  randomtest
      ->add_option("--seed", r.random.seed, "the same seed gives the same report (from the clock)")
      ->type_name("S")
      ->transform(kSeed);
  // Zero means that no number was chosen, which the help describes as all cores. kJobs starts at
  // 1, so zero cannot be typed and stays distinct from a real choice.
  r.random.jobs = 0;
  randomtest
      ->add_option("--jobs", r.random.jobs,
                   "games played at once; the report is the same for any number (all cores)")
      ->type_name("N")
      ->transform(kJobs);
  randomtest->add_option("--keys-dir", r.keysDir, "where the key scripts go (the current folder)")
      ->type_name("DIR");
  addPath(*randomtest, r.path);
  return randomtest;
}

CLI::App* addCompile(CLI::App& app, Request& r) {
  CLI::App* compile = app.add_subcommand(
      "compile",
      "Writes the compiled game, as Shift+Space does in the testing phase: dd.dat and the "
      "folder's cards.txt into Output.exe. Exit status 1 when it cannot.");
  // The defaults in these parentheses are written by hand, not made by byDefault, so a changed
  // default needs its text changed here too.
  compile->add_option("--runtime", r.compile.runtime, "the runtime (dd.dat in the folder)")
      ->type_name("FILE");
  compile
      ->add_option("--output", r.compile.output, "the compiled game (Output.exe in the folder)")
      ->type_name("FILE");
  addPath(*compile, r.path);
  return compile;
}

CLI::App* addNew(CLI::App& app, Request& r) {
  CLI::App* command = app.add_subcommand(
      "new",
      "Makes a testing folder: the runtime (vantorel), dd.dat, the menu sounds and a starter "
      "cards.txt of three cards. Exit status 1 when FOLDER already holds a cards.txt (nothing "
      "is changed) or when this build has no runtime to copy (the rest is made).");
  command
      ->add_option("--from", r.newFolder.from,
                   "where vantorel, dd.dat and sounds/menu are (the tool's own folder)")
      ->type_name("DIR");
  // Not addPath, because this argument names a folder to be made rather than an existing game.
  command->add_option("FOLDER", r.path, "the folder to make")->required()->type_name("");
  return command;
}

CLI::App* addPackage(CLI::App& app, Request& r) {
  CLI::App* command = app.add_subcommand(
      "package",
      "Makes a folder a player can run as it is: the compiled game, named after its title, "
      "every WAV and MP3 the game names in their places, and the menu sounds. Exit status 1 "
      "when the game names files the folder lacks or that lie outside it (the package is made "
      "without them), or when it cannot be made.");
  command
      ->add_option("--output", r.package.output, "the folder to fill (package in the game folder)")
      ->type_name("DIR");
  command
      ->add_option("--target", r.package.target,
                   "the players' system: linux, or windows (the game file ends in .exe)")
      ->check(CLI::IsMember({"linux", "windows"}))
      ->type_name("SYSTEM");
  command
      ->add_option("--runtime", r.package.runtime,
                   "the runtime (dd.dat in the folder; for windows the Windows program's dd.dat)")
      ->type_name("FILE");
  addPath(*command, r.path);
  return command;
}

CLI::App* addExport(CLI::App& app, Request& r) {
  CLI::App* command = app.add_subcommand(
      "export",
      "Writes one web page that plays the game in any browser, from a web server or opened as "
      "a file: the web runtime, the compiled game, every WAV and MP3 the game names and the "
      "menu sounds. Exit status 1 when the game names files the folder lacks or that lie "
      "outside it (the page is written without them), or when it cannot be written.");
  command
      ->add_option("--output", r.exportPage.output,
                   "the page (the game's title with .html, in the game folder)")
      ->type_name("FILE");
  command
      ->add_option("--runtime", r.exportPage.runtime,
                   "the web runtime's page (web/vantorel-web.html beside the tool)")
      ->type_name("TEMPLATE");
  // excludes looks --runtime up by name among the options already added, so that option has to
  // come first. Giving both is a parse error, whichever is typed first.
  command
      ->add_flag("--jspi", r.exportPage.jspi,
                 "the smaller page (web/vantorel-web-jspi.html beside the tool), which plays only "
                 "in browsers with JSPI (Chromium's among them); elsewhere it tells the player so")
      ->excludes("--runtime");
  command->add_flag(
      "--testing", r.exportPage.testing,
      "the testing phase instead: the page holds cards.txt, and Shift+Space offers the players' "
      "page for download");
  addPath(*command, r.path);
  return command;
}

std::string nameOf(const CLI::App& app) {
  // Holds the commands met during parsing, not all that exist. After a bad option of play the
  // result is "vantorel-author play", so the error points to that command's help; before any
  // command it is the program's name alone.
  const auto commands = app.get_subcommands();
  return commands.empty() ? kProgram : kProgram + " " + commands.front()->get_name();
}

}  // namespace

std::string toolCommand(const std::string& argv0, const std::string& self) {
  // A name with a slash is never looked up in PATH, so it works again from the same folder as it
  // stands.
  if (argv0.find('/') != std::string::npos) return argv0;
  struct stat mine;
  if (!argv0.empty() && ::stat(self.c_str(), &mine) == 0) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    // `<=` lets the empty entry after a trailing colon be visited: "/bin:" yields "/bin", then "",
    // which is searched as the current folder.
    for (std::size_t at = 0; at <= dirs.size();) {
      // find returns npos for the last entry; min turns that into the end of the string.
      const std::size_t colon = std::min(dirs.find(':', at), dirs.size());
      const std::string dir = dirs.substr(at, colon - at);
      struct stat found;
      // The first match is the one the shell runs.
      if (::stat(((dir.empty() ? "." : dir) + "/" + argv0).c_str(), &found) == 0 &&
          S_ISREG(found.st_mode) && (found.st_mode & 0111)) {
        // Device and inode are compared rather than paths, so a symbolic or hard link to this
        // program counts as the same one.
        if (found.st_dev == mine.st_dev && found.st_ino == mine.st_ino) return argv0;
        // Another program comes first under this name, so typing argv0 would start that one; later
        // entries no longer matter and `self` is used.
        break;
      }
      at = colon + 1;
    }
  }
  return self.empty() ? argv0 : self;
}

int runAuthorTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                  const std::string& tool) {
  CLI::App app("Tools for Vantorel game authors.", kProgram);
  // Zero commands pass the parser, so that a bare call reaches the message at the end of this
  // function.
  app.require_subcommand(0, 1);
  app.get_formatter()->label("SUBCOMMAND", "COMMAND");
  // As before CLI11: a repeated option counts with its last value.
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);

  // The options hold references into r, so it has to live until parsing is over.
  Request r;
  r.random.tool = tool;
  r.newFolder.tool = tool;
  // A subcommand copies the app's option defaults and formatter when it is created, so the
  // settings above must come before these calls.
  CLI::App* newFolder = addNew(app, r);
  CLI::App* play = addPlay(app, r);
  CLI::App* check = addCheck(app, r);
  CLI::App* randomtest = addRandomtest(app, r);
  CLI::App* compile = addCompile(app, r);
  CLI::App* package = addPackage(app, r);
  CLI::App* exportPage = addExport(app, r);
  for (CLI::App* command : {newFolder, play, check, randomtest, compile, package, exportPage})
    command->group("Commands");
  // The empty group hides this command from the help's list.
  CLI::App* help = app.add_subcommand("help", "the same as --help")->group("");
  // Subcommands inherit the footer that is set when they are created; setting it last keeps this
  // line out of their own help.
  app.footer(kProgram + " COMMAND --help lists the options of a command.");

  try {
    // This overload of parse takes its arguments from the back of the vector, hence the reversed
    // copy.
    app.parse(std::vector<std::string>(args.rbegin(), args.rend()));
  } catch (const CLI::CallForHelp&) {
    // help() passes on to the command that was parsed, so "play --help" prints the options of
    // play. This catch must precede the next one, because CallForHelp derives from ParseError.
    out << app.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    err << nameOf(app) << ": " << e.what() << " (see " << nameOf(app) << " --help)\n";
    return 2;
  }
  // An App converts to true when its command was parsed, so at most one of these branches is
  // taken.
  if (*play) return playCommand(r.path, r.keys, std::move(r.play), out, err);
  if (*check) return checkCommand(r.path, out, err);
  if (*randomtest) return randomtestCommand(r.path, r.random, r.keysDir, out, err);
  if (*compile) return compileCommand(r.path, r.compile, out, err);
  if (*newFolder) return newFolderCommand(r.path, r.newFolder, out, err);
  if (*package) return packageCommand(r.path, r.package, out, err);
  if (*exportPage) return exportCommand(r.path, r.exportPage, out, err);
  if (*help) {
    // app.help() would describe the "help" command itself here, since that is the one parsed;
    // asking the formatter directly prints the program's own help.
    out << app.get_formatter()->make_help(&app, kProgram, CLI::AppFormatMode::Normal);
    return 0;
  }
  err << kProgram << ": a command is required (see " << kProgram << " --help)\n";
  return 2;
}

}  // namespace vt::author
