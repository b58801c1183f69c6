// The map's queries: each walks the answers of one operation once through a covering index, keeps only the
// newest few answers of every cell, and leaves the judging of states to the mastery rules.
#include "progress/mastery_map.h"

#include <algorithm>
#include <climits>
#include <deque>

#include "platform/database.h"
#include "progress/practice_time.h"

namespace {

constexpr int64_t SECONDS_PER_DAY = 86400;

// The answers of one operation fact by fact, each fact's oldest first, read from the covering index alone.
constexpr const char* OPERATION_ROWS =
    "SELECT fact_left, fact_right, id, correct, answer_seconds FROM answers"
    " WHERE player_id = ?1 AND operation = ?2 AND helped = 0 ORDER BY fact_left, fact_right, id";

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

// The terms a cell covers, inclusive, for the history's query.
struct TermRange {
  int64_t low = 0;
  int64_t high = 0;
};

TermRange CellTerms(CalculationType operation, int index) {
  if (MasteryMap::IsTable(operation)) return {index + 1, index + 1};
  switch (index) {
    case 0: return {INT_MIN, 9};
    case 1: return {10, 99};
    default: return {100, INT_MAX};
  }
}

// One fact's answers as they stream past: its totals and its newest few, newest first.
struct FactTally {
  CellStats stats;
  std::deque<FactOutcome> newest;
  void Add(const FactOutcome& outcome) {
    ++stats.answers;
    if (outcome.correct) ++stats.right;
    newest.push_front(outcome);
    if (newest.size() > static_cast<size_t>(mastery::RECENT_ANSWERS)) newest.pop_back();
  }
};

// A family's answers arrive fact by fact, not in the order they were given, so it keeps the candidates with
// the highest ids (the newest) and trims them now and then.
struct FamilyTally {
  CellStats stats;
  std::vector<std::pair<int64_t, FactOutcome>> newest;
  void Add(int64_t id, const FactOutcome& outcome) {
    ++stats.answers;
    if (outcome.correct) ++stats.right;
    newest.emplace_back(id, outcome);
    if (newest.size() >= 4 * static_cast<size_t>(mastery::FAMILY_RECENT_ANSWERS)) Trim();
  }
  void Trim() {
    const size_t keep = std::min(newest.size(), static_cast<size_t>(mastery::FAMILY_RECENT_ANSWERS));
    std::partial_sort(newest.begin(), newest.begin() + static_cast<std::ptrdiff_t>(keep), newest.end(),
                      [](const auto& a, const auto& b) { return a.first > b.first; });
    newest.resize(keep);
  }
  std::vector<FactOutcome> NewestFirst() {
    Trim();
    std::vector<FactOutcome> outcomes;
    for (const auto& entry : newest) outcomes.push_back(entry.second);
    return outcomes;
  }
};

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

std::optional<CalculationType> OperationOfRecordName(const std::string& name) {
  for (CalculationType operation : ALL_OPERATIONS)
    if (name == OperationRecordName(operation)) return operation;
  return std::nullopt;
}

int64_t MasteryMap::Today::DayOf(int64_t ms) const {
  const int64_t seconds = ms / 1000 + utcOffsetSeconds - (ms % 1000 < 0 ? 1 : 0);
  return seconds / SECONDS_PER_DAY - (seconds % SECONDS_PER_DAY < 0 ? 1 : 0);
}

bool MasteryMap::IsTable(CalculationType operation) {
  return operation == CalculationType::MULTIPLICATION || operation == CalculationType::DIVISION;
}

int MasteryMap::GridSize(CalculationType operation) { return IsTable(operation) ? TABLE_SIZE : SIZE_CLASSES; }

bool MasteryMap::CanBeAsked(CalculationType operation, int row, int column) {
  return operation != CalculationType::SUBTRACTION || column <= row;
}

int MasteryMap::SizeClass(int term) { return term < 10 ? 0 : term < 100 ? 1 : 2; }

MasteryMap MasteryMap::Load(Database& db, int64_t player, const Today& today) {
  MasteryMap map;
  for (CalculationType operation : ALL_OPERATIONS) {
    const int size = GridSize(operation);
    map.cells[Index(operation)].assign(static_cast<size_t>(size * size), CellStats{});
    map.LoadOperation(db, player, operation);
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

// One pass over the operation's answers fills the summary, the times tables' cells and the families.
void MasteryMap::LoadOperation(Database& db, int64_t player, CalculationType operation) {
  Database::Statement rows = db.Prepare(OPERATION_ROWS);
  if (!rows) return;
  rows.Bind(1, player).Bind(2, std::string(OperationRecordName(operation)));
  Summary& summary = summaries[Index(operation)];
  std::array<FamilyTally, SIZE_CLASSES * SIZE_CLASSES> families;
  FactTally fact;
  int64_t left = 0, right = 0;
  auto finishFact = [&]() {
    if (fact.stats.answers == 0) return;
    fact.stats.state = FactState(std::vector<FactOutcome>(fact.newest.begin(), fact.newest.end()));
    ++summary.factsSeen;
    if (fact.stats.state == MasteryState::MASTERED) ++summary.factsMastered;
    if (IsTable(operation))
      if (CellStats* cell = MutableCell(operation, static_cast<int>(left) - 1, static_cast<int>(right) - 1))
        *cell = fact.stats;
    fact = FactTally();
  };
  while (rows.Step()) {
    const int64_t rowLeft = rows.Int(0), rowRight = rows.Int(1);
    if (rowLeft != left || rowRight != right) finishFact();
    left = rowLeft, right = rowRight;
    const FactOutcome outcome{rows.Int(3) != 0, rows.Real(4)};
    fact.Add(outcome);
    if (!IsTable(operation))
      families[static_cast<size_t>(SizeClass(static_cast<int>(left)) * SIZE_CLASSES +
                                   SizeClass(static_cast<int>(right)))]
          .Add(rows.Int(2), outcome);
  }
  finishFact();
  if (IsTable(operation)) return;
  for (int row = 0; row < SIZE_CLASSES; ++row)
    for (int column = 0; column < SIZE_CLASSES; ++column) {
      FamilyTally& family = families[static_cast<size_t>(row * SIZE_CLASSES + column)];
      family.stats.state = FamilyState(family.NewestFirst());
      *MutableCell(operation, row, column) = family.stats;
    }
}

// Each answer counts on the day its clock gave it, and one stamped later than now (a clock set back since)
// counts as today's.
void MasteryMap::LoadDays(Database& db, int64_t player, const Today& today) {
  Database::Statement rows = db.Prepare(DAY_ROWS);
  if (!rows) return;
  const int64_t todayNumber = today.DayOf(today.nowMs);
  const int64_t firstDayMs =
      ((todayNumber - (TREND_DAYS - 1)) * SECONDS_PER_DAY - today.utcOffsetSeconds) * 1000;
  rows.Bind(1, player).Bind(2, firstDayMs);
  PracticeTime practiceTime;
  while (rows.Step()) {
    const std::optional<CalculationType> operation = OperationOfRecordName(rows.TextAt(0));
    const int64_t at = rows.Int(1);
    const double seconds = practiceTime.Add(at, rows.Real(2));
    if (!operation) continue;
    const int64_t day = std::min<int64_t>(today.DayOf(at) - todayNumber + TREND_DAYS - 1, TREND_DAYS - 1);
    if (day < 0) continue;
    DayPractice& practice = summaries[Index(*operation)].days[static_cast<size_t>(day)];
    ++practice.answers;
    if (rows.Int(3) != 0) ++practice.right;
    practice.minutes += seconds / 60.0;
  }
}

CellHistory MasteryMap::History(Database& db, int64_t player, CalculationType operation, int row,
                                int column) {
  CellHistory history;
  const TermRange left = CellTerms(operation, row), right = CellTerms(operation, column);
  // Both queries take the player, the operation and the cell's two term ranges first.
  const auto bindCell = [&](Database::Statement& query) -> Database::Statement& {
    return query.Bind(1, player)
        .Bind(2, std::string(OperationRecordName(operation)))
        .Bind(3, left.low)
        .Bind(4, left.high)
        .Bind(5, right.low)
        .Bind(6, right.high);
  };
  Database::Statement counts = db.Prepare(HISTORY_COUNTS);
  if (!counts || !bindCell(counts).Step()) return history;
  history.answers = static_cast<int>(counts.Int(0));
  history.right = static_cast<int>(counts.Int(1));
  if (history.answers == 0) return history;
  Database::Statement median = db.Prepare(HISTORY_MEDIAN);
  if (!median) return history;
  bindCell(median).Bind(7, static_cast<int64_t>((history.answers - 1) / 2));
  if (median.Step()) history.medianSeconds = median.Real(0);
  return history;
}
