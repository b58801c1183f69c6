// Streams one child's answers out row by row, so a record of a million answers needs no more memory than one.
#include "reports/csv_report.h"

#include <cstdio>
#include <ctime>
#include <memory>

#include "platform/database.h"

const char* const CSV_REPORT_HEADER =
    "answer_id,player_id,run_id,answered_at,mode,operation,left_operand,right_operand,result,hidden_term,"
    "shown_result,difficulty,expected_answer,given_answer,correct,helped,answer_seconds";

namespace {

// The select list keeps the order of CSV_REPORT_HEADER, with id under the name answer_id, because
// each value is written by position alone. A column added to one must be added to the other at the
// same place.
constexpr const char* ROWS =
    "SELECT id, player_id, run_id, answered_at, mode, operation, left_operand, right_operand, result, hidden_term,"
    " shown_result, difficulty, expected_answer, given_answer, correct, helped, answer_seconds"
    " FROM answers WHERE player_id = ? ORDER BY id";
// Zero-based positions in the select list of ROWS. They and COLUMNS must move with that list, or
// the wrong field is written as a time.
constexpr int ANSWERED_AT = 3;
constexpr int ANSWER_SECONDS = 16;
constexpr int COLUMNS = 17;

// Milliseconds since 1970 as "2024-05-01T09:30:12.250Z".
std::string IsoTime(int64_t ms) {
  const time_t seconds = static_cast<time_t>(ms / 1000);
  tm utc{};
  gmtime_r(&seconds, &utc);
  char text[40];
  const size_t n = strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  // The part lost in the division by 1000 comes back here: 1714555812250 leaves 250, written as
  // ".250Z" after the whole seconds.
  snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(ms % 1000));
  return text;
}

// Every value is a number or one of the record's own plain words, so no field needs quoting.
std::string Field(const Database::Statement& row, int column) {
  // A NULL becomes an empty field between its commas, so later values stay under their own
  // headings.
  if (row.IsNull(column)) return "";
  if (column == ANSWERED_AT) return IsoTime(row.Int(column));
  if (column == ANSWER_SECONDS) {
    char text[32];
    snprintf(text, sizeof text, "%.3f", row.Real(column));
    return text;
  }
  return row.TextAt(column);
}

}  // namespace

bool WriteCsvReport(const std::string& databasePath, int64_t player, const std::string& csvPath,
                    std::string& error) {
  Database db;
  if (!db.OpenForReading(databasePath)) {
    error = "cannot read the record of answers at " + databasePath;
    return false;
  }
  Database::Statement row = db.Prepare(ROWS);
  if (!row) {
    error = databasePath + " holds no answers table";
    return false;
  }
  row.Bind(1, player);
  // Opening with "w" empties an existing file, so this waits until the record has been opened and
  // the query prepared.
  std::unique_ptr<FILE, int (*)(FILE*)> out(fopen(csvPath.c_str(), "w"), fclose);
  if (!out) {
    error = "cannot write " + csvPath;
    return false;
  }
  fprintf(out.get(), "%s\n", CSV_REPORT_HEADER);
  while (row.Step()) {
    for (int column = 0; column < COLUMNS; ++column)
      fprintf(out.get(), "%s%s", column ? "," : "", Field(row, column).c_str());
    fputc('\n', out.get());
  }
  // Buffered rows may fail to reach the disk only at the close, so its result counts too. The
  // release keeps the deleter from closing the file a second time.
  if (ferror(out.get()) || fclose(out.release()) != 0) {
    error = "cannot write " + csvPath;
    return false;
  }
  return true;
}
