#include <cmath>
#include <utility>

#include "app/form1.h"
#include "base/text.h"
#include "audio/mp3DX8directshow.h"

namespace vt {

void Form1::Form_Load() {
  port.random.seed(static_cast<std::uint64_t>(std::floor(port.clock.timeOfDay() * 1000)));
  engineversion = "0.3b";
  speech.reviewpos = 0;
  speech.reviewbuffer.clear();

  speech.sapiok = 0;
  setupsapi();
  speech.sapirate = 2;
  if (speech.sapiok == 1)
    port.voice.setRate(static_cast<int>(speech.sapirate))
        .ignore("a voice once created takes every rate");
  loadjaws();

  // Shows its own message and ends the program when the device cannot start.
  startsound();
  loadprogress();  // keeps the defaults when there is no settings file
  // A saved screen-reader mode without its server: nothing would be heard.
  const bool jawsmissing = speech.speechmode == 3 && speech.jawsok != 1;
  if (jawsmissing) jawsfallback();

  play.menuid = 0;
  play.menupos = 0;
  startusout();
  if (game.gametitle.empty()) game.gametitle = "Untitled game";
  sayit(game.gametitle + ".  Using Orvath's Vantorel engine, version " + engineversion + ".");
  if (jawsmissing) sayit(kJawsMissing, false);
  play.menuid = 10;
  play.menupos = 0;
}

void Form1::startusout() {
  mp3->musicvolume = 100;
  game = {};
  play = {};

  loadcards(port.files.executableName());
  if (game.cardcount != 0) {
    testingphase = 0;
  } else {
    testingphase = 1;
    msgbox("Testing phase.  Loading in data from the file cards.txt");
    loadcards("cards.txt");
    if (game.cardcount == 0) {
      msgbox("No cards found or no cards.txt file is present.  Exiting program.");
      endprogram();
    }
    msgbox(text::numtext(game.cardcount) + " total cards loaded from cards.txt");
    msgbox("Testing phase allows you to test your design before compiling your game.  "
           "When you are ready to compile, hold Shift and press Spacebar.");
  }

  // Swapped, not moved: newgame's copy then goes into the table that
  // stood in `loaded`, and a thousand card slots are neither freed nor
  // made again.
  std::swap(loaded.game, game);
  std::swap(loaded.play, play);
  newgame();
  if (testingphase == 1)
    msgbox(text::numtext(static_cast<std::int64_t>(play.List1.size())) +
           " cards in the starting deck");
  if (!drawcard()) {
    msgbox("No starting card found.  Mark at least one card with [Start] in its first action line.  "
           "Exiting program.");
    endprogram();
  }
}

}  // namespace vt
