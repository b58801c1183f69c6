/*
 * Turns a CSV file of answers back into typed records, one row per call, holding one line at a
 * time. Open must succeed first: it finds where each wanted column stands and fixes the field
 * count a row must have. Next then takes lines through ReadLine, SplitCsvLine and Parse until one
 * passes, sending rejects to Skip. These steps share the stream, the line number and the counters,
 * so one object serves one file.
 */
#include "reports/answer_csv.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "progress/mastery_map.h"

namespace {

// The order must match enum Column, since Open stores the position of COLUMN_NAMES[column] in
// columns[column].
constexpr const char* COLUMN_NAMES[] = {"answered_at", "operation", "left_operand", "right_operand",
                                        "result",      "correct",   "helped",       "answer_seconds"};

// errno is cleared first because strtoll sets it on overflow but does not reset it on success.
// Text left after the digits, as in "12x", also fails.
bool ParseInt(const std::string& text, long long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtoll(text.c_str(), &end, 10);
  return errno == 0 && *end == '\0';
}

bool ParseFlag(const std::string& text, bool& out) {
  if (text != "0" && text != "1") return false;
  out = text == "1";
  return true;
}

bool ParseOperation(const std::string& text, CalculationType& out) {
  const std::optional<CalculationType> operation = OperationOfRecordName(text);
  if (operation) out = *operation;
  return operation.has_value();
}

// Terms of the game's questions stay well inside this (a product at the top difficulty is 47 x 47); anything
// bigger is not one of its answers.
constexpr long long LARGEST_TERM = 10'000;

bool ParseTerm(const std::string& text, int& out) {
  long long value = 0;
  if (!ParseInt(text, value) || value < -LARGEST_TERM || value > LARGEST_TERM) return false;
  out = static_cast<int>(value);
  return true;
}

}  // namespace

std::vector<std::string> SplitCsvLine(const std::string& line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (size_t k = 0; k < line.size(); ++k) {
    const char c = line[k];
    // A doubled quote must be tested before a single one, which would close the field: "b,""c"""
    // is read as b,"c".
    if (quoted && c == '"' && k + 1 < line.size() && line[k + 1] == '"') {
      fields.back() += '"';
      ++k;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else if (c != '\r' || k + 1 != line.size()) {
      fields.back() += c;
    }
  }
  return fields;
}

bool ParseIsoTime(const std::string& text, int64_t& ms) {
  tm when{};
  int millis = 0;
  char rest[8] = {};
  // Conversion stops at the first mismatch, so six reads mean date and time are complete, and a
  // missing fraction leaves millis at 0.
  const int read = sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d.%3d%7s", &when.tm_year, &when.tm_mon,
                          &when.tm_mday, &when.tm_hour, &when.tm_min, &when.tm_sec, &millis, rest);
  if (read < 6 || when.tm_mon < 1 || when.tm_mon > 12 || when.tm_mday < 1 || when.tm_mday > 31 ||
      when.tm_hour > 23 || when.tm_min > 59 || when.tm_sec > 60 || millis < 0)
    return false;
  // tm counts years from 1900 and months from 0, and timegm reads it as UTC:
  // 1970-01-02T00:00:00.250Z becomes 86400 * 1000 + 250 = 86400250.
  when.tm_year -= 1900;
  when.tm_mon -= 1;
  ms = static_cast<int64_t>(timegm(&when)) * 1000 + millis;
  return true;
}

bool AnswerCsv::Open(const std::string& path, std::string& error) {
  file.open(path, std::ios::binary);
  if (!file) {
    error = "cannot read " + path;
    return false;
  }
  std::string header;
  if (!ReadLine(header)) {
    error = path + " is empty or its first line is no header";
    return false;
  }
  if (header.compare(0, 3, "\xEF\xBB\xBF") == 0) header.erase(0, 3);  // a spreadsheet's byte-order mark
  const std::vector<std::string> names = SplitCsvLine(header);
  // The positions stored below are all less than this count, so Parse can index a row of this
  // length without checking.
  fieldCount = names.size();
  for (int column = 0; column < COLUMNS; ++column) {
    const auto found = std::find(names.begin(), names.end(), COLUMN_NAMES[column]);
    if (found == names.end()) {
      error = path + " is not a file of Zibbit's answers (it has no column " + COLUMN_NAMES[column] + ")";
      return false;
    }
    columns[column] = static_cast<int>(found - names.begin());
  }
  return true;
}

// One line, at most MAX_LINE_BYTES of it kept; a longer line is read to its end and reported as too long.
bool AnswerCsv::ReadLine(std::string& text) {
  text.clear();
  bool tooLong = false;
  for (int c = file.get(); c != EOF; c = file.get()) {
    if (c == '\n') break;
    if (text.size() < MAX_LINE_BYTES)
      text += static_cast<char>(c);
    else
      tooLong = true;
  }
  // An empty text may be just a blank line, so the end also needs eof; a last line without a
  // newline is still returned.
  if (text.empty() && file.eof() && !tooLong) return false;
  ++line;
  if (tooLong) text = std::string(1, '\0');  // never parses as a row
  return true;
}

bool AnswerCsv::Next(CsvAnswer& answer) {
  std::string text;
  while (ReadLine(text)) {
    if (text.empty() || text == "\r") continue;
    if (++rows > MAX_ROWS) {
      truncated = true;
      return false;
    }
    std::string why;
    if (text.find('\0') != std::string::npos)
      why = "the line is too long or not text";
    else if (const std::vector<std::string> fields = SplitCsvLine(text); fields.size() != fieldCount)
      why = "it has " + std::to_string(fields.size()) + " fields, not " + std::to_string(fieldCount);
    else if (Parse(fields, answer, why))
      return true;
    // A failed Parse may have filled part of answer, so its contents count only when Next returns
    // true.
    Skip(why);
  }
  return false;
}

bool AnswerCsv::Parse(const std::vector<std::string>& fields, CsvAnswer& answer, std::string& why) const {
  auto field = [&](Column column) -> const std::string& {
    return fields[static_cast<size_t>(columns[column])];
  };
  if (!ParseIsoTime(field(ANSWERED_AT), answer.answeredAtMs))
    why = "answered_at is not a time";
  else if (!ParseOperation(field(OPERATION), answer.operation))
    why = "the operation is not one of the game's";
  else if (!ParseTerm(field(LEFT), answer.left) || !ParseTerm(field(RIGHT), answer.right) ||
           !ParseTerm(field(RESULT), answer.result))
    why = "a term is not a whole number the game asks";
  else if (!ParseFlag(field(CORRECT), answer.correct) || !ParseFlag(field(HELPED), answer.helped))
    why = "correct and helped must be 0 or 1";
  else {
    char* end = nullptr;
    answer.seconds = std::strtod(field(SECONDS).c_str(), &end);
    // On an empty field strtod stops at the terminator and would pass as 0, hence the separate
    // test; it also accepts "inf" and "nan", which isfinite turns away.
    if (field(SECONDS).empty() || *end != '\0' || !std::isfinite(answer.seconds) || answer.seconds < 0)
      why = "answer_seconds is not a time in seconds";
  }
  return why.empty();
}

void AnswerCsv::Skip(const std::string& why) {
  ++skippedCount;
  if (skipped.size() < MAX_NAMED_SKIPS) skipped.push_back({line, why});
}
