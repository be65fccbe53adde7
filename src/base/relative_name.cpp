/*
 * Works out where a file name leads relative to a folder, and rewrites it without its dot parts.
 * The public functions walk the parts that partsOf cuts at either slash, so they agree on what a
 * part is. reachOf counts depth along the walk, while folded keeps the surviving parts as a stack.
 */
#include "base/relative_name.h"

#include <vector>

namespace vt::names {

namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

std::vector<std::string_view> partsOf(std::string_view name) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // The extra turn at i == size() closes the last part: "a//b" gives "a", "" and "b".
  for (std::size_t i = 0; i <= name.size(); ++i) {
    if (i < name.size() && !isSeparator(name[i])) continue;
    parts.push_back(name.substr(start, i - start));
    start = i + 1;
  }
  return parts;
}

bool isDrive(std::string_view name) {
  const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  return name.size() >= 2 && letter(name[0]) && name[1] == ':';
}

}  // namespace

Reach reachOf(std::string_view name) {
  if (isDrive(name)) return Reach::Drive;
  int depth = 0;
  for (std::string_view part : partsOf(name)) {
    if (part == "..") {
      // Tested at each part, not at the end: "a/../../b" counts 1, 0, -1 and is Above, though "b"
      // would bring it back to 0.
      if (--depth < 0) return Reach::Above;
    } else if (!part.empty() && part != ".") {
      ++depth;
    }
  }
  return !name.empty() && isSeparator(name[0]) ? Reach::FromRoot : Reach::Inside;
}

bool climbs(std::string_view name) {
  for (std::string_view part : partsOf(name))
    if (part == "..") return true;
  return false;
}

std::string folded(std::string_view name) {
  std::vector<std::string_view> kept;
  for (std::string_view part : partsOf(name)) {
    if (part == "..") {
      // With nothing left to take back the ".." is dropped, so "../a" gives "a"; only reachOf
      // tells the two apart.
      if (!kept.empty()) kept.pop_back();
    } else if (!part.empty() && part != ".") {
      kept.push_back(part);
    }
  }
  std::string out;
  for (std::string_view part : kept) {
    if (!out.empty()) out += '/';
    out += part;
  }
  return out;
}

}  // namespace vt::names
