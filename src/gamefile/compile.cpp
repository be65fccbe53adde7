#include "gamefile/compile.h"

#include "app/form1.h"
#include "base/text.h"
#include "gamefile/gamelines.h"

namespace vt {

void Form1::compilegame() {
  const auto answer = msgbox(
      "Compile this game?  This will create a file called Output.exe, which you can rename to "
      "whatever you wish, that will contain all of your game and card information.  This will "
      "allow people to double click the executable and play the game without having your "
      "original text file of card data.",
      "Compile", platform::ButtonSet::YesNo);
  if (answer != platform::BoxAnswer::Yes) return;

  // Output.exe is only ever replaced whole, so a failure leaves it as it was.
  auto failed = [&](const std::string& why) {
    msgbox("Compile failed: " + why + ".  Output.exe was not changed.");
  };
  const std::string runtimePath = apppath + "/dd.dat";
  const std::string cardsPath = apppath + "/cards.txt";
  const std::string outputPath = apppath + "/Output.exe";
  if (!port.files.exists(runtimePath)) return failed("dd.dat is missing");
  // By the file, not the name: through a link the game would replace its
  // own runtime or source.
  if (port.files.sameFile(outputPath, runtimePath)) return failed("Output.exe is dd.dat itself");
  // No more than a compiled game may hold: a bigger runtime fails below.
  const auto runtimeBytes = port.files.readHead(runtimePath, limits::kMaxGameFileBytes + 1);
  if (!runtimeBytes) return failed(runtimeBytes.error());
  if (gamefile::holdsMarker(*runtimeBytes))
    return failed("dd.dat already holds a compiled game; put a clean runtime in its place");
  doevents();
  if (!port.files.exists(cardsPath)) return failed("cards.txt is missing");
  if (port.files.sameFile(outputPath, cardsPath)) return failed("Output.exe is cards.txt itself");
  const auto cards = gamefile::readGameFile(port.files, cardsPath, "cards.txt");
  if (!cards) return failed(cards.error());
  const lines::LineRange cardsLines(*cards);
  if (const std::size_t line = gamefile::firstMarkerLine(cardsLines))
    return failed("line " + text::numtext(static_cast<std::int64_t>(line)) + " of cards.txt: " +
                  gamefile::markerLineError());
  const auto compiled = gamefile::compiledBytes(*runtimeBytes, cardsLines);
  if (!compiled) return failed(compiled.error());
  if (auto s = port.files.writeBytesAtomic(outputPath, *compiled, runtimePath); !s)
    return failed(s.error);
  doevents();
  msgbox("Game compiled");
}

}  // namespace vt
