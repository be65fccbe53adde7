// Engine figures as ratios against a baseline timed in the same run, so a
// busy machine slows both sides alike. Prints figure lines for bench/run:
//   load_ratio       loading a compiled game (1 MiB head, 999 cards) over
//                    memchr across the same bytes
//   load_memory      peak memory of that load beyond the card table, over
//                    the size of the game section
//   scan_ratio       one trigger scan of 999 cards with three markers each
//                    over one std::string_view::find across their texts,
//                    at a small counter and at 2,000,000,000
// Each time is the median of repeated runs.
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "app/form1.h"
#include "engine/rules.h"
#include "gamefile/gamelines.h"
#include "platform/headless/headless.h"
#include "temp_folder.h"

namespace {

// Live and peak bytes of the heap, counted by the allocation functions below.
std::atomic<std::size_t> liveBytes{0}, peakBytes{0};

void counted(std::size_t size) {
  const std::size_t now = liveBytes += size;
  std::size_t peak = peakBytes.load();
  while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
  }
}

}  // namespace

// Each block carries its size in front, so a free knows what it gives back.
void* operator new(std::size_t size) {
  auto* block = static_cast<std::size_t*>(std::malloc(size + sizeof(std::max_align_t)));
  if (!block) throw std::bad_alloc();
  *block = size;
  counted(size);
  return reinterpret_cast<char*>(block) + sizeof(std::max_align_t);
}
void operator delete(void* p) noexcept {
  if (!p) return;
  auto* block = reinterpret_cast<std::size_t*>(static_cast<char*>(p) - sizeof(std::max_align_t));
  liveBytes -= *block;
  std::free(block);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

using Clock = std::chrono::steady_clock;

template <class Run>
double medianSeconds(int repeats, Run run) {
  std::vector<double> times;
  for (int i = 0; i < repeats; ++i) {
    const auto start = Clock::now();
    run();
    times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// Keeps a result alive, so the compiler cannot drop the work behind it.
template <class T>
void keep(const T& value) {
  asm volatile("" : : "g"(&value) : "memory");
}

// 999 cards as compile writes them: CR LF lines, four options each.
std::string gameSection() {
  std::string s = "Title=Ratios\r\nVar=$b\r\n";
  for (int i = 1; i <= 999; ++i) {
    const std::string n = std::to_string(i);
    s += "Card=Card " + n + "\r\nType=T" + std::to_string(i % 7) + "\r\nText=Place " + n +
         ": a room with a door to the north and a window to the south. b is $b.\r\n";
    for (int k = 1; k <= 4; ++k) {
      const std::string next = std::to_string(i % 999 + k);
      s += "Option" + std::to_string(k) + "=Walk on to place " + next + "\r\nAction" +
           std::to_string(k) + "=" + (k == 1 && i == 1 ? "[Start]" : "") + "[Clear][Add=Card " +
           next + "][$b+1]\r\n";
    }
  }
  return s;
}

void printRatio(const char* name, double value, const char* unit, const char* target,
                const std::string& why) {
  std::printf("%s: %.3g %s (target %s; %s)\n", name, value, unit, target, why.c_str());
}

void loadFigures() {
  TempFolder folder("vantorel-ratios");
  const std::string exe = folder.dir + "/vantorel";
  // The head: a runtime's bytes, anything but the marker's first byte and 0xFF.
  std::string bytes(std::size_t{1} << 20, '\0');
  std::mt19937 random(7);
  for (char& c : bytes) {
    c = static_cast<char>(random() % 255);
    if (c == '*') c = ' ';
  }
  const std::string section = gameSection();
  bytes += vt::gamefile::codeMarker() + "\r\n" + section;
  std::ofstream(exe, std::ios::binary) << bytes;

  vt::platform::headless::Options o;
  o.executable = exe;
  o.readOnly = true;
  o.decodeMedia = false;
  vt::platform::headless::HeadlessPlatform hp(o);
  vt::Form1 f(hp.ports());
  const std::string name = hp.ports().files.executableName();

  // Memory: a first load into the empty table.
  const std::size_t before = liveBytes;
  peakBytes = before;
  f.loadcards(name);
  const std::size_t peak = peakBytes, after = liveBytes;
  if (f.game.cardcount != 999) {
    std::printf("load_ratio: skipped (the game loaded %d cards, not 999)\n", f.game.cardcount);
    return;
  }
  { const vt::lines::Lines gone = std::move(f.List2); }  // a move frees, an assignment may not
  const std::size_t table = liveBytes - before;  // what the cards hold
  const double beyond = static_cast<double>(peak - before - table);
  printRatio("load_memory", beyond / static_cast<double>(section.size()), "x section", "<= 2",
             "peak " + std::to_string((peak - before) >> 10) + " KiB, cards " +
                 std::to_string(table >> 10) + " KiB, kept after loading " +
                 std::to_string((after - before) >> 10) + " KiB, section " +
                 std::to_string(section.size() >> 10) + " KiB");

  const double load = medianSeconds(31, [&] { f.loadcards(name); });
  const double scan = medianSeconds(31, [&] {
    keep(std::memchr(bytes.data(), 0xFF, bytes.size()));
  });
  printRatio("load_ratio", load / scan, "x memchr", "<= 4",
             "load " + std::to_string(static_cast<int>(load * 1e6)) + " us, memchr " +
                 std::to_string(static_cast<int>(scan * 1e6)) + " us over " +
                 std::to_string(bytes.size() >> 10) + " KiB");
}

void scanFigures() {
  TempFolder folder("vantorel-ratios");
  vt::platform::headless::Options o;
  o.executable = folder.dir + "/vantorel";
  o.readOnly = true;
  o.decodeMedia = false;
  vt::platform::headless::HeadlessPlatform hp(o);
  vt::Form1 f(hp.ports());
  std::string texts;
  for (int i = 1; i <= 999; ++i) {
    vt::Card& c = f.game.cards[i];
    c.cardname = "Card " + std::to_string(i);
    c.cardaction[1] = "[Start][WhenBad=3][WhenBad>2000000000][WhenBad<-7][Add=Card " +
                      std::to_string(i % 999 + 1) + "]";
    texts += c.cardaction[1];
  }
  f.game.cardcount = 999;
  f.setupsapi();
  // The baseline finds nothing, so it reads every byte of the texts.
  const std::string_view all = texts;
  const double find = medianSeconds(101, [&] { keep(all.find("[WhenGood")); });
  const double first = medianSeconds(31, [&] {
    f.game.triggerindex = {};
    vt::engine::triggerScan(f, "[WhenBad", 5);
  });
  for (const std::int64_t value : {std::int64_t{5}, std::int64_t{2000000000}}) {
    vt::engine::triggerScan(f, "[WhenBad", value);  // the first scan reads the markers
    const double scan = medianSeconds(101, [&] {
      for (int i = 0; i < 100; ++i) vt::engine::triggerScan(f, "[WhenBad", value);
    }) / 100;
    printRatio(value == 5 ? "scan_ratio" : "scan_ratio_2e9", scan / find, "x find", "<= 3",
               "scan " + std::to_string(static_cast<int>(scan * 1e9)) + " ns, find " +
                   std::to_string(static_cast<int>(find * 1e9)) + " ns over " +
                   std::to_string(texts.size() >> 10) + " KiB, counter " + std::to_string(value) +
                   "; the first scan after loading " +
                   std::to_string(static_cast<int>(first * 1e6)) + " us");
  }
}

}  // namespace

int main() {
  loadFigures();
  scanFigures();
}
