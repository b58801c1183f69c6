// Boxes in play never expect the same answer, and a box that cannot get a free one stops looking, with a warning.
#include <gtest/gtest.h>

#include <set>

#include "platform/log.h"
#include "questions/box_scene.h"

using box_scene::BoxScene;

namespace {

// At difficulty 1 the operands are 2 and 3: hidden factors or divisors 2 and 3, products or dividends 4, 6, 9.
const std::set<int> EVERY_ANSWER_AT_ONE{2, 3, 4, 6, 9};

bool Warned() { return Log::Captured().find("fit in") != std::string::npos; }

class SameAnswer : public BoxScene, public testing::WithParamInterface<CalculationType> {
 protected:
  QuestionPlatform* SpawnQuietly(CalculationType operation) {
    Log::ClearCaptured();
    QuestionPlatform* box = Spawn(operation, 1, GameMode::CLASSIC, {-5, 9.72f, 0});
    EXPECT_FALSE(Warned()) << Log::Captured();
    return box;
  }
  std::set<int> Answers(const std::vector<QuestionPlatform*>& boxes) const {
    std::set<int> answers;
    for (auto* b : boxes) answers.insert(b->GetAnswer());
    return answers;
  }
};

TEST_P(SameAnswer, FiveBoxesTakeEveryAnswerAndASixthKeepsItsLastDrawWithAWarning) {
  std::vector<QuestionPlatform*> boxes;
  for (int i = 0; i < 5; ++i) boxes.push_back(SpawnQuietly(GetParam()));
  EXPECT_EQ(Answers(boxes), EVERY_ANSWER_AT_ONE);

  for (int extra = 0; extra < 3; ++extra) {
    Log::ClearCaptured();
    QuestionPlatform* late = Spawn(GetParam(), 1);
    EXPECT_TRUE(Warned()) << "a box that cannot fit says so";
    EXPECT_TRUE(EVERY_ANSWER_AT_ONE.count(late->GetAnswer()));
    EXPECT_EQ(box_scene::QuestionMarks(Shown(*late)), 1) << "it still carries a whole question";
  }
  // Asking a full scene again (as a resumed run does) neither hangs nor overflows.
  for (auto* b : Scene::FindObjectsOfType<QuestionPlatform>()) b->AskAgain();
  engine.RunFrame();
}

TEST_P(SameAnswer, DestroyedBoxesAndTemplatesDoNotHoldAnAnswer) {
  // A template with an answer that a live box could want must not block it.
  engine.FindTemplate(box_scene::TemplateName(GetParam(), GameMode::CLASSIC))->GetComponent<QuestionPlatform>()->answer = 9;
  std::vector<QuestionPlatform*> boxes;
  for (int i = 0; i < 5; ++i) boxes.push_back(SpawnQuietly(GetParam()));
  ASSERT_EQ(Answers(boxes), EVERY_ANSWER_AT_ONE);

  const int freed = boxes[2]->GetAnswer();
  Scene::Destroy(boxes[2]->gameObject);  // still in the scene until the frame ends
  QuestionPlatform* next = SpawnQuietly(GetParam());
  EXPECT_EQ(next->GetAnswer(), freed);
}

INSTANTIATE_TEST_SUITE_P(ProductsAndQuotients, SameAnswer,
                         testing::Values(CalculationType::MULTIPLICATION, CalculationType::DIVISION),
                         [](const testing::TestParamInfo<CalculationType>& info) {
                           return info.param == CalculationType::MULTIPLICATION ? "Multiplication" : "Division";
                         });

TEST_F(BoxScene, ManyBoxesOfMixedOperationsAtTheLowestDifficultyStayDistinctWhileTheyCan) {
  const CalculationType operations[] = {CalculationType::SUMMATION, CalculationType::SUBTRACTION,
                                        CalculationType::MULTIPLICATION, CalculationType::DIVISION};
  std::set<int> taken;
  int warnings = 0;
  for (int i = 0; i < 40; ++i) {
    Log::ClearCaptured();
    QuestionPlatform* box = Spawn(operations[i % 4], 1);
    if (Warned()) {
      ++warnings;
      continue;
    }
    EXPECT_FALSE(taken.count(box->GetAnswer())) << "box " << i << " repeats " << box->GetAnswer();
    taken.insert(box->GetAnswer());
  }
  // Sums reach 12 at most and differences start at 0: at most 13 different answers exist.
  EXPECT_LE(taken.size(), 13u);
  EXPECT_GE(warnings, 40 - 13);
}

TEST_F(BoxScene, AskingEveryBoxAgainKeepsTheirAnswersApart) {
  std::vector<QuestionPlatform*> boxes;
  for (int i = 0; i < 6; ++i) boxes.push_back(Spawn(CalculationType::SUMMATION, 2));
  for (int round = 0; round < 30; ++round)
    for (auto* b : boxes) {
      b->AskAgain();
      std::set<int> answers;
      for (auto* other : boxes) answers.insert(other->GetAnswer());
      ASSERT_EQ(answers.size(), boxes.size());
    }
}

TEST_F(BoxScene, CheckAndAskIfSameAnswerLeavesAFittingBoxAloneAndMovesAClashingOne) {
  QuestionPlatform* first = Spawn(CalculationType::SUMMATION, 8);
  QuestionPlatform* second = Spawn(CalculationType::SUMMATION, 8);
  const std::string question = Shown(*second);
  second->CheckAndAskIfSameAnswer();
  EXPECT_EQ(Shown(*second), question);

  second->answer = first->GetAnswer();
  second->CheckAndAskIfSameAnswer();
  EXPECT_NE(second->GetAnswer(), first->GetAnswer());
  EXPECT_NE(Shown(*second), question);
}

}  // namespace
