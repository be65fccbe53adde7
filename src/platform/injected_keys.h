#pragma once
#include <map>

namespace vt::platform {

// Key presses the program synthesised itself (the read-title chord). They
// reach the program's own window too; the window drops them, so a binding
// on T cannot hear the chord's T. Shared by the backends that inject keys.
class InjectedKeys {
 public:
  void sent(int virtualKey, double now);
  // True when a key-down is the echo of a synthesised press.
  bool takeEcho(int virtualKey, double now);

 private:
  struct Pending { int count = 0; double until = 0; };
  std::map<int, Pending> pending_;
};

}  // namespace vt::platform
