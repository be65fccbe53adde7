#pragma once
#include <string>
#include <string_view>

namespace vt {

// Standard base64 with padding, no line breaks: how a page carries a file.
std::string base64(std::string_view bytes);

}  // namespace vt
