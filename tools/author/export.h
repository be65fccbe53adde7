#pragma once
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "base/status.h"

namespace vt::author {

struct ExportOptions {
  std::string output;    // empty: the game's file name with .html, in the game folder
  std::string runtime;   // the page template; empty: web/vantorel-web.html beside the tool
  bool jspi = false;     // web/vantorel-web-jspi.html instead, when no runtime is named
  bool testing = false;  // cards.txt instead of the compiled game: the testing phase
};

// A file of the page's game folder: its path there ("/" between the parts)
// and its bytes.
using PageFile = std::pair<std::string, std::string>;

// The page's game as JSON, {"name":NAME,"files":[[PATH,BASE64],...]}, with
// every "<" written as \u003c so no text can close the element holding it.
// The name and the paths must be UTF-8.
std::string gameJson(const std::string& name, const std::vector<PageFile>& files);

// The template page with the JSON of its one game element replaced; fails
// when the page does not hold exactly one.
Result<std::string> fillTemplate(const std::string& page, const std::string& json);

// vantorel-author export PATH: one web page that plays the game, with the
// media it names and the menu sounds. 1 when the game names files the
// folder lacks or that lie outside it (the page is written without them),
// or when the page cannot be written; 2 when PATH is no game.
int exportCommand(const std::string& path, const ExportOptions& options, std::ostream& out,
                  std::ostream& err);

}  // namespace vt::author
