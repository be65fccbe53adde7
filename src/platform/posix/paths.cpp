/*
 * Finds the file on disk that a path with backslashes or different letter case means. The mended
 * path is tried as it stands first; only when that name is missing does a walk below the root
 * begin. Each component found there becomes the folder in which the next is looked up.
 */
#include "platform/posix/paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <optional>
#include <vector>

#include "base/text.h"
#include "platform/unique_handle.h"

namespace vt::platform::posix {

namespace {

// lstat does not follow links, so a symbolic link counts as present even when its target is gone.
bool present(const std::string& p) {
  struct stat st;
  return ::lstat(p.c_str(), &st) == 0;
}

// The entry of `dir` whose name equals `name` without regard to case.
std::optional<std::string> findFolded(const std::string& dir, const std::string& name) {
  const UniquePtr<DIR, ::closedir> d(::opendir(dir.empty() ? "/" : dir.c_str()));
  if (!d) return std::nullopt;
  while (dirent* e = ::readdir(d.get()))
    if (text::iequals(e->d_name, name)) return e->d_name;
  return std::nullopt;
}

std::string slashes(std::string p) {
  for (char& c : p)
    if (c == '\\') c = '/';
  // Doubled separators mean nothing here.
  std::string out;
  for (char c : p)
    if (!(c == '/' && !out.empty() && out.back() == '/')) out += c;
  return out;
}

}  // namespace

std::string resolvePath(const std::string& path, const std::string& root) {
  const std::string p = slashes(path);
  if (present(p)) return p;
  const std::string r = slashes(root);
  // The character after the root must be a separator, or root /games/a would also take in
  // /games/ab.
  if (r.empty() || p.compare(0, r.size(), r) != 0 ||
      (p.size() > r.size() && p[r.size()] != '/'))
    return p;
  std::string current = r;
  std::size_t at = r.size();
  while (at < p.size()) {
    if (p[at] == '/') ++at;
    const std::size_t end = std::min(p.find('/', at), p.size());
    const std::string part = p.substr(at, end - at);
    at = end;
    if (part.empty()) continue;
    std::string candidate = current + "/" + part;
    // An exact name wins over one that differs in case.
    if (!present(candidate)) {
      const auto found = findFolded(current, part);
      if (!found) return p;
      candidate = current + "/" + *found;
    }
    current = candidate;
  }
  return current;
}

}  // namespace vt::platform::posix
