#include "base/decimal_chars.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vt::text {

std::string shortestFixed(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  if (value == 0) return "0";
  char buf[400];  // room for the longest double in fixed notation
  // From 2^53 on every double is a whole number, written with all its
  // digits, as the standard libraries do, not rounded to the fewest.
  if (std::fabs(value) >= 0x1p53) {
    std::snprintf(buf, sizeof buf, "%.0f", value);
    return buf;
  }
  // The fewest significant digits that read back exactly: printf rounds
  // correctly, so the first precision that round-trips gives the closest.
  for (int precision = 0; precision < 17; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*e", precision, value);
    if (std::strtod(buf, nullptr) == value) break;
  }
  // buf is "-d.ddde+XX": gather the digits and the exponent.
  const std::string scientific(buf);
  const std::size_t e = scientific.find('e');
  const int exponent = std::atoi(scientific.c_str() + e + 1);
  std::string digits;
  for (std::size_t i = 0; i < e; ++i)
    if (scientific[i] >= '0' && scientific[i] <= '9') digits += scientific[i];
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out = value < 0 ? "-" : "";
  if (exponent < 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out += digits;
    return out;
  }
  const auto whole = static_cast<std::size_t>(exponent) + 1;
  if (digits.size() <= whole) {
    out += digits;
    out.append(whole - digits.size(), '0');
  } else {
    out += digits.substr(0, whole);
    out += '.';
    out += digits.substr(whole);
  }
  return out;
}

std::optional<double> readFixed(std::string_view digits) {
  const std::string text(digits);
  const double value = std::strtod(text.c_str(), nullptr);
  if (std::isinf(value)) return std::nullopt;
  if (value == 0 && text.find_first_of("123456789") != std::string::npos) return std::nullopt;
  return value;
}

}  // namespace vt::text
