#pragma once
#include <string>
#include <string_view>

namespace vt {

// The output boundary: text that is valid UTF-8 passes as it is, anything
// else is read as Windows-1252.
std::string toUtf8(std::string_view bytes);
bool isValidUtf8(std::string_view bytes);
// No byte above 0x7F: each character is one byte, whatever the encoding.
bool isAscii(std::string_view bytes);

}  // namespace vt
