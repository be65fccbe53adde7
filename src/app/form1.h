#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/deck.h"
#include "base/limits.h"
#include "base/lines.h"
#include "platform/platform.h"

namespace vt {

class mp3DX8directshow;
namespace engine {
struct TriggerIndex;
struct CardIndex;
}  // namespace engine

// Thrown to end the program from wherever it is; the program that started
// Form1 catches it. Not a std::exception, so no failure guard swallows it.
struct ProgramEnd {
  enum class Why { Exit, WindowClosed } why = Why::Exit;
};

struct Card {
  std::string cardname{}, cardtext{}, cardtype{};
  std::array<std::string, 8> cardoption{};  // 1..7
  std::array<std::string, 8> cardaction{};  // 1..7
};

// A value of the speech settings file: kept as read, written back the same.
struct IniValue {
  enum class Kind { Empty, Number, Text } kind = Kind::Empty;
  double number = 0;
  std::string text;
};

// progress.ini's values from its bytes, one for each of its first three lines
// (fewer in a shorter file); the lines after the third are never looked at.
std::vector<IniValue> progressValues(std::string_view bytes);  // speech/progress.cpp
// A value as progress.ini holds it, a line that reads back as the same value.
std::string progressField(const IniValue& value);              // speech/progress.cpp

// What carrying out an action string came to; process() gives 1 or 0 of it.
struct ActionResult {
  enum class Kind { Accepted, Refused, Failed } kind = Kind::Accepted;
  std::string reason;  // for Failed: which tag and why
};

// The game menu's items for a card: its text, option 1 always, and the
// options up to the last non-empty one of 2..7.
int menuitems(const Card& card);  // ui/menus.cpp

// Runs one step of the game menu, which stands alone: a step that fails is
// skipped and the next one runs. A step fails by design only when memory
// runs out or when a backend throws for a failure of the system under it
// (std::system_error is a runtime_error); then this gives what it said.
// Anything else, a logic_error above all, is a fault of the program and
// goes on up.
std::optional<std::string> menustep(const std::function<void()>& step);  // ui/menus.cpp

// The trigger scan's index of one card table's markers. A copy or an
// assignment of the table starts without one, so an index is never read
// against a table other than the one it was built from.
struct TriggerCache {
  TriggerCache() = default;
  TriggerCache(const TriggerCache&) noexcept {}
  TriggerCache& operator=(const TriggerCache&) noexcept {
    index.reset();
    return *this;
  }
  std::shared_ptr<engine::TriggerIndex> index;
};

// The cards and the game's settings: what loading fills in, and what play
// changes of it (variables, fired markers, the music). Here and in the
// other parts of the game's state every field has an initialiser, so a
// literal may leave any of them out.
struct CardTable {
  std::vector<Card> cards = std::vector<Card>(limits::kMaxCards + 1);  // 1..kMaxCards
  int cardcount = 0;
  std::string gametitle{}, gameabout{}, musicfile{};
  int keycount = 0;
  std::array<int, limits::kMaxKeys + 1> keycode{};
  std::array<std::string, limits::kMaxKeys + 1> keytext{};
  int varcount = 0;
  std::array<std::string, limits::kMaxVars + 1> varname{};
  std::array<std::int64_t, limits::kMaxVars + 1> varvalue{};
  TriggerCache triggerindex{};
  // Made from the texts as they are and never changed, so copies share it;
  // play changes nothing it holds (engine/rules.h says why), and whoever
  // else changes the cards in place calls rewritten().
  std::shared_ptr<const engine::CardIndex> cardindex{};

  // For whoever changes the cards in place: the indexes are read afresh.
  void rewritten() {
    triggerindex = {};
    cardindex.reset();
  }
};

// Where a game stands: the deck, the card on the table, the counters and
// the game menu.
struct PlayState {
  Deck List1{};  // the deck, entry 0 on top
  Deck List3{};  // next-card candidates
  int currentcard = 0;
  std::int64_t statgood = 0, statbad = 0, statmoney = 0, stathealth = 0, statpower = 0;
  std::string nextcardtype{};
  int menuid = 0;
  int menupos = 0;
};

// Whether a card is in the starting deck: [Start] in its first action.
bool startingcard(const Card& card);  // app/deck.cpp
// The table's cardcount without the nameless cards at its end: the count
// a game plays with.
int lastnamedcard(const CardTable& table);  // app/deck.cpp

// What loading a game gives: its card table and the play state it starts
// from (the counters the game file sets, an empty deck).
struct GameStart {
  CardTable game{};
  PlayState play{};
};

// Spoken when the screen reader's mode is chosen or saved but its speech
// server is missing or stopped answering: the own voice takes over.
inline constexpr char kJawsMissing[] = "Jaws does not seem to be responding, Sapi on.";

// What was said, for review: slot 1 the newest, slot kReviewSlots - 1 the
// oldest, slot 0 always empty. A ring, so a new text moves no other.
class ReviewHistory {
 public:
  std::string& operator[](int slot) { return slots_[place(slot)]; }
  const std::string& operator[](int slot) const { return slots_[place(slot)]; }
  // The text becomes slot 1; each older one moves a slot on, the oldest falls out.
  void push(const std::string& text);  // speech/sayit.cpp
  void clear();                        // speech/sayit.cpp

 private:
  static constexpr int kRing = limits::kReviewSlots - 1;
  std::size_t place(int slot) const {
    return slot <= 0 ? 0 : 1 + static_cast<std::size_t>((newest_ + slot - 1) % kRing);
  }
  std::array<std::string, limits::kReviewSlots> slots_{};
  int newest_ = 0;  // the ring's place of slot 1
};

// The speech settings and the history of what was said.
struct SpeechState {
  std::optional<int> speechmode{};  // never set counts as 0
  double sapirate = 0;
  int sapiok = 0;
  int jawsok = 0;
  ReviewHistory reviewbuffer{};
  int reviewpos = 0;
  IniValue progressextra{};
  bool sendingchord = false;  // the read-title chord is being sent
  int saidcount = 0;          // texts sayit was given, so a caller sees whether one came
  // The channel the open box is spoken on (a mode, or none), silenced when
  // it is answered.
  std::optional<int> boxchannel{};
};

// The window object: the whole state of the running game and its operations.
// Each operation is defined in the folder of the subsystem that owns it.
class Form1 {
 public:
  explicit Form1(platform::Platform& platform);
  ~Form1();
  Form1(const Form1&) = delete;
  Form1& operator=(const Form1&) = delete;

  // ---- operations, in the order the window class declares them
  void saveprogress();                          // speech/progress.cpp
  void hold(double Seconds);                    // app/hold.cpp
  // Pauses on while the own voice is still speaking, within a bound.
  void holduntilspoken();                       // app/hold.cpp
  void startusout();                            // app/startup.cpp
  void cycleme(int KeyCode, int n);             // ui/menus.cpp
  void menus(int KeyCode, int Shift);           // ui/menus.cpp
  void makesound(const std::string& tempm, double tempv = 0, double tempp = 0,
                 int temploop = 0, int bufferindex = -1);  // audio/soundbank.cpp
  void setsound(int z, const std::string& tempm);          // audio/soundbank.cpp
  void setvol(int z, double w);                            // audio/soundbank.cpp
  void setpan(int z, double w);                            // audio/soundbank.cpp
  // Logs a sound or music file that is missing, once per file and run.
  void filemissing(const std::string& path);               // audio/soundbank.cpp
  void loadjaws();                              // speech/speechobjects.cpp
  // Mode 3 whose speech server is missing or stopped answering: the own
  // voice for this run. The settings file is left as it is.
  void jawsfallback();                          // speech/speechobjects.cpp
  // purge false: the own voice speaks it after what it is saying.
  void sayit(const std::string& tempm, bool purge = true);  // speech/sayit.cpp
  // What an open message box says: through sayit's channel, past the history.
  void speakbox(const std::string& tempm);      // speech/sayit.cpp
  void setupsapi();                             // speech/speechobjects.cpp
  void MP3load(int z, const std::string& tempm, double tempvol = -1);  // audio/music.cpp
  bool mp3play(int z);                          // audio/music.cpp
  int process(const std::string& tempm);        // engine/process.cpp
  void loadcards(const std::string& tempm);     // gamefile/loadcards.cpp
  // The loader's steps after the reading: the lines of List2 into the game,
  // then the options tidied; `tempm` names the file in its messages.
  void parsecards(const std::string& tempm);    // gamefile/loadcards.cpp
  std::string fillout(const std::string& tempm) const;  // engine/fillout.cpp

  // ---- event handlers
  void Form_KeyDown(int KeyCode, int Shift);    // ui/keyboard.cpp
  void Form_Load();                             // app/startup.cpp
  void holder_Timer();                          // app/hold.cpp
  void Timer1_Timer();                          // audio/music.cpp

  // ---- further operations the system names
  void compilegame();                           // gamefile/compile.cpp
  // process() with the detail of a failure kept (author tools use it).
  ActionResult runaction(const std::string& tempm);  // engine/process.cpp
  bool startsound();                            // audio/soundbank.cpp
  void loadprogress();                          // speech/progress.cpp
  void writelog(const std::string& line);       // speech/debuglog.cpp
  bool drawcard();  // false on an empty deck    // app/deck.cpp
  // A game from `loaded`: its table and play state, the starting deck dealt
  // (the first card is not drawn yet).
  void newgame();                                 // app/deck.cpp
  void shufflein(Deck& list, int n);              // app/deck.cpp

  // ---- the event loop (app/events.cpp)
  // Waits for one event and dispatches it.
  void runevent(platform::WaitMode mode);
  // Lets pending events run without waiting.
  void doevents();
  // The outermost loop: runs until the program ends (ProgramEnd).
  void run();
  // A modal box; timers keep ticking while it is open. Empty title: the
  // program's own.
  platform::BoxAnswer msgbox(const std::string& text,
                             const std::string& title = "",
                             platform::ButtonSet buttons = platform::ButtonSet::Ok);
  void silencebox();
  [[noreturn]] void endprogram(ProgramEnd::Why why = ProgramEnd::Why::Exit);

  // ---- the platform
  platform::Platform& port;
  std::string apppath;  // the program folder, no trailing separator

  // ---- child objects
  lines::Lines List2;  // the game file last read, walked as its lines
  int Timer1 = -1;                 // timer ids from the window
  int holder = -1;

  // ---- the game: what is played, and the start every game is dealt from
  CardTable game;
  PlayState play;
  GameStart loaded;  // the game as start-up loaded it, before the first deal
  int testingphase = 0;
  std::string engineversion;

  SpeechState speech;

  // ---- sound bank and music
  std::array<std::unique_ptr<platform::SoundBuffer>, limits::kSoundSlots> soundbank;
  int maxslot = limits::kSoundSlots - 1;
  int rotationslot = 0;
  std::set<std::string> missingsounds;  // already logged as missing
  std::unique_ptr<mp3DX8directshow> mp3;

  // ---- key dispatch: keys that arrive while a key is being handled outside
  // a pause wait here and run after it.
  int keydepth = 0;
  std::deque<platform::Event> laterkeys;
  void dispatchkey(int KeyCode, int Shift);     // app/events.cpp
};

}  // namespace vt
