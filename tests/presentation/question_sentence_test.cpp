// Questions read aloud: numbers as each language says them, the signs as words, the hidden term as "what".
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/store.h"
#include "presentation/number_words.h"
#include "presentation/question_sentence.h"

namespace {

using Language = XMLParser::Language;

// Tables of expected text check three functions that build on each other: NumberWords spells one
// number, QuestionSentence puts such words around the signs, and ChoicesSentence lists several
// numbers. The number rules need only a language and a value, so those tests run without an
// engine. The sentence test also needs the sign words, which XMLParser loads for the language held
// in the store. A new language or rule is covered by adding rows, and a failing row names its
// language by number.
struct NumberCase {
  Language language;
  long long n;
  const char* words;
};

// The rows sit where a language breaks its plain pattern. German and Dutch put the unit before the
// ten, so 21 is "einundzwanzig", and Dutch marks 22 with a diaeresis. French writes
// "quatre-vingts" with an s at the end of a number but drops it in 81 and before "mille". Italian
// cuts a vowel in 28, "ventotto", and accents the final "tré" in 23, though not in a bare 3.
TEST(NumberWordsTest, EachLanguageSpellsNumbersByItsOwnRules) {
  // Thousands have traps of their own. A single thousand has no "one" in Spanish, Russian or
  // Turkish. Russian counts it as feminine and bends the noun: "две тысячи", "пять тысяч",
  // "двадцать одна тысяча". Spanish shortens the one in 21000 to "veintiún". Portuguese joins with
  // "e" when the rest is a round hundred or below one hundred, so 1200 is "mil e duzentos" but
  // 1230 is "mil duzentos e trinta". Japanese changes sounds, as in "さんびゃく" for 300.
  const NumberCase cases[] = {
      {Language::ENGLISH, 0, "zero"}, {Language::ENGLISH, 13, "thirteen"}, {Language::ENGLISH, 56, "fifty-six"},
      {Language::ENGLISH, 100, "one hundred"}, {Language::ENGLISH, 342, "three hundred forty-two"},
      {Language::ENGLISH, 2005, "two thousand five"},
      {Language::GERMAN, 1, "eins"}, {Language::GERMAN, 21, "einundzwanzig"}, {Language::GERMAN, 56, "sechsundfünfzig"},
      {Language::GERMAN, 101, "hunderteins"}, {Language::GERMAN, 1230, "tausendzweihundertdreißig"},
      {Language::GERMAN, 21000, "einundzwanzigtausend"},
      {Language::JAPANESE, 0, "ぜろ"}, {Language::JAPANESE, 10, "じゅう"}, {Language::JAPANESE, 56, "ごじゅうろく"},
      {Language::JAPANESE, 300, "さんびゃく"}, {Language::JAPANESE, 681, "ろっぴゃくはちじゅういち"},
      {Language::JAPANESE, 3800, "さんぜんはっぴゃく"}, {Language::JAPANESE, 10000, "いちまん"},
      {Language::TURKISH, 0, "sıfır"}, {Language::TURKISH, 56, "elli altı"}, {Language::TURKISH, 100, "yüz"},
      {Language::TURKISH, 234, "iki yüz otuz dört"}, {Language::TURKISH, 1100, "bin yüz"},
      {Language::DUTCH, 21, "eenentwintig"}, {Language::DUTCH, 22, "tweeëntwintig"},
      {Language::DUTCH, 56, "zesenvijftig"}, {Language::DUTCH, 113, "honderddertien"},
      {Language::DUTCH, 2400, "tweeduizend vierhonderd"},
      {Language::SPANISH, 16, "dieciséis"}, {Language::SPANISH, 22, "veintidós"},
      {Language::SPANISH, 56, "cincuenta y seis"}, {Language::SPANISH, 100, "cien"},
      {Language::SPANISH, 101, "ciento uno"}, {Language::SPANISH, 500, "quinientos"},
      {Language::SPANISH, 1000, "mil"}, {Language::SPANISH, 21000, "veintiún mil"},
      {Language::SPANISH, 31000, "treinta y un mil"},
      {Language::PORTUGUES, 16, "dezesseis"}, {Language::PORTUGUES, 56, "cinquenta e seis"},
      {Language::PORTUGUES, 100, "cem"}, {Language::PORTUGUES, 123, "cento e vinte e três"},
      {Language::PORTUGUES, 1005, "mil e cinco"}, {Language::PORTUGUES, 1200, "mil e duzentos"},
      {Language::PORTUGUES, 1230, "mil duzentos e trinta"},
      {Language::RUSSIAN, 0, "ноль"}, {Language::RUSSIAN, 56, "пятьдесят шесть"},
      {Language::RUSSIAN, 200, "двести"}, {Language::RUSSIAN, 1000, "тысяча"},
      {Language::RUSSIAN, 2000, "две тысячи"}, {Language::RUSSIAN, 5000, "пять тысяч"},
      {Language::RUSSIAN, 11000, "одиннадцать тысяч"}, {Language::RUSSIAN, 21001, "двадцать одна тысяча один"},
      {Language::KOREAN, 0, "영"}, {Language::KOREAN, 10, "십"}, {Language::KOREAN, 56, "오십육"},
      {Language::KOREAN, 111, "백십일"}, {Language::KOREAN, 1200, "천이백"}, {Language::KOREAN, 12000, "만 이천"},
      {Language::FRENCH, 21, "vingt et un"}, {Language::FRENCH, 56, "cinquante-six"},
      {Language::FRENCH, 71, "soixante et onze"}, {Language::FRENCH, 77, "soixante-dix-sept"},
      {Language::FRENCH, 80, "quatre-vingts"}, {Language::FRENCH, 81, "quatre-vingt-un"},
      {Language::FRENCH, 91, "quatre-vingt-onze"}, {Language::FRENCH, 200, "deux cents"},
      {Language::FRENCH, 201, "deux cent un"}, {Language::FRENCH, 80000, "quatre-vingt mille"},
      {Language::FRENCH, 2000, "deux mille"},
      {Language::ITALIAN, 21, "ventuno"}, {Language::ITALIAN, 23, "ventitré"}, {Language::ITALIAN, 28, "ventotto"},
      {Language::ITALIAN, 56, "cinquantasei"}, {Language::ITALIAN, 103, "centotré"},
      {Language::ITALIAN, 1000, "mille"}, {Language::ITALIAN, 2013, "duemilatredici"},
      {Language::ITALIAN, 3, "tre"},
  };
  for (const NumberCase& c : cases)
    EXPECT_EQ(NumberWords(c.language, c.n), c.words) << "language " << static_cast<int>(c.language) << ", " << c.n;
}

TEST(NumberWordsTest, NumbersBeyondTheWordsStayDigitsForTheVoice) {
  // The limit is 999999 and belongs to the spoken range, as the last check shows; one more gives
  // plain digits. Negative numbers stay digits too, even small ones.
  EXPECT_EQ(NumberWords(Language::ENGLISH, MAX_SPOKEN_NUMBER + 1), "1000000");
  EXPECT_EQ(NumberWords(Language::FRENCH, -4), "-4");
  EXPECT_EQ(NumberWords(Language::ENGLISH, MAX_SPOKEN_NUMBER), "nine hundred ninety-nine thousand nine hundred ninety-nine");
}

// One equation as shown to the player, with the exact sentence expected for it.
struct SentenceCase {
  Language language;
  ShownEquation equation;
  const char* sentence;
};

// Fills in the flag that says a term is hidden, so the rows need to name only which one. The
// result is passed in and not computed.
constexpr ShownEquation Hidden(CalculationType operation, int left, int right, int result, QuestionType hidden) {
  return {operation, left, right, result, true, hidden};
}

// The real language files give the sign words.
TEST(QuestionSentenceTest, TheShippedWordsReadEachQuestionInEveryLanguage) {
  using enum CalculationType;
  // Shown as 7 × ? = 56, the same question for every language so that the sentences can be
  // compared.
  const ShownEquation timesWhat = Hidden(MULTIPLICATION, 7, 8, 56, QuestionType::RIGHT_HAND);
  // The flag is false, so all three numbers are read out and the RESULT beside it hides nothing.
  // The equation is wrong on purpose, since 12 / 3 is 4: the sentence must repeat what is shown,
  // not correct it.
  const ShownEquation trueOrFalse{DIVISION, 12, 3, 5, false, QuestionType::RESULT};
  // Korean attaches a particle to the word before the result, and its form depends on that word's
  // last sound: "삼은" after a consonant, "이는" after a vowel. The rows 2 + 3 and 3 + 2 exist to test
  // both forms, and "몇은" covers a hidden term in that place.
  const SentenceCase cases[] = {
      {Language::ENGLISH, timesWhat, "seven times what makes fifty-six"},
      {Language::ENGLISH, Hidden(SUMMATION, 7, 5, 12, QuestionType::RESULT), "seven plus five makes what"},
      {Language::ENGLISH, Hidden(SUBTRACTION, 13, 4, 9, QuestionType::LEFT_HAND), "what minus four makes nine"},
      {Language::ENGLISH, trueOrFalse, "twelve divided by three makes five"},
      {Language::GERMAN, timesWhat, "sieben mal wie viel ist sechsundfünfzig"},
      {Language::GERMAN, trueOrFalse, "zwölf geteilt durch drei ist fünf"},
      {Language::JAPANESE, timesWhat, "なな かける なに イコール ごじゅうろく"},
      {Language::JAPANESE, Hidden(SUBTRACTION, 13, 4, 9, QuestionType::RESULT), "じゅうさん ひく よん イコール なに"},
      {Language::TURKISH, timesWhat, "yedi çarpı kaç eşittir elli altı"},
      {Language::DUTCH, timesWhat, "zeven keer hoeveel is zesenvijftig"},
      {Language::SPANISH, timesWhat, "siete por cuánto es igual a cincuenta y seis"},
      {Language::SPANISH, trueOrFalse, "doce entre tres es igual a cinco"},
      {Language::PORTUGUES, timesWhat, "sete vezes quanto é igual a cinquenta e seis"},
      {Language::RUSSIAN, timesWhat, "семь умножить на сколько равно пятьдесят шесть"},
      {Language::RUSSIAN, Hidden(SUMMATION, 7, 5, 12, QuestionType::RESULT), "семь плюс пять равно сколько"},
      {Language::KOREAN, timesWhat, "칠 곱하기 몇은 오십육"},
      {Language::KOREAN, Hidden(SUMMATION, 2, 3, 5, QuestionType::RESULT), "이 더하기 삼은 몇"},
      {Language::KOREAN, Hidden(SUMMATION, 3, 2, 5, QuestionType::RESULT), "삼 더하기 이는 몇"},
      {Language::FRENCH, timesWhat, "sept fois combien égale cinquante-six"},
      {Language::FRENCH, Hidden(SUBTRACTION, 13, 4, 9, QuestionType::LEFT_HAND), "combien moins quatre égale neuf"},
      {Language::ITALIAN, timesWhat, "sette per quanto fa cinquantasei"},
      {Language::ITALIAN, trueOrFalse, "dodici diviso tre fa cinque"},
  };
  Engine engine;
  auto* parser = engine.CreateObject("XMLParser")->AddComponent<XMLParser>();
  for (const SentenceCase& c : cases) {
    // The store must hold the language before ParseXML runs, because the parser takes its choice
    // from there. One parser serves all rows, so each round also shows that the previous
    // language's words were replaced.
    engine.GetStore().SetInt("Language", static_cast<int>(c.language));
    parser->ParseXML();
    // The signs come from the parser but the numbers from the language argument, so both have to
    // name the same language.
    EXPECT_EQ(QuestionSentence(c.equation, SpokenSigns::From(*parser), c.language), c.sentence)
        << "language " << static_cast<int>(c.language);
  }
}

TEST(QuestionSentenceTest, TheFourChoicesAreReadInOrderWithPauses) {
  // The numbers are unsorted, so the output shows that the given order is kept. A comma and a
  // space make the pause, in Japanese as well.
  EXPECT_EQ(ChoicesSentence({12, 7, 30, 81}, Language::FRENCH), "douze, sept, trente, quatre-vingt-un");
  EXPECT_EQ(ChoicesSentence({2, 3, 10, 56}, Language::JAPANESE), "に, さん, じゅう, ごじゅうろく");
}

}  // namespace
