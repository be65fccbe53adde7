/*
 * Runs one game on the headless platform and turns how it finished into an exit status. A bad path
 * or key script is refused with status 2 before an engine exists. After that the path is mapped to
 * the executable name the engine will see, the platform is built from the options, and the form is
 * loaded and run on it while records stream to the output.
 */
#include "author/play.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "app/form1.h"
#include "base/text.h"
#include "platform/unique_handle.h"

namespace vt::author {

using platform::headless::HeadlessPlatform;
using platform::headless::Options;
using platform::headless::ScriptError;

namespace {

// Works on the text alone: "." and ".." parts and links stay as they are, and an empty path gives
// the working folder with a slash after it.
std::string absolute(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  const platform::AllocatedPtr<char> cwd(::getcwd(nullptr, 0));
  return std::string(cwd ? cwd.get() : ".") + "/" + path;
}

std::optional<std::string> readScript(const std::string& name) {
  std::ostringstream all;
  if (name == "-") {
    all << std::cin.rdbuf();
    return all.str();
  }
  struct stat st;
  if (::stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return std::nullopt;  // opens, but reads nothing
  std::ifstream in(name, std::ios::binary);
  if (!in) return std::nullopt;
  all << in.rdbuf();
  return all.str();
}

}  // namespace

std::string executableFor(const std::string& path) {
  std::string p = absolute(path);
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  struct stat st;
  if (::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return p + "/vantorel";
  // A slash is always found, since the path is absolute by now. With /g/cards.txt it is at 2, so
  // the result is /g/vantorel.
  const std::size_t slash = p.rfind('/');
  if (text::iequals(p.substr(slash + 1), "cards.txt")) return p.substr(0, slash) + "/vantorel";
  return p;
}

// ProgramEnd is the engine's normal way out, so it is caught while the form still exists; `loaded`
// tells an end during Form_Load (status 1) from one during play (status 0). A ScriptError gives 2
// even after loading, and adds no closing record.
int runGame(HeadlessPlatform& hp, std::ostream& err) {
  bool loaded = false;
  try {
    Form1 form(hp.ports());
    try {
      form.Form_Load();
      loaded = true;
      form.run();
    } catch (const ProgramEnd& end) {
      hp.recorder().add(end.why == ProgramEnd::Why::WindowClosed ? "end" : "exit", {});
    }
  } catch (const ScriptError& e) {
    err << "vantorel-author play: " << e.message << "\n";
    return 2;
  }
  if (!loaded) {
    err << "vantorel-author play: the game did not load; the transcript shows why\n";
    return 1;
  }
  return 0;
}

int playCommand(const std::string& path, const std::string& keys, Options options,
                std::ostream& out, std::ostream& err) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    err << "vantorel-author play: no such file or folder: " << path << "\n";
    return 2;
  }
  if (!keys.empty()) {
    std::optional<std::string> script = readScript(keys);
    if (!script) {
      err << "vantorel-author play: cannot read key script " << keys << "\n";
      return 2;
    }
    try {
      platform::headless::checkKeyScript(*script);  // a bad script runs nothing
      options.script = std::move(*script);
    } catch (const ScriptError& e) {
      err << "vantorel-author play: " << e.message << "\n";
      return 2;
    }
  }
  // Must be set before the options are moved into the platform.
  options.executable = executableFor(path);
  HeadlessPlatform hp(std::move(options));
  // Every record is printed as it comes and none is kept, so memory stays
  // flat however long the run.
  hp.recorder().setOutput(&out);
  hp.recorder().setKeeping(false);
  return runGame(hp, err);
}

}  // namespace vt::author
