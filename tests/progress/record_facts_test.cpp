// What the record tells of the player in play's facts: the ones missed in their latest run, and every fact's
// answers newest first, a division counted as the product it undoes.
#include <gtest/gtest.h>

#include <string>

#include "progress/progress_record.h"
#include "support/temp_folder.h"

namespace {

// Records scripted runs in a ProgressRecord on a temporary folder and checks the facts it reports
// back. The fixture builds questions and judges them right or wrong. The test gives the default
// player two runs and a second player one, then switches between them, because missed facts and
// histories are expected for the chosen player only.
class RecordFactsTest : public testing::Test {
 protected:
  static AskedQuestion Question(CalculationType operation, int left, int right, int result) {
    AskedQuestion q;
    q.operation = operation, q.left = left, q.right = right, q.result = result, q.answer = result;
    return q;
  }
  // A wrong answer is the right one plus 1. The moment of judging is askedAt plus seconds, so the
  // default yields the answer time of 2 that the history check expects.
  static void Answer(ProgressRecord& record, const AskedQuestion& q, bool correct, double seconds = 2) {
    record.AnswerJudged(q, correct ? q.answer : q.answer + 1, correct, false, q.askedAt + seconds, 0);
  }
  // Must stay declared before dir, whose initialiser calls temp.Path().
  const TempFolder temp{"recfacts"};
  const std::string dir = temp.Path();
};

TEST_F(RecordFactsTest, TheLastRunsMissesAreThePlayersOwnEachOnceAndDivisionsAreTheirProducts) {
  ProgressRecord record(dir);
  const AskedQuestion sum = Question(CalculationType::SUMMATION, 3, 4, 7);
  const AskedQuestion division = Question(CalculationType::DIVISION, 56, 8, 7);
  const AskedQuestion product = Question(CalculationType::MULTIPLICATION, 6, 9, 54);
  record.RunStarted(GameMode::CLASSIC);
  Answer(record, sum, false);  // an older run's miss
  record.RunEnded(0);
  record.RunStarted(GameMode::CLASSIC);
  Answer(record, division, false);
  Answer(record, sum, true);
  Answer(record, division, false);
  record.RunEnded(0);
  const std::optional<int64_t> other = record.AddPlayer("Ada");
  ASSERT_TRUE(other);
  ASSERT_TRUE(record.ChoosePlayer(*other));
  record.RunStarted(GameMode::CLASSIC);
  Answer(record, product, false);
  record.EndFrame();

  EXPECT_EQ(record.FactsMissedInLastRun(), (std::vector<Fact>{{CalculationType::MULTIPLICATION, 6, 9}}));
  ASSERT_TRUE(record.ChoosePlayer(ProgressRecord::DEFAULT_PLAYER));
  // The 56 / 8 = 7 missed twice appears once, as divisor and quotient 8 and 7. The sum is absent:
  // its miss lies in the older run, and the latest run got it right.
  EXPECT_EQ(record.FactsMissedInLastRun(), (std::vector<Fact>{{CalculationType::DIVISION, 8, 7}}));

  std::vector<ProgressRecord::FactHistory> histories = record.FactHistories();
  ASSERT_EQ(histories.size(), 2u) << "player 1 answered two facts; Ada's is not among them";
  for (const ProgressRecord::FactHistory& h : histories) {
    if (h.fact.operation == CalculationType::SUMMATION) {
      ASSERT_EQ(h.newestFirst.size(), 2u);
      EXPECT_TRUE(h.newestFirst[0].correct) << "newest first";
      EXPECT_FALSE(h.newestFirst[1].correct);
      EXPECT_DOUBLE_EQ(h.newestFirst[0].seconds, 2);
    } else {
      EXPECT_EQ(h.fact, (Fact{CalculationType::DIVISION, 8, 7}));
      EXPECT_EQ(h.newestFirst.size(), 2u);
    }
  }
}

}  // namespace
