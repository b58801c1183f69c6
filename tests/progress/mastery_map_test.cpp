// The mastery map on small records written answer by answer: each cell's state from its newest answers, the
// families of sums and differences, the summary's counts and the week, also after the clock ran back.
#include "progress/mastery_map.h"

#include <memory>

#include <gtest/gtest.h>

#include "platform/database.h"
#include "progress/fact.h"
#include "progress/progress_record.h"
#include "support/temp_folder.h"

namespace {

// Writes answers straight into a record database and checks what MasteryMap makes of them.
// ProgressRecord first creates the tables, then the fixture opens the same file and inserts rows
// through one prepared statement, with the fact columns worked out by FactOf. Rows go to the child
// in `player`, which a test changes to begin an empty history in the same file. The clock is
// passed in, so days and minutes do not depend on when the tests run.
constexpr int64_t DAY_MS = 86400000;
constexpr int64_t NOON_MS = 1767268800000;  // 2026-01-01 12:00 UTC
constexpr int64_t PLAYER = ProgressRecord::DEFAULT_PLAYER;
constexpr auto SUM = CalculationType::SUMMATION;
constexpr auto DIFFERENCE = CalculationType::SUBTRACTION;
constexpr auto PRODUCT = CalculationType::MULTIPLICATION;
constexpr auto DIVISION = CalculationType::DIVISION;

class MasteryMapTest : public testing::Test {
 protected:
  void SetUp() override {
    { ProgressRecord schema(dir); }  // makes the file with its tables
    // Opened after the temporary record above has gone out of scope, so the tables exist and that
    // object no longer holds the file.
    ASSERT_TRUE(db.Open(dir + "/" + ProgressRecord::FILE_NAME, ProgressRecord::SCHEMA_VERSION));
    // The fixed mode, hidden term and difficulty take no parameter number: operation is the fourth
    // column but parameter 3, and the twelve question marks match Bind(1) to Bind(12) in Answer.
    insert = db.Prepare(
        "INSERT INTO answers(player_id, answered_at, mode, operation, left_operand, right_operand, result,"
        " hidden_term, difficulty, expected_answer, correct, helped, answer_seconds, fact_left, fact_right)"
        " VALUES(?, ?, 'classic', ?, ?, ?, ?, 'result', 5, ?, ?, ?, ?, ?, ?)");
  }
  void TearDown() override { db.Close(); }

  // One answer to "left op right = result", oldest first; `at` is its wall clock.
  void Answer(CalculationType op, int left, int right, int result, bool correct, double seconds = 2,
              int64_t at = NOON_MS, bool helped = false) {
    // The fact can differ from the terms asked: 56 / 8 = 7 is stored as the fact 8, 7.
    const Fact fact = FactOf(op, left, right, result);
    ASSERT_TRUE(insert.Bind(1, player)
                    .Bind(2, at)
                    .Bind(3, std::string(OperationRecordName(op)))
                    .Bind(4, static_cast<int64_t>(left))
                    .Bind(5, static_cast<int64_t>(right))
                    .Bind(6, static_cast<int64_t>(result))
                    .Bind(7, static_cast<int64_t>(result))
                    .Bind(8, static_cast<int64_t>(correct))
                    .Bind(9, static_cast<int64_t>(helped))
                    .Bind(10, seconds)
                    .Bind(11, static_cast<int64_t>(fact.left))
                    .Bind(12, static_cast<int64_t>(fact.right))
                    .Run());
  }
  void Product(int left, int right, bool correct, double seconds = 2) {
    Answer(PRODUCT, left, right, left * right, correct, seconds);
  }
  // The second value of the clock is the offset from UTC in seconds. The map is loaded for PLAYER
  // even when `player` has been changed, so tests that switch children call Load themselves.
  MasteryMap Map(int64_t now = NOON_MS) { return MasteryMap::Load(db, PLAYER, {now, 0}); }

  const TempFolder temp{"mastery"};
  const std::string dir = temp.Path();
  Database db;
  Database::Statement insert;
  int64_t player = PLAYER;
};

struct Outcome {
  bool correct;
  double seconds;
};
struct StateCase {
  const char* name;
  std::vector<Outcome> oldestFirst;
  MasteryState expected;
};

TEST_F(MasteryMapTest, ACellTakesItsStateFromItsNewestAnswersRightAndQuick) {
  // The rows of a case share one timestamp, so their order of insertion decides which is newest.
  // Mastery looks at the last four: "old mistakes forgotten" leaves wrong, right, right, right and
  // passes with three, while "known once, slipped since" leaves two right and two wrong.
  const std::vector<StateCase> cases = {
      {"never asked", {}, MasteryState::NEVER_ASKED},
      {"three quick right", {{true, 2}, {true, 3}, {true, 4.9}}, MasteryState::MASTERED},
      {"right but slow", {{true, 6}, {true, 7}, {true, 8}, {true, 9}}, MasteryState::PRACTISING},
      {"two right of four", {{true, 2}, {false, 2}, {true, 2}, {false, 2}}, MasteryState::PRACTISING},
      {"mostly wrong", {{false, 2}, {false, 2}, {true, 2}}, MasteryState::NOT_YET},
      {"old mistakes forgotten",
       {{false, 2}, {false, 2}, {false, 2}, {true, 2}, {true, 2}, {true, 2}},
       MasteryState::MASTERED},
      {"known once, slipped since",
       {{true, 2}, {true, 2}, {true, 2}, {false, 2}, {false, 2}},
       MasteryState::PRACTISING},
      {"one quick right is a start", {{true, 1}}, MasteryState::PRACTISING},
  };
  for (size_t k = 0; k < cases.size(); ++k) {
    player = PLAYER + 1 + static_cast<int64_t>(k);  // a record of its own for each case
    for (const Outcome& outcome : cases[k].oldestFirst) Product(7, 8, outcome.correct, outcome.seconds);
    const MasteryMap map = MasteryMap::Load(db, player, {NOON_MS, 0});
    // Cells count from zero, so 7 x 8 is at 6, 7.
    EXPECT_EQ(map.Cell(PRODUCT, 6, 7).state, cases[k].expected) << cases[k].name;
    EXPECT_EQ(map.Cell(PRODUCT, 6, 7).answers, static_cast<int>(cases[k].oldestFirst.size()))
        << cases[k].name;
    EXPECT_EQ(map.Cell(PRODUCT, 7, 6).state, MasteryState::NEVER_ASKED) << "8 x 7 is a cell of its own";
  }
}

TEST_F(MasteryMapTest, ADivisionFillsTheCellOfTheProductItUndoesWhicheverTermWasHidden) {
  {
    // Goes through the real record instead of the fixture's insert, so the fact columns under test
    // are the ones ProgressRecord writes. The scope ends the record before the map is read.
    ProgressRecord record(dir);
    AskedQuestion q;
    q.operation = DIVISION;
    q.left = 56, q.right = 8, q.result = 7, q.answer = 8, q.hidden = QuestionType::RIGHT_HAND;
    record.AnswerJudged(q, 8, true, false, 2, 10);
    record.AnswerJudged(q, 9, false, false, 2, 10);
    record.EndFrame();
  }
  const MasteryMap map = Map();
  // 56 / 8 = 7 becomes the fact 8, 7, which is cell 7, 6 counted from zero. The hidden term was
  // the 8, yet the cell is the same as if the 7 had been asked.
  const CellStats& cell = map.Cell(DIVISION, 7, 6);  // the 8 times table's cell that holds 7
  EXPECT_EQ(cell.answers, 2);
  EXPECT_EQ(cell.right, 1);
  EXPECT_EQ(map.Cell(DIVISION, 6, 7).answers, 0);
  EXPECT_EQ(map.Cell(PRODUCT, 7, 6).answers, 0) << "a division is not a product's answer";
}

TEST_F(MasteryMapTest, SumsAndDifferencesGatherByTheSizesOfTheirTerms) {
  // For sums and differences an index is a term's number of digits less one: 123 + 45 goes to 2, 1
  // and 41 - 7 to 1, 0. The first two sums share 0, 0, where one of two is right.
  Answer(SUM, 3, 4, 7, true);
  Answer(SUM, 8, 9, 17, false);
  Answer(SUM, 23, 4, 27, true);
  Answer(SUM, 123, 45, 168, true);
  Answer(DIFFERENCE, 41, 7, 34, true);
  const MasteryMap map = Map();
  EXPECT_EQ(map.Cell(SUM, 0, 0).answers, 2);
  EXPECT_EQ(map.Cell(SUM, 0, 0).right, 1);
  EXPECT_EQ(map.Cell(SUM, 1, 0).answers, 1) << "two-digit + one-digit";
  EXPECT_EQ(map.Cell(SUM, 0, 1).answers, 0);
  EXPECT_EQ(map.Cell(SUM, 2, 1).answers, 1) << "three-digit + two-digit";
  EXPECT_EQ(map.Cell(DIFFERENCE, 1, 0).answers, 1);
  EXPECT_EQ(map.Cell(SUM, 3, 0).answers, 0) << "outside the grid is an empty cell";
}

TEST_F(MasteryMapTest, AFamilyIsKnownFromNineQuickRightOfItsTwelveNewestAnswers) {
  for (int k = 0; k < 3; ++k) Answer(SUM, 2 + k, 3, 5 + k, false);
  // k % 7 keeps the first term between 2 and 8, so nine answers spread over seven sums and none is
  // answered more than twice. The family can then be known while no single sum is.
  for (int k = 0; k < 9; ++k) Answer(SUM, 2 + k % 7, 4, 6 + k % 7, true);
  EXPECT_EQ(Map().Cell(SUM, 0, 0).state, MasteryState::MASTERED);
  player = PLAYER + 1;  // one right answer fewer among the newest twelve
  // Four wrong and eight right make 8 of 12, one short of the nine needed.
  for (int k = 0; k < 4; ++k) Answer(SUM, 2 + k, 3, 5 + k, false);
  for (int k = 0; k < 8; ++k) Answer(SUM, 2 + k % 7, 4, 6 + k % 7, true);
  EXPECT_EQ(MasteryMap::Load(db, player, {NOON_MS, 0}).Cell(SUM, 0, 0).state, MasteryState::PRACTISING);
  EXPECT_EQ(MasteryMap::Load(db, player, {NOON_MS, 0}).OperationSummary(SUM).factsMastered, 0)
      << "no single sum was answered three times";
}

TEST_F(MasteryMapTest, TheSummaryCountsFactsSeenAndMasteredAndIgnoresHelpedAnswers) {
  for (int k = 0; k < 3; ++k) Product(3, 4, true);
  for (int k = 0; k < 3; ++k) Product(6, 7, true, 8);  // right but slow
  Product(14, 3, true);                                // beyond the grid still counts as seen
  Answer(PRODUCT, 9, 9, 81, true, 2, NOON_MS, true);   // answered by the continue, not by the child
  for (int k = 0; k < 4; ++k) Answer(SUM, 21, 5, 26, true);
  const MasteryMap map = Map();
  // Seen are 3 x 4, 6 x 7 and 14 x 3; the helped 9 x 9 is left out. Only 3 x 4 is mastered, as 6 x
  // 7 took 8 seconds each time.
  EXPECT_EQ(map.OperationSummary(PRODUCT).factsSeen, 3);
  EXPECT_EQ(map.OperationSummary(PRODUCT).factsMastered, 1);
  EXPECT_EQ(map.Cell(PRODUCT, 8, 8).answers, 0);
  // Four answers to 21 + 5 are one fact, not four.
  EXPECT_EQ(map.OperationSummary(SUM).factsSeen, 1);
  EXPECT_EQ(map.OperationSummary(SUM).factsMastered, 1);
  EXPECT_EQ(map.OperationSummary(DIVISION).factsSeen, 0);
  EXPECT_TRUE(map.HasAnswers());
  player = PLAYER + 50;
  EXPECT_FALSE(MasteryMap::Load(db, player, {NOON_MS, 0}).HasAnswers()) << "another player's map is empty";
}

TEST_F(MasteryMapTest, TheWeekCountsEachDayAndAClockThatRanBackLosesNothingAndAddsNoTime) {
  Answer(PRODUCT, 2, 3, 6, false, 3, NOON_MS - 8 * DAY_MS);  // before the week
  Answer(PRODUCT, 2, 3, 6, true, 3, NOON_MS - 2 * DAY_MS);
  Answer(PRODUCT, 2, 4, 8, true, 3, NOON_MS - 2 * DAY_MS + 30000);  // 30 s later
  Answer(PRODUCT, 2, 5, 10, true, 3, NOON_MS + 5 * DAY_MS);         // the clock was ahead, then set back
  Answer(PRODUCT, 2, 6, 12, false, 4, NOON_MS - 1000);              // one second before now
  const MasteryMap map = Map();
  const auto& days = map.OperationSummary(PRODUCT).days;
  // The week has seven entries with today last, at index 6, so index 4 is two days ago.
  EXPECT_EQ(days[4].answers, 2) << "two days ago";
  EXPECT_EQ(days[4].right, 2);
  // The second answer took 3 seconds but came 30 seconds after the first, and the gap is what
  // counts: 33 seconds, or 0.55 minutes.
  EXPECT_NEAR(days[4].minutes, (3 + 30) / 60.0, 1e-9) << "the first answer's time and the 30 s to the next";
  EXPECT_EQ(days[6].answers, 2) << "today holds the answer stamped in the future";
  EXPECT_EQ(days[6].right, 1);
  // From the future answer to the next the clock goes back by more than five days. That gap is
  // dropped and each answer adds its own time, 3 and 4 seconds.
  EXPECT_NEAR(days[6].minutes, (3 + 4) / 60.0, 1e-9) << "the jump between them counts no minutes";
  int inWeek = 0;
  for (const DayPractice& day : days) inWeek += day.answers;
  // Five answers were written; the one from eight days ago falls outside the week.
  EXPECT_EQ(inWeek, 4);
}

TEST_F(MasteryMapTest, TheWeekFollowsTheLocalDay) {
  const int64_t lateEvening = NOON_MS + 11 * 3600000;  // 23:00 UTC, already tomorrow two hours east
  Answer(PRODUCT, 2, 3, 6, true, 3, lateEvening);
  const int64_t nextMorning = NOON_MS + DAY_MS - 3 * 3600000;  // 09:00 UTC the next day
  const MasteryMap utc = MasteryMap::Load(db, PLAYER, {nextMorning, 0});
  // Two hours east, 23:00 becomes 01:00 of the day on which the map is read, so the same row moves
  // from index 5 to index 6.
  const MasteryMap east = MasteryMap::Load(db, PLAYER, {nextMorning, 2 * 3600});
  EXPECT_EQ(utc.OperationSummary(PRODUCT).days[5].answers, 1) << "yesterday in UTC";
  EXPECT_EQ(east.OperationSummary(PRODUCT).days[6].answers, 1) << "today two hours east";
}

TEST_F(MasteryMapTest, ATappedCellsHistoryHasItsAnswersRightShareAndMedianTime) {
  // Right when under 5 seconds, so 1, 4 and 2 are right and 9 and 30 wrong. Sorted, the times are
  // 1, 2, 4, 9, 30 with 4 in the middle; an average would give 9.2.
  for (double seconds : {9.0, 1.0, 4.0, 2.0, 30.0}) Product(7, 8, seconds < 5, seconds);
  Answer(SUM, 4, 5, 9, true, 3);
  Answer(SUM, 12, 5, 17, true, 7);
  const CellHistory fact = MasteryMap::History(db, PLAYER, PRODUCT, 6, 7);
  EXPECT_EQ(fact.answers, 5);
  EXPECT_EQ(fact.right, 3);
  EXPECT_DOUBLE_EQ(fact.medianSeconds, 4);
  // 12 + 5 belongs to this family and 4 + 5 to cell 0, 0, so the median is 7 and not a mix of
  // both.
  const CellHistory family = MasteryMap::History(db, PLAYER, SUM, 1, 0);
  EXPECT_EQ(family.answers, 1);
  EXPECT_DOUBLE_EQ(family.medianSeconds, 7);
  // A cell without answers gives an empty history rather than an error.
  EXPECT_EQ(MasteryMap::History(db, PLAYER, DIVISION, 0, 0).answers, 0);
}

}  // namespace
