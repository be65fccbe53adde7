#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

#include "app/form1.h"
#include "base/text.h"

namespace vt {

namespace {

std::string progressPath(const std::string& apppath) { return apppath + "/progress.ini"; }

// One value of a line: blanks around it go, quotes come off, and an
// unquoted value ends at the first comma. `text` keeps the bare value for
// every kind, so a quoted number still serves as mode or rate.
IniValue readValue(std::string_view line) {
  IniValue v;
  std::string value = text::trimBlanks(line);
  if (!value.empty() && value.front() == '"') {
    const std::size_t close = value.find('"', 1);
    v.text = value.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    if (!v.text.empty()) v.kind = IniValue::Kind::Text;
    return v;
  }
  v.text = text::trimBlanks(value.substr(0, value.find(',')));
  if (v.text.empty()) return v;
  v.kind = text::parseDecimal(v.text, v.number) ? IniValue::Kind::Number : IniValue::Kind::Text;
  return v;
}

// A number as the settings file holds it: a blank where a minus sign would
// stand, and one after.
std::string numberField(double value) {
  const std::string digits = text::decimaltext(value);
  return (digits.front() == '-' ? "" : " ") + digits + " ";
}

std::string valueField(const IniValue& v) {
  switch (v.kind) {
    case IniValue::Kind::Number: return numberField(v.number);
    case IniValue::Kind::Text: return v.text;
    case IniValue::Kind::Empty: break;
  }
  return "";
}

bool fitsInt(double value) {
  return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

}  // namespace

void Form1::saveprogress() {
  const std::vector<std::string> lines = {
      speech.speechmode ? numberField(*speech.speechmode) : "",
      numberField(speech.sapirate),
      valueField(speech.progressextra),
  };
  if (Status written = port.files.writeLinesAtomic(progressPath(apppath), lines); !written)
    writelog("error in saveprogress: " + written.error);
}

void Form1::loadprogress() {
  const auto read = port.files.readLines(progressPath(apppath));
  if (!read) return;  // missing or unreadable
  const std::vector<std::string>& lines = *read;

  // A value that is no number, or none that fits a whole int, leaves the
  // setting as it was; an empty one counts as 0.
  if (lines.size() >= 1) {
    const IniValue mode = readValue(lines[0]);
    if (mode.kind == IniValue::Kind::Empty) {
      speech.speechmode.reset();  // written back empty, as it came
    } else if (const auto whole = text::parseNumber(mode.text);
               whole && fitsInt(static_cast<double>(*whole))) {
      speech.speechmode = static_cast<int>(*whole);
    }
  }
  if (lines.size() >= 2) {
    const IniValue rate = readValue(lines[1]);
    double value = 0;
    if (rate.kind == IniValue::Kind::Empty || text::parseDecimal(rate.text, value)) {
      const double down = std::floor(value);
      if (fitsInt(down)) {
        speech.sapirate = value;
        if (speech.sapiok == 1)
          port.voice.setRate(static_cast<int>(down)).ignore("a voice once created takes every rate");
      }
    }
  }
  if (lines.size() >= 3) speech.progressextra = readValue(lines[2]);
}

}  // namespace vt
