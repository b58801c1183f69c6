// AnswerCsv: reads back a file that `--report FILE.csv` wrote, row by row and defensively, for the class
// report. Columns are found by their header names, so a file with more or reordered columns still reads; a
// row that cannot be one of the game's answers is skipped with its line number and why.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "run/game_types.h"

struct CsvAnswer {
  CalculationType operation = CalculationType::SUMMATION;
  int left = 0;
  int right = 0;
  int result = 0;
  bool correct = false;
  bool helped = false;
  double seconds = 0;
  int64_t answeredAtMs = 0;
};

class AnswerCsv {
 public:
  static constexpr size_t MAX_LINE_BYTES = 4096;  // a longer line is no row of ours
  static constexpr long MAX_ROWS = 5'000'000;     // a bigger file is read this far and said so

  struct Skipped {
    long line = 0;
    std::string why;
  };

  // Opens `path` and reads its header; false (with `error`) when it is no answers file of the game.
  bool Open(const std::string& path, std::string& error);
  // The next good answer; false at the end. Bad rows on the way are counted in SkippedRows().
  bool Next(CsvAnswer& answer);
  const std::vector<Skipped>& SkippedRows() const { return skipped; }
  long SkippedCount() const { return skippedCount; }
  // True when the file held more rows than MAX_ROWS.
  bool Truncated() const { return truncated; }

  static constexpr size_t MAX_NAMED_SKIPS = 50;  // further skipped rows are only counted

 private:
  enum Column { ANSWERED_AT, OPERATION, LEFT, RIGHT, RESULT, CORRECT, HELPED, SECONDS, COLUMNS };
  bool ReadLine(std::string& line);
  bool Parse(const std::vector<std::string>& fields, CsvAnswer& answer, std::string& why) const;
  void Skip(const std::string& why);

  std::ifstream file;
  int columns[COLUMNS] = {};
  size_t fieldCount = 0;
  long line = 0;
  long rows = 0;
  std::vector<Skipped> skipped;
  long skippedCount = 0;
  bool truncated = false;
};

// One CSV line split at its commas; a field in double quotes may hold commas and "" for a quote.
std::vector<std::string> SplitCsvLine(const std::string& line);
// "2024-05-01T09:30:12.250Z" (the report's form; the fraction and the Z are optional) as milliseconds since
// 1970; false when it is not a time.
bool ParseIsoTime(const std::string& text, int64_t& ms);
