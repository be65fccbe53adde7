#pragma once
#include <string>

#include "platform/window.h"

namespace vt::platform {

// What a message box says when it opens, for the own voice: its title, its
// text and its buttons ("Exit.  Exit the game?  Yes or No."). Shared by the
// backends, whatever draws the box.
std::string boxAnnouncement(const std::string& title, const std::string& text, ButtonSet buttons);

}  // namespace vt::platform
