#include <cmath>

#include "app/form1.h"

namespace vt {

bool Form1::drawcard() {
  if (List1.empty()) return false;
  currentcard = List1.front();
  List1.erase(List1.begin());
  return true;
}

void Form1::shufflein(std::vector<int>& list, int n) {
  const double r = port.random.next();
  auto at = static_cast<std::size_t>(std::floor(r * static_cast<double>(list.size())));
  if (at > list.size()) at = list.size();
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), n);
}

}  // namespace vt
