// Reading back the record of answers in tests: every answer row as the database holds it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/database.h"

namespace record_test {

// Opens a record file for reading through Database and turns its answers and runs into plain rows
// that tests compare. Answers and Runs each open their own connection, which ends on return, and
// sort by id, so tests can index the rows.
struct AnswerRow {
  int64_t player = 0;
  std::optional<int64_t> run;
  std::string mode, operation, hidden;
  int64_t left = 0, right = 0, result = 0, difficulty = 0, expected = 0;
  std::optional<int64_t> shown, given;
  bool correct = false, helped = false;
  double seconds = 0;
};

struct RunRow {
  std::string mode;
  int64_t score = 0;
  bool ended = false, continued = false;
};

// Keeps a NULL column apart from a stored 0.
inline std::optional<int64_t> Maybe(const Database::Statement& row, int column) {
  if (row.IsNull(column)) return std::nullopt;
  return row.Int(column);
}

inline std::vector<AnswerRow> Answers(const std::string& path) {
  Database db;
  std::vector<AnswerRow> rows;
  // A file that cannot be opened reads as no rows, just like an empty table.
  if (!db.OpenForReading(path)) return rows;
  Database::Statement row = db.Prepare(
      "SELECT player_id, run_id, mode, operation, hidden_term, left_operand, right_operand, result, difficulty,"
      " expected_answer, shown_result, given_answer, correct, helped, answer_seconds FROM answers ORDER BY id");
  // Values are placed by position: the SELECT list, these column numbers and AnswerRow's field
  // order must change together.
  while (row.Step())
    rows.push_back({row.Int(0), Maybe(row, 1), row.TextAt(2), row.TextAt(3), row.TextAt(4), row.Int(5), row.Int(6),
                    row.Int(7), row.Int(8), row.Int(9), Maybe(row, 10), Maybe(row, 11), row.Int(12) != 0,
                    row.Int(13) != 0, row.Real(14)});
  return rows;
}

inline std::vector<RunRow> Runs(const std::string& path) {
  Database db;
  std::vector<RunRow> rows;
  if (!db.OpenForReading(path)) return rows;
  // ended_at is reduced to whether it is set, so a run still open reads as ended = false.
  Database::Statement row = db.Prepare("SELECT mode, score, ended_at IS NOT NULL, continued FROM runs ORDER BY id");
  while (row.Step()) rows.push_back({row.TextAt(0), row.Int(1), row.Int(2) != 0, row.Int(3) != 0});
  return rows;
}

}  // namespace record_test
