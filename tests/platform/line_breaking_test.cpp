// Line breaking with the real fonts: each script breaks where its readers expect, words stay whole where they can,
// and no last line holds a lone character.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/renderer.h"
#include "platform/text_renderer.h"
#include "support/owned_subsystem.h"

namespace {

class LineBreakingTest : public testing::Test {
 protected:
  LineBreakingTest() : engine(Engine::Options{true, 1, 400, 200}) {
    renderer = AddOwnedSubsystem<Renderer>(engine, engine, nullptr);
  }

  static TextStyle Style(bool bestFit) {
    TextStyle style;
    style.size = 32;
    style.minSize = 14;
    style.bestFit = bestFit;
    return style;
  }
  // A box just too narrow for `text` on one line at the style's size.
  float JustNarrowerThan(const std::string& text) { return renderer->Texts().Measure(text, Style(false), 0).x - 1; }
  float WidthOf(const std::string& text) { return renderer->Texts().Measure(text, Style(false), 0).x + 1; }
  std::vector<std::string> Wrapped(const std::string& text, float width, bool bestFit = false) {
    return renderer->Texts().Lines(text, Style(bestFit), {0, 0, width, 0});
  }

  Engine engine;
  Renderer* renderer = nullptr;
};

using Lines = std::vector<std::string>;

TEST_F(LineBreakingTest, AKatakanaWordMovesWholeToTheNextLine) {
  EXPECT_EQ(Wrapped("クラシック スコア", WidthOf("クラシック スコ")), (Lines{"クラシック", "スコア"}));
  EXPECT_EQ(Wrapped("ハイスコア", WidthOf("ハイスコ")), (Lines{"ハイ", "スコア"}))
      << "cut where it must, but never leaving one kana alone";
}

TEST_F(LineBreakingTest, AWordTooWideForTheBoxShrinksBeforeItIsCut) {
  EXPECT_EQ(Wrapped("マイロボット", JustNarrowerThan("マイロボット"), true), (Lines{"マイロボット"}));
  EXPECT_EQ(Wrapped("マイロボット", JustNarrowerThan("マイロボット")), (Lines{"マイロ", "ボット"}))
      << "without shrinking, the last two lines share the word";
}

TEST_F(LineBreakingTest, NoLineStartsWithASmallKanaOrAClosingMark) {
  // Each width ends a greedy line just before the mark that must not start the next one.
  EXPECT_EQ(Wrapped("がっこう", WidthOf("が")).at(1).rfind("っ", 0), std::string::npos);
  const Lines sentence = Wrapped("こたえてね！またね", WidthOf("こたえてね"));
  for (size_t i = 1; i < sentence.size(); ++i) EXPECT_NE(sentence[i].rfind("！", 0), 0u) << sentence[i];
}

TEST_F(LineBreakingTest, JapaneseWrittenWithPhraseSpacesBreaksAtThem) {
  EXPECT_EQ(Wrapped("レーザーから にげるのを てつだってね！", WidthOf("レーザーから にげるのを てつだっ")),
            (Lines{"レーザーから にげるのを", "てつだってね！"}));
}

TEST_F(LineBreakingTest, KoreanAndLatinBreakBetweenWordsOnly) {
  EXPECT_EQ(Wrapped("자물쇠를 누르면 단계가", WidthOf("자물쇠를 누르면 단")), (Lines{"자물쇠를 누르면", "단계가"}));
  EXPECT_EQ(Wrapped("Niveau\u00A0: 8 (monte)", WidthOf("Niveau\u00A0: 8 (mo")), (Lines{"Niveau\u00A0: 8", "(monte)"}));
  EXPECT_EQ(Wrapped("Niveau\u00A0: 8", WidthOf("Niveau")), (Lines{"Niveau\u00A0:", "8"}))
      << "no line starts with the French colon; a lone word with no earlier break stays";
}

TEST_F(LineBreakingTest, ALoneLastCharacterTakesCompanyFromTheLineAbove) {
  const Lines lines = Wrapped("いきを すって、かぞえてみよう！ね", WidthOf("いきを すって、かぞえてみよう！"));
  ASSERT_GE(lines.size(), 2u);
  EXPECT_NE(lines.back(), "ね");
  EXPECT_EQ(Wrapped("1 2 3 4 5 6", WidthOf("1 2 3 4 5")), (Lines{"1 2 3", "4 5 6"}));
}

}  // namespace
