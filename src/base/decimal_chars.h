#pragma once
#include <optional>
#include <string>
#include <string_view>

// Conversions between doubles and plain decimal text that give the same
// results on every C++ library, the browser's too, which lacks the
// floating-point std::to_chars and std::from_chars.
namespace vt::text {

// The fewest characters, without exponent, that read back as `value`
// exactly ("3", "3.5", "-0.25"), and a value from 2^53 on with all its
// digits ("99999999999999991611392" for 1e23); "inf", "-inf" or "nan".
std::string shortestFixed(double value);

// The nearest double to digits with an optional sign and fraction, already
// checked for that syntax. Nothing when it overflows or a nonzero text
// underflows to zero.
std::optional<double> readFixed(std::string_view digits);

}  // namespace vt::text
