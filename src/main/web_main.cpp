// The engine runtime in a web page: the page has put the game in /game and
// decoded its media; the program plays it as the desktop one would.
#include "app/form1.h"
#include "platform/web/web_platform.h"

int main() {
  vt::platform::web::WebPlatform page;
  vt::Form1 form(page.ports());
  try {
    form.Form_Load();
    form.run();
  } catch (const vt::ProgramEnd&) {
  }
  page.ended();
  return 0;
}
