#include <cmath>

#include "app/form1.h"
#include "base/text.h"
#include "audio/mp3DX8directshow.h"

namespace vt {

void Form1::Form_Load() {
  port.random.seed(static_cast<std::uint64_t>(std::floor(port.clock.timeOfDay() * 1000)));
  engineversion = "0.3b";
  reviewpos = 0;
  for (std::string& slot : reviewbuffer) slot.clear();

  sapiok = 0;
  setupsapi();
  sapirate = 2;
  if (sapiok == 1)
    port.voice.setRate(static_cast<int>(sapirate)).ignore("a voice once created takes every rate");
  loadjaws();

  // Shows its own message and ends the program when the device cannot start.
  startsound();
  loadprogress();  // keeps the defaults when there is no settings file

  menuid = 0;
  menupos = 0;
  startusout();
  if (gametitle.empty()) gametitle = "Untitled game";
  sayit(gametitle + ".  Using Orvath's Vantorel engine, version " + engineversion + ".");
  menuid = 10;
  menupos = 0;
}

void Form1::startusout() {
  mp3->musicvolume = 100;
  keycount = 0;
  varcount = 0;
  cardcount = 0;
  nextcardtype.clear();
  statgood = statbad = statmoney = stathealth = statpower = 0;

  loadcards(port.files.executableName());
  if (cardcount != 0) {
    testingphase = 0;
  } else {
    testingphase = 1;
    msgbox("Testing phase.  Loading in data from the file cards.txt");
    loadcards("cards.txt");
    if (cardcount == 0) {
      msgbox("No cards found or no cards.txt file is present.  Exiting program.");
      endprogram();
    }
    msgbox(text::numtext(cardcount) + " total cards loaded from cards.txt");
    msgbox("Testing phase allows you to test your design before compiling your game.  "
           "When you are ready to compile, hold Shift and press Spacebar.");
  }

  // Highest number first: each card lands above the bottom one, so the
  // highest starting card ends up last in the deck. Only nameless cards at
  // the very end drop out of cardcount; one before a named card stays.
  for (int i = cardcount; i >= 1; --i) {
    if (text::ifind(cards[i].cardaction[1], "[Start]") != std::string::npos) shufflein(List1, i);
    if (i == cardcount && cards[i].cardname.empty()) --cardcount;
  }

  if (testingphase == 1)
    msgbox(text::numtext(static_cast<std::int64_t>(List1.size())) + " cards in the starting deck");
  if (!drawcard()) {
    msgbox("No starting card found.  Mark at least one card with [Start] in its first action line.  "
           "Exiting program.");
    endprogram();
  }
}

}  // namespace vt
