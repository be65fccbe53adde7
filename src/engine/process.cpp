#include "app/form1.h"

namespace vt {

int Form1::process(const std::string& tempm) {
  return runaction(tempm).kind == ActionResult::Kind::Accepted ? 1 : 0;
}
ActionResult Form1::runaction(const std::string&) { return {}; }

}  // namespace vt
