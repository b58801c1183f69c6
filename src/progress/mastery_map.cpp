// The map's queries: each walks the answers of one operation once through an index, keeps only the newest few
// answers of every cell, and leaves the counting of states to the mastery rules.
#include "progress/mastery_map.h"

#include <algorithm>
#include <climits>

#include "platform/database.h"
#include "progress/practice_time.h"

namespace {

constexpr int64_t SECONDS_PER_DAY = 86400;

// The newest answers of every fact of one operation, with each fact's totals; rows by fact, newest first.
constexpr const char* FACT_ROWS =
    "SELECT fact_left, fact_right, correct, answer_seconds, total, rights FROM ("
    " SELECT fact_left, fact_right, correct, answer_seconds,"
    "  ROW_NUMBER() OVER (PARTITION BY fact_left, fact_right ORDER BY id DESC) AS newest,"
    "  COUNT(*) OVER (PARTITION BY fact_left, fact_right) AS total,"
    "  SUM(correct) OVER (PARTITION BY fact_left, fact_right) AS rights"
    " FROM answers WHERE player_id = ?1 AND operation = ?2 AND helped = 0)"
    " WHERE newest <= ?3 ORDER BY fact_left, fact_right, newest";

// The same for the families of sums and differences, by the size classes of their terms.
constexpr const char* FAMILY_ROWS =
    "SELECT left_class, right_class, correct, answer_seconds, total, rights FROM ("
    " SELECT left_class, right_class, correct, answer_seconds,"
    "  ROW_NUMBER() OVER (PARTITION BY left_class, right_class ORDER BY id DESC) AS newest,"
    "  COUNT(*) OVER (PARTITION BY left_class, right_class) AS total,"
    "  SUM(correct) OVER (PARTITION BY left_class, right_class) AS rights"
    " FROM (SELECT id, correct, answer_seconds,"
    "   CASE WHEN fact_left < 10 THEN 0 WHEN fact_left < 100 THEN 1 ELSE 2 END AS left_class,"
    "   CASE WHEN fact_right < 10 THEN 0 WHEN fact_right < 100 THEN 1 ELSE 2 END AS right_class"
    "  FROM answers WHERE player_id = ?1 AND operation = ?2 AND helped = 0))"
    " WHERE newest <= ?3 ORDER BY left_class, right_class, newest";

// The answers of the last days in the order they were given (the clock may have run backwards meanwhile).
constexpr const char* DAY_ROWS =
    "SELECT operation, answered_at, answer_seconds, correct FROM answers"
    " WHERE player_id = ?1 AND answered_at >= ?2 AND helped = 0 ORDER BY id";

constexpr const char* HISTORY_COUNTS =
    "SELECT COUNT(*), COALESCE(SUM(correct), 0) FROM answers WHERE player_id = ?1 AND operation = ?2"
    " AND helped = 0 AND fact_left BETWEEN ?3 AND ?4 AND fact_right BETWEEN ?5 AND ?6";
constexpr const char* HISTORY_MEDIAN =
    "SELECT answer_seconds FROM answers WHERE player_id = ?1 AND operation = ?2"
    " AND helped = 0 AND fact_left BETWEEN ?3 AND ?4 AND fact_right BETWEEN ?5 AND ?6"
    " ORDER BY answer_seconds LIMIT 1 OFFSET ?7";

const CellStats EMPTY_CELL;

constexpr std::array<CalculationType, MasteryMap::OPERATIONS> ALL_OPERATIONS = {
    CalculationType::SUMMATION, CalculationType::SUBTRACTION, CalculationType::MULTIPLICATION,
    CalculationType::DIVISION};

bool IsTable(CalculationType operation) {
  return operation == CalculationType::MULTIPLICATION || operation == CalculationType::DIVISION;
}

int64_t DayNumber(int64_t ms, int64_t utcOffsetSeconds) {
  const int64_t seconds = ms / 1000 + utcOffsetSeconds - (ms % 1000 < 0 ? 1 : 0);
  return seconds / SECONDS_PER_DAY - (seconds % SECONDS_PER_DAY < 0 ? 1 : 0);
}

// The terms a cell covers, inclusive, for the history's query.
struct TermRange {
  int64_t low = 0;
  int64_t high = 0;
};

TermRange CellTerms(CalculationType operation, int index) {
  if (IsTable(operation)) return {index + 1, index + 1};
  switch (index) {
    case 0: return {INT_MIN, 9};
    case 1: return {10, 99};
    default: return {100, INT_MAX};
  }
}

// Rows of FACT_ROWS or FAMILY_ROWS gathered per cell: each cell's newest outcomes and its totals.
template <typename OnCell>
void ForEachCell(Database::Statement& rows, OnCell onCell) {
  bool any = false;
  int64_t left = 0, right = 0;
  std::vector<FactOutcome> newest;
  CellStats stats;
  auto finish = [&]() {
    if (any) onCell(left, right, newest, stats);
    newest.clear();
  };
  while (rows.Step()) {
    const int64_t rowLeft = rows.Int(0), rowRight = rows.Int(1);
    if (!any || rowLeft != left || rowRight != right) {
      finish();
      any = true;
      left = rowLeft, right = rowRight;
      stats.answers = static_cast<int>(rows.Int(4));
      stats.right = static_cast<int>(rows.Int(5));
    }
    newest.push_back({rows.Int(2) != 0, rows.Real(3)});
  }
  finish();
}

}  // namespace

const char* OperationRecordName(CalculationType operation) {
  switch (operation) {
    case CalculationType::SUMMATION: return "addition";
    case CalculationType::SUBTRACTION: return "subtraction";
    case CalculationType::MULTIPLICATION: return "multiplication";
    case CalculationType::DIVISION: break;
  }
  return "division";
}

int MasteryMap::GridSize(CalculationType operation) { return IsTable(operation) ? TABLE_SIZE : SIZE_CLASSES; }

int MasteryMap::SizeClass(int term) { return term < 10 ? 0 : term < 100 ? 1 : 2; }

MasteryMap MasteryMap::Load(Database& db, int64_t player, const Today& today) {
  MasteryMap map;
  for (CalculationType operation : ALL_OPERATIONS) {
    const int size = GridSize(operation);
    map.cells[Index(operation)].assign(static_cast<size_t>(size * size), CellStats{});
    map.LoadFacts(db, player, operation);
    if (!IsTable(operation)) map.LoadFamilies(db, player, operation);
  }
  map.LoadDays(db, player, today);
  return map;
}

const CellStats& MasteryMap::Cell(CalculationType operation, int row, int column) const {
  const int size = GridSize(operation);
  const std::vector<CellStats>& grid = cells[Index(operation)];
  if (row < 0 || column < 0 || row >= size || column >= size || grid.empty()) return EMPTY_CELL;
  return grid[static_cast<size_t>(row * size + column)];
}

CellStats* MasteryMap::MutableCell(CalculationType operation, int row, int column) {
  const int size = GridSize(operation);
  if (row < 0 || column < 0 || row >= size || column >= size) return nullptr;
  return &cells[Index(operation)][static_cast<size_t>(row * size + column)];
}

bool MasteryMap::HasAnswers() const {
  return std::any_of(summaries.begin(), summaries.end(), [](const Summary& s) { return s.factsSeen > 0; });
}

void MasteryMap::LoadFacts(Database& db, int64_t player, CalculationType operation) {
  Database::Statement rows = db.Prepare(FACT_ROWS);
  if (!rows) return;
  rows.Bind(1, player).Bind(2, std::string(OperationRecordName(operation)))
      .Bind(3, static_cast<int64_t>(mastery::RECENT_ANSWERS));
  Summary& summary = summaries[Index(operation)];
  ForEachCell(rows, [&](int64_t left, int64_t right, const std::vector<FactOutcome>& newest, CellStats stats) {
    stats.state = FactState(newest);
    ++summary.factsSeen;
    if (stats.state == MasteryState::MASTERED) ++summary.factsMastered;
    if (!IsTable(operation)) return;
    if (CellStats* cell = MutableCell(operation, static_cast<int>(left) - 1, static_cast<int>(right) - 1))
      *cell = stats;
  });
}

void MasteryMap::LoadFamilies(Database& db, int64_t player, CalculationType operation) {
  Database::Statement rows = db.Prepare(FAMILY_ROWS);
  if (!rows) return;
  rows.Bind(1, player).Bind(2, std::string(OperationRecordName(operation)))
      .Bind(3, static_cast<int64_t>(mastery::FAMILY_RECENT_ANSWERS));
  ForEachCell(rows, [&](int64_t left, int64_t right, const std::vector<FactOutcome>& newest, CellStats stats) {
    stats.state = FamilyState(newest);
    if (CellStats* cell = MutableCell(operation, static_cast<int>(left), static_cast<int>(right))) *cell = stats;
  });
}

// Each answer counts on the day its clock gave it, and one stamped later than now (a clock set back since)
// counts as today's.
void MasteryMap::LoadDays(Database& db, int64_t player, const Today& today) {
  Database::Statement rows = db.Prepare(DAY_ROWS);
  if (!rows) return;
  const int64_t todayNumber = DayNumber(today.nowMs, today.utcOffsetSeconds);
  const int64_t firstDayMs = ((todayNumber - (TREND_DAYS - 1)) * SECONDS_PER_DAY - today.utcOffsetSeconds) * 1000;
  rows.Bind(1, player).Bind(2, firstDayMs);
  PracticeTime practiceTime;
  while (rows.Step()) {
    const std::string name = rows.TextAt(0);
    const auto operation = std::find_if(ALL_OPERATIONS.begin(), ALL_OPERATIONS.end(),
                                        [&](CalculationType o) { return name == OperationRecordName(o); });
    const int64_t at = rows.Int(1);
    const double seconds = practiceTime.Add(at, rows.Real(2));
    if (operation == ALL_OPERATIONS.end()) continue;
    const int64_t day = std::min<int64_t>(DayNumber(at, today.utcOffsetSeconds) - todayNumber + TREND_DAYS - 1,
                                          TREND_DAYS - 1);
    if (day < 0) continue;
    DayPractice& practice = summaries[Index(*operation)].days[static_cast<size_t>(day)];
    ++practice.answers;
    if (rows.Int(3) != 0) ++practice.right;
    practice.minutes += seconds / 60.0;
  }
}

CellHistory MasteryMap::History(Database& db, int64_t player, CalculationType operation, int row, int column) {
  CellHistory history;
  const TermRange left = CellTerms(operation, row), right = CellTerms(operation, column);
  const std::string name = OperationRecordName(operation);
  Database::Statement counts = db.Prepare(HISTORY_COUNTS);
  if (!counts) return history;
  counts.Bind(1, player).Bind(2, name).Bind(3, left.low).Bind(4, left.high).Bind(5, right.low).Bind(6, right.high);
  if (!counts.Step()) return history;
  history.answers = static_cast<int>(counts.Int(0));
  history.right = static_cast<int>(counts.Int(1));
  if (history.answers == 0) return history;
  Database::Statement median = db.Prepare(HISTORY_MEDIAN);
  if (!median) return history;
  median.Bind(1, player).Bind(2, name).Bind(3, left.low).Bind(4, left.high).Bind(5, right.low).Bind(6, right.high)
      .Bind(7, static_cast<int64_t>((history.answers - 1) / 2));
  if (median.Step()) history.medianSeconds = median.Real(0);
  return history;
}
