// Every fixed label in the loaded language, the rotating hint line and the language button.
#include <algorithm>
#include <cstdint>
#include <string>

#include "menus/xml_parser.h"
#include "platform/engine.h"
#include "platform/require.h"
#include "platform/store.h"
#include "platform/text.h"
#include "platform/ui_widgets.h"
#include "presentation/sound_manager.h"
#include "run/game_manager.h"
#include "store/settings_keys.h"

namespace {

// Label paths below the main menu and the element each one shows unchanged.
struct FixedLabel {
  // Relative to a panel that the table's user picks: MENU_LABELS is looked up below groupMenu,
  // MODE_HIGH_SCORES below groupCustomization.
  const char* path;
  int element;
};
constexpr FixedLabel MENU_LABELS[] = {
    {"GameModes/Title", 21},
    {"GameModes/ClassicModeButton/Explanation", 22},
    {"GameModes/MultipleChoiceButton/Explanation", 23},
    {"GameModes/TrueFalseButton/Explanation", 24},
    {"Operations/Title", 25},
    {"Operations/Summation/ExplanationSummation", 2},
    {"Operations/Subtraction/ExplanationSubtraction", 3},
    {"Operations/Multiplication/ExplanationMultiplication", 4},
    {"Operations/Division/ExplanationDivision", 5},
    {"RobotPanel/Title", 9},
    {"LeaderboardButton", 15},
};

// The customization panel's per-mode high score lines, by GameMode, with the mode's name element.
constexpr FixedLabel MODE_HIGH_SCORES[] = {
    {"HighScoreClassic", 22}, {"HighScoreMultipleChoice", 23}, {"HighScoreTrueFalse", 24}};

// Keys into the parser's game texts, not the words shown; GameText falls back to the key itself
// when no language file has it.
constexpr const char* COLON_TEXT = "Colon";  // game texts
constexpr const char* NEW_RECORD_TEXT = "NewRecord";
constexpr const char* ENTER_KEY_TEXT = "EnterKey";

// Index k here fills choiceButtonTexts[k], so this table needs at least as many entries as that
// container.
constexpr const char* CHOICE_LABELS[] = {"Choice-1/Text", "Choice-2/Text", "Choice-3/Text", "Choice-4/Text"};

// A mode element holds the mode's name, a line break and its explanation; the name alone labels its score.
std::string ModeName(const std::string& modeElement) { return modeElement.substr(0, modeElement.find('\n')); }

// An out-of-range stored value counts as 0, as in XMLParser::LoadLanguage, so the name on the
// language button matches the tables that were loaded.
int StoredLanguage() {
  int language = Engine::Current().GetStore().GetInt(StoreKey::LANGUAGE);
  return language >= 0 && language < XMLParser::NUMBER_OF_LANGUAGES ? language : 0;
}

}  // namespace

// The reference points into the parser's table, whose words change with the next ParseXML; an
// index outside 0 to 26 gives a static empty string, so even then the reference stays valid.
const std::string& GameManager::Element(int index) const {
  static const std::string none;
  if (index < 0 || index >= XMLParser::NUMBER_OF_MENU_ELEMENTS) return none;
  return parser->menuElements[index];
}

// Puts the number on its own line: an element "Score", a colon text ":" and 120 give "Score:"
// above "120".
std::string GameManager::Caption(int element, int number) const {
  return Element(element) + Colon() + "\n" + std::to_string(number);
}

const std::string& GameManager::Colon() const { return parser->GameText(COLON_TEXT); }

// The label on the object at `path` below `panel`, or on its first child that has one (button captions).
void GameManager::SetLabel(CanvasGroup* panel, const char* path, const std::string& text) {
  GameObject* object = RequireChildOf(*this, *panel->gameObject, path);
  if (Text* label = object ? object->GetComponentInChildren<Text>() : nullptr) label->text = text;
}

// Rewrites every label from the parser's current tables and the store, so it runs again after a
// change of mode or language. SetGameModeButton has to come first, since the choice buttons at the
// end are looked up below groupGameMultipleChoice, which it sets.
void GameManager::SetMenuTexts() {
  Store& store = Engine::Current().GetStore();
  int64_t totalHighScore = 0;  // three hand-edited maximum scores overflow an int
  for (int mode = 0; mode < 3; ++mode) totalHighScore += GetHighScore(static_cast<GameMode>(mode));

  // These two follow the chosen mode, while the customization panel lists the high scores of all
  // three.
  SetLabel(groupMenu.get(), "HighScore", Caption(0, GetHighScore(gameMode)));
  SetLabel(groupMenu.get(), "LastScore", Caption(1, GetLastScore(gameMode)));
  SetLabel(groupCustomization.get(), "HighScoreTotal", Element(26) + "\n" + std::to_string(totalHighScore));
  // The same number indexes MODE_HIGH_SCORES and is cast to GameMode, so the table must keep the
  // enum's order.
  for (int mode = 0; mode < 3; ++mode) {
    const FixedLabel& line = MODE_HIGH_SCORES[mode];
    SetLabel(groupCustomization.get(), line.path,
             ModeName(Element(line.element)) + "\n" + std::to_string(GetHighScore(static_cast<GameMode>(mode))));
  }
  for (const FixedLabel& label : MENU_LABELS) SetLabel(groupMenu.get(), label.path, Element(label.element));
  SetLabel(groupCustomization.get(), "Title", Element(9));

  // A stored value below MIN_DIFFICULTY is raised to it. The difficulty, the lock and the text
  // reference must all be set before UpdateDifficultySliderText, which reads the first two and
  // writes through the third.
  difficulty = std::max(MIN_DIFFICULTY, store.GetInt(StoreKey::DIFFICULTY));
  difficultyLocked = store.GetInt(StoreKey::DIFFICULTY_LOCK) == 1;
  difficultySliderText = RequireIn<Text>(*this, *groupMenu->gameObject, "DifficultySlider/Text");
  UpdateDifficultySliderText();

  SetLabel(groupMenu.get(), "LanguageButton", parser->languageNames[StoredLanguage()]);
  SetLabel(groupGame.get(), "Difficulty", Caption(6, difficulty));
  SetLabel(groupGame.get(), "Score", Caption(12, currentScore));
  SetLabel(groupGame.get(), "ClassicMode/DeleteButton/Text", Element(20));
  SetLabel(groupGame.get(), "EndCard/Record", parser->GameText(NEW_RECORD_TEXT));
  SetLabel(groupPause.get(), "Title", Element(16));
  SetLabel(groupContinue.get(), "Title", Element(17));
  SetLabel(groupContinue.get(), "ContinueButton/Text", Element(18));
  SetLabel(groupContinue.get(), "DeclineButton/Text", Element(19));
  SetLabel(groupContinue.get(), "Keys/EnterKey", parser->GameText(ENTER_KEY_TEXT));

  dialogueText = RequireIn<Text>(*this, *groupMenu->gameObject, "RobotPanel/Dialogue");
  // A copy, so ChangeHint keeps showing the old language until this runs again; currentHint is
  // kept, so the same hint reappears translated.
  hints = parser->hints;
  // With the parser's 8 hints the index stays within 0 to 7.
  currentHint = std::clamp(currentHint, 0, static_cast<int>(hints.size()) - 1);
  dialogueText->text = hints[currentHint];

  for (size_t k = 0; k < choiceButtonTexts.size(); ++k)
    choiceButtonTexts[k] = RequireIn<Text>(*this, *groupGameMultipleChoice->gameObject, CHOICE_LABELS[k]);
}

// Draws from 1 upwards, so hint 0 is not picked here, and the same hint can come up twice running.
// Needs the hints and dialogueText that SetMenuTexts sets.
void GameManager::ChangeHint() {
  currentHint = Scene::Rng().Int(1, static_cast<int>(hints.size()) - 1);
  dialogueText->text = hints[currentHint];
}

// Steps to the next language and wraps from the last, 10, to 0. The order matters: ParseXML reads
// the language back from the store, and SetMenuTexts then shows the tables it filled.
void GameManager::ChangeLanguage() {
  Store& store = Engine::Current().GetStore();
  store.SetInt(StoreKey::LANGUAGE, (StoredLanguage() + 1) % NUMBER_OF_LANGUAGES);
  parser->ParseXML();
  SetMenuTexts();
  PlayClick();
}
