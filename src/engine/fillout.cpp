#include "app/form1.h"

namespace vt {

std::string Form1::fillout(const std::string& tempm) const { return tempm; }

}  // namespace vt
