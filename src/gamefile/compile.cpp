#include "gamefile/compile.h"

#include "app/form1.h"
#include "gamefile/gamelines.h"

namespace vt {

namespace gamefile {

std::string compiledBytes(const std::string& runtimeBytes,
                          const std::vector<std::string>& cardsLines) {
  std::size_t size = runtimeBytes.size() + codeMarker().size() + 2;
  for (const std::string& line : cardsLines) size += line.size() + 2;
  std::string bytes;
  bytes.reserve(size);
  bytes += runtimeBytes;
  bytes += codeMarker();
  bytes += "\r\n";
  for (const std::string& line : cardsLines) {
    if (line.empty()) continue;
    bytes += line;
    bytes += "\r\n";
  }
  return bytes;
}

}  // namespace gamefile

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
  if (!port.files.exists(runtimePath)) return failed("dd.dat is missing");
  const auto runtimeBytes = port.files.readBytes(runtimePath);
  if (!runtimeBytes) return failed(runtimeBytes.error());
  doevents();
  if (!port.files.exists(cardsPath)) return failed("cards.txt is missing");
  const auto cardsLines = port.files.readLines(cardsPath);
  if (!cardsLines) return failed(cardsLines.error());
  if (auto s = port.files.writeBytesAtomic(apppath + "/Output.exe",
                                           gamefile::compiledBytes(*runtimeBytes, *cardsLines),
                                           runtimePath);
      !s)
    return failed(s.error);
  doevents();
  msgbox("Game compiled");
}

}  // namespace vt
