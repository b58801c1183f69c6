// MasteryMap: what one player knows, read from the record in a few aggregate queries and then kept, so the
// Progress view and the reports draw from memory. Products and divisions are a 12 x 12 grid of single facts
// (a division in the cell of the product it undoes); sums and differences are a 3 x 3 grid of families by the
// sizes of their two terms (one-digit, two-digit, three-digit or more).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "progress/mastery_rules.h"
#include "run/game_types.h"

class Database;

struct CellStats {
  int answers = 0;  // every answer the cell has had
  int right = 0;
  MasteryState state = MasteryState::NEVER_ASKED;  // from its newest answers
};

// One day of practice of one operation.
struct DayPractice {
  int answers = 0;
  int right = 0;
  double minutes = 0;
};

// A cell's history for the view's tap and the reports.
struct CellHistory {
  int answers = 0;
  int right = 0;
  double medianSeconds = 0;  // 0 when it has no answers
};

class MasteryMap {
 public:
  static constexpr int TABLE_SIZE = 12;   // times tables 1 to 12, and their divisions
  static constexpr int SIZE_CLASSES = 3;  // terms of one digit, two digits, three or more
  static constexpr int TREND_DAYS = 7;    // today and the six days before
  static constexpr int OPERATIONS = 4;

  struct Summary {
    int factsSeen = 0;
    int factsMastered = 0;
    std::array<DayPractice, TREND_DAYS> days{};  // [0] six days ago ... [TREND_DAYS - 1] today
  };

  // When "today" is: the wall clock and the local time zone's offset from UTC.
  struct Today {
    int64_t nowMs = 0;
    int64_t utcOffsetSeconds = 0;
    // The local day (days since 1970) of a wall-clock time.
    int64_t DayOf(int64_t ms) const;
  };

  // The map of `player` from an open record; an unreadable record gives an empty map (logged).
  static MasteryMap Load(Database& db, int64_t player, const Today& today);

  // True for products and divisions, whose grid is the times tables; sums and differences have families.
  static bool IsTable(CalculationType operation);
  // Rows and columns of an operation's grid.
  static int GridSize(CalculationType operation);
  // The size class of a term of a sum or a difference: 0 one digit, 1 two digits, 2 three or more.
  static int SizeClass(int term);
  // False for a cell no question can fall in: a difference never takes away a longer number than it starts
  // from.
  static bool CanBeAsked(CalculationType operation, int row, int column);
  // The cell at (row, column), both from 0; an empty cell outside the grid.
  const CellStats& Cell(CalculationType operation, int row, int column) const;
  const Summary& OperationSummary(CalculationType operation) const { return summaries[Index(operation)]; }
  bool HasAnswers() const;

  // Every answer of one cell, counted afresh (the view asks when a cell is tapped).
  static CellHistory History(Database& db, int64_t player, CalculationType operation, int row, int column);

 private:
  static int Index(CalculationType operation) { return static_cast<int>(operation); }
  void LoadOperation(Database& db, int64_t player, CalculationType operation);
  void LoadDays(Database& db, int64_t player, const Today& today);
  CellStats* MutableCell(CalculationType operation, int row, int column);

  std::array<std::vector<CellStats>, OPERATIONS> cells;
  std::array<Summary, OPERATIONS> summaries{};
};

// The record's name of an operation ("addition", "subtraction", "multiplication", "division").
const char* OperationRecordName(CalculationType operation);
// The operation a record name stands for; none for a name that is not one of the four.
std::optional<CalculationType> OperationOfRecordName(const std::string& name);
