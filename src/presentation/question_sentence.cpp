// The terms keep the written order, left to right, so the child hears what the screen shows.
#include "presentation/question_sentence.h"

#include "presentation/number_words.h"

namespace {

constexpr char32_t FIRST_HANGUL_SYLLABLE = 0xAC00;
constexpr char32_t LAST_HANGUL_SYLLABLE = 0xD7A3;
constexpr int HANGUL_FINALS = 28;  // final consonants per syllable block, 0 meaning none

// The last character of a UTF-8 word, or 0.
char32_t LastCharacter(const std::string& word) {
  size_t start = word.size();
  while (start > 0 && (static_cast<unsigned char>(word[start - 1]) & 0xC0) == 0x80) --start;
  if (start == 0) return 0;
  --start;
  auto lead = static_cast<unsigned char>(word[start]);
  int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  char32_t code = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t k = start + 1; k < word.size(); ++k) code = (code << 6) | (static_cast<unsigned char>(word[k]) & 0x3F);
  return code;
}

// Korean reads "=" as the topic particle, whose form follows the word before it: "팔은" but "오는".
std::string KoreanEquals(const std::string& before) {
  char32_t last = LastCharacter(before);
  bool endsInConsonant = last >= FIRST_HANGUL_SYLLABLE && last <= LAST_HANGUL_SYLLABLE &&
                         (last - FIRST_HANGUL_SYLLABLE) % HANGUL_FINALS != 0;
  return endsInConsonant ? "은" : "는";
}

}  // namespace

SpokenSigns SpokenSigns::From(const XMLParser& texts) {
  return {{texts.GameText("SpeakPlus"), texts.GameText("SpeakMinus"), texts.GameText("SpeakTimes"),
           texts.GameText("SpeakDividedBy")},
          texts.GameText("SpeakEquals"),
          texts.GameText("SpeakWhat")};
}

std::string QuestionSentence(const ShownEquation& equation, const SpokenSigns& signs, XMLParser::Language language) {
  auto term = [&](int value, QuestionType which) {
    return equation.hasHiddenTerm && equation.hidden == which ? signs.hiddenTerm : NumberWords(language, value);
  };
  std::string left = term(equation.left, QuestionType::LEFT_HAND);
  std::string right = term(equation.right, QuestionType::RIGHT_HAND);
  std::string result = term(equation.result, QuestionType::RESULT);
  std::string operation = signs.operations[static_cast<size_t>(equation.operation) % signs.operations.size()];
  if (language == XMLParser::Language::KOREAN) return left + " " + operation + " " + right + KoreanEquals(right) + " " + result;
  return left + " " + operation + " " + right + " " + signs.equals + " " + result;
}

std::string ChoicesSentence(const std::array<int, 4>& values, XMLParser::Language language) {
  std::string sentence;
  for (int value : values) sentence += (sentence.empty() ? "" : ", ") + NumberWords(language, value);
  return sentence;
}
