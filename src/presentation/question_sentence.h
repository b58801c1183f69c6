// Questions as sentences to read aloud: "seven times what makes fifty-six", in the interface language.
#pragma once

#include <array>
#include <string>

#include "menus/xml_parser.h"
#include "run/game_types.h"

// The words that stand for the signs, from the language file's own texts.
struct SpokenSigns {
  std::array<std::string, 4> operations;  // by CalculationType: plus, minus, times, divided by
  std::string equals;                     // "makes"
  std::string hiddenTerm;                 // "what"

  static SpokenSigns From(const XMLParser& texts);
};

std::string QuestionSentence(const ShownEquation& equation, const SpokenSigns& signs, XMLParser::Language language);
// The four options one after another, with a pause between them.
std::string ChoicesSentence(const std::array<int, 4>& values, XMLParser::Language language);
