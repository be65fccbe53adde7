#include "author/play.h"

#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/form1.h"

namespace vt::author {

using platform::headless::HeadlessPlatform;
using platform::headless::Options;
using platform::headless::ScriptError;

namespace {

std::string absolute(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char* cwd = ::getcwd(nullptr, 0);
  std::string base = cwd ? cwd : ".";
  std::free(cwd);
  return base + "/" + path;
}

bool readScript(const std::string& name, std::string& script) {
  if (name == "-") {
    std::ostringstream all;
    all << std::cin.rdbuf();
    script = all.str();
    return true;
  }
  struct stat st;
  if (::stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return false;  // opens, but reads nothing
  std::ifstream in(name, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  script = all.str();
  return true;
}

const char* kUsage =
    "usage: vantorel-author play [--seed N] [--keys FILE] [--width PIXELS] [--no-voice] "
    "[--screen-reader] [--no-sound-device] PATH";

}  // namespace

std::string executableFor(const std::string& path) {
  std::string p = absolute(path);
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  struct stat st;
  if (::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return p + "/vantorel";
  return p;
}

int runGame(HeadlessPlatform& hp, std::ostream& err) {
  try {
    Form1 form(hp.ports());
    try {
      form.Form_Load();
      form.run();
    } catch (const ProgramEnd& end) {
      hp.recorder().add(end.why == ProgramEnd::Why::WindowClosed ? "end" : "exit", {});
    }
  } catch (const ScriptError& e) {
    err << "vantorel-author play: " << e.message << "\n";
    return 2;
  }
  return 0;
}

int playCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Options options;
  std::string path, keys;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) return false;
      into = args[++i];
      return true;
    };
    std::string v;
    if (a == "--seed") {
      if (!value(v) || v.empty()) { err << kUsage << "\n"; return 2; }
      std::uint64_t seed = 0;
      const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
      if (ec != std::errc{} || end != v.data() + v.size()) {
        err << "vantorel-author play: bad seed " << v << "\n";
        return 2;
      }
      options.seed = seed;
    } else if (a == "--keys") {
      if (!value(keys)) { err << kUsage << "\n"; return 2; }
    } else if (a == "--width") {
      char* end = nullptr;
      if (!value(v)) { err << kUsage << "\n"; return 2; }
      const long w = std::strtol(v.c_str(), &end, 10);
      if (*end || v.empty() || w < 0 || w > 100000) { err << "vantorel-author play: bad width " << v << "\n"; return 2; }
      options.width = static_cast<int>(w);
    } else if (a == "--no-voice") {
      options.voice = false;
    } else if (a == "--screen-reader") {
      options.screenReader = true;
    } else if (a == "--no-sound-device") {
      options.soundDevice = false;
    } else if (!a.empty() && a[0] == '-' && a != "-") {
      err << "vantorel-author play: unknown option " << a << "; " << kUsage << "\n";
      return 2;
    } else if (path.empty()) {
      path = a;
    } else {
      err << kUsage << "\n";
      return 2;
    }
  }
  if (path.empty()) { err << kUsage << "\n"; return 2; }
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    err << "vantorel-author play: no such file or folder: " << path << "\n";
    return 2;
  }
  if (!keys.empty()) {
    std::string script;
    if (!readScript(keys, script)) {
      err << "vantorel-author play: cannot read key script " << keys << "\n";
      return 2;
    }
    try {
      options.script = platform::headless::parseKeyScript(script);
    } catch (const ScriptError& e) {
      err << "vantorel-author play: " << e.message << "\n";
      return 2;
    }
  }
  options.executable = executableFor(path);
  HeadlessPlatform hp(std::move(options));
  hp.recorder().setOutput(&out);
  return runGame(hp, err);
}

}  // namespace vt::author
