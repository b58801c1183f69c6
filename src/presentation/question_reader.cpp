// Watches the boxes rather than being called by the run: whatever asked a question (a new box, a wrong answer,
// a resume), the newest one is read, and a newer question cuts the speech of the one before.
#include "presentation/question_reader.h"

#include <array>

#include "menus/xml_parser.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/require.h"
#include "platform/speech.h"
#include "presentation/question_sentence.h"
#include "presentation/sound_manager.h"
#include "questions/question_platform.h"

namespace {

// The voice for each interface language, by XMLParser::Language.
constexpr std::array<const char*, XMLParser::NUMBER_OF_LANGUAGES> VOICES{"en", "de", "ja", "tr", "nl", "es",
                                                                         "pt-BR", "ru", "ko", "fr", "it"};

}  // namespace

void QuestionReader::Awake() {
  RequireSet(*this, speakerButton, "speakerButton");
  player = Require<AudioSource>(*this, "");
  texts = RequireObjectOfType<XMLParser>(*this, "XMLParser");
}

void QuestionReader::Update() {
  QuestionPlatform* newest = NewestQuestion();
  speakerButton->SetActive(newest && newest->gameMode == GameMode::MULTIPLE_CHOICE);
  FollowSoundsSwitch();
  if (!newest) return;
  if (newest->AskedNumber() != spokenQuestion) {
    spokenQuestion = newest->AskedNumber();
    Say(QuestionSentence(newest->Shown(), SpokenSigns::From(*texts), texts->loadedLanguage));
  }
  for (const std::string& key : Engine::Current().GetInput().KeysDown())
    if (key == READ_CHOICES_KEY) ReadChoices();
}

void QuestionReader::ReadChoices() {
  if (!enabled) {
    speakerButton->SetActive(false);
    return;
  }
  QuestionPlatform* newest = NewestQuestion();
  if (newest && newest->gameMode == GameMode::MULTIPLE_CHOICE)
    Say(ChoicesSentence(newest->choiceButtonValues, texts->loadedLanguage));
}

QuestionPlatform* QuestionReader::NewestQuestion() {
  QuestionPlatform* newest = nullptr;
  for (QuestionPlatform* box : Scene::FindObjectsOfType<QuestionPlatform>())
    if (box->AskedNumber() > 0 && (!newest || box->AskedNumber() > newest->AskedNumber())) newest = box;
  return newest;
}

void QuestionReader::FollowSoundsSwitch() const {
  const AudioSource& effects = *RequireObjectOfType<SoundManager>(*this, "SoundManager")->soundPlayer;
  player->mute = effects.mute;
  player->volume = effects.volume;
}

void QuestionReader::Say(const std::string& sentence) {
  Speech* speech = Engine::Current().GetSubsystem<Speech>();
  if (!speech) return;  // an engine set up without speech, as most tests set theirs up
  FollowSoundsSwitch();
  LOG_DEBUG(LogCategory::Speech, "reading aloud \"%s\"", sentence.c_str());
  speech->Say(sentence, VOICES[static_cast<size_t>(texts->loadedLanguage) % VOICES.size()], *player);
}
