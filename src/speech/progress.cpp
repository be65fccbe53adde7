#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

#include "app/form1.h"
#include "base/lines.h"
#include "base/text.h"

namespace vt {

namespace {

std::string progressPath(const std::string& apppath) { return apppath + "/progress.ini"; }

// The program writes three short values; a file is read no further than
// this, so a huge one costs nothing at start. A line this cut is not read.
constexpr std::size_t kMaxProgressBytes = std::size_t{4} << 20;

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

// A text as it reads back the same: bare where it can be, else in quotes (a
// comma, blanks at an end, a quote in front, or what reads as a number). A
// quoted value ends at its next quote, as every version reads it, so a text
// that needs quotes loses quotes of its own; no text read from a file has
// one there.
std::string textField(const std::string& text) {
  const IniValue bare = readValue(text);
  if (bare.kind == IniValue::Kind::Text && bare.text == text) return text;
  std::string quoted = "\"";
  for (char c : text)
    if (c != '"') quoted += c;
  return quoted + "\"";
}

bool fitsInt(double value) {
  return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

}  // namespace

std::vector<IniValue> progressValues(std::string_view bytes) {
  std::vector<IniValue> values;
  for (const std::string_view line : lines::LineRange(bytes)) {
    values.push_back(readValue(line));
    if (values.size() == 3) break;
  }
  return values;
}

std::string progressField(const IniValue& v) {
  switch (v.kind) {
    case IniValue::Kind::Number: {
      // A whole number just below 2^63 rounds up to 2^63 as a double, which
      // reads back as no number: its digits as read do.
      const std::string field = numberField(v.number);
      double back = 0;
      return text::parseDecimal(field, back) ? field : v.text;
    }
    case IniValue::Kind::Text: return textField(v.text);
    case IniValue::Kind::Empty: break;
  }
  return "";
}

void Form1::saveprogress() {
  const std::vector<std::string> lines = {
      speech.speechmode ? numberField(*speech.speechmode) : "",
      numberField(speech.sapirate),
      progressField(speech.progressextra),
  };
  if (Status written = port.files.writeLinesAtomic(progressPath(apppath), lines); !written)
    writelog("error in saveprogress: " + written.error);
}

void Form1::loadprogress() {
  const auto read = port.files.readHead(progressPath(apppath), kMaxProgressBytes + 1);
  if (!read) return;  // missing or unreadable
  std::string_view bytes = *read;
  if (bytes.size() > kMaxProgressBytes) {
    bytes = bytes.substr(0, kMaxProgressBytes);
    bytes = bytes.substr(0, bytes.find_last_of("\r\n") + 1);  // whole lines only
  }
  const std::vector<IniValue> values = progressValues(bytes);

  // A value that is no number, or none that fits a whole int, leaves the
  // setting as it was; an empty one counts as 0.
  if (values.size() >= 1) {
    const IniValue& mode = values[0];
    if (mode.kind == IniValue::Kind::Empty) {
      speech.speechmode.reset();  // written back empty, as it came
    } else if (const auto whole = text::parseNumber(mode.text);
               whole && fitsInt(static_cast<double>(*whole))) {
      speech.speechmode = static_cast<int>(*whole);
    }
  }
  if (values.size() >= 2) {
    const IniValue& rate = values[1];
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
  if (values.size() >= 3) speech.progressextra = values[2];
}

}  // namespace vt
