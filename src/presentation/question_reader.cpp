// Watches the boxes rather than being called by the run: whatever asked a question (a new box, a wrong answer,
// a resume), the newest one is read, and a newer question cuts the speech of the one before.
#include "presentation/question_reader.h"

#include <array>

#include "menus/xml_parser.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/speech.h"
#include "presentation/question_sentence.h"
#include "presentation/sound_manager.h"
#include "questions/question_platform.h"

namespace {

// The voice for each interface language, by XMLParser::Language.
constexpr std::array<const char*, XMLParser::NUMBER_OF_LANGUAGES> VOICES{"en", "de", "ja", "tr", "nl", "es",
                                                                         "pt-BR", "ru", "ko", "fr", "it"};

XMLParser::Language InterfaceLanguage() {
  const XMLParser* texts = Scene::FindObjectOfType<XMLParser>();
  return texts ? texts->loadedLanguage : XMLParser::Language::ENGLISH;
}

}  // namespace

void QuestionReader::Update() {
  GameObject* speaker = speakerButton.get();
  QuestionPlatform* newest = NewestQuestion();
  if (speaker) speaker->SetActive(newest && newest->gameMode == GameMode::MULTIPLE_CHOICE);
  if (AudioSource* player = GetComponent<AudioSource>()) FollowSoundsSwitch(*player);
  if (!newest) return;
  if (newest->AskedNumber() != spokenQuestion) {
    spokenQuestion = newest->AskedNumber();
    const XMLParser* texts = Scene::FindObjectOfType<XMLParser>();
    if (texts) Say(QuestionSentence(newest->Shown(), SpokenSigns::From(*texts), InterfaceLanguage()));
  }
  for (const std::string& key : Engine::Current().GetInput().KeysDown())
    if (key == READ_CHOICES_KEY) ReadChoices();
}

void QuestionReader::ReadChoices() {
  if (!enabled) {
    if (GameObject* speaker = speakerButton.get()) speaker->SetActive(false);
    return;
  }
  QuestionPlatform* newest = NewestQuestion();
  if (newest && newest->gameMode == GameMode::MULTIPLE_CHOICE)
    Say(ChoicesSentence(newest->choiceButtonValues, InterfaceLanguage()));
}

QuestionPlatform* QuestionReader::NewestQuestion() {
  QuestionPlatform* newest = nullptr;
  for (QuestionPlatform* box : Scene::FindObjectsOfType<QuestionPlatform>())
    if (box->AskedNumber() > 0 && (!newest || box->AskedNumber() > newest->AskedNumber())) newest = box;
  return newest;
}

void QuestionReader::FollowSoundsSwitch(AudioSource& player) const {
  const SoundManager* sounds = Scene::FindObjectOfType<SoundManager>();
  const AudioSource* effects = sounds ? sounds->soundPlayer.get() : nullptr;
  if (!effects) return;
  player.mute = effects->mute;
  player.volume = effects->volume;
}

void QuestionReader::Say(const std::string& sentence) {
  Speech* speech = Engine::Current().GetSubsystem<Speech>();
  AudioSource* player = GetComponent<AudioSource>();
  if (!speech || !player) return;
  FollowSoundsSwitch(*player);
  LOG_DEBUG(LogCategory::Speech, "reading aloud \"%s\"", sentence.c_str());
  speech->Say(sentence, VOICES[static_cast<size_t>(InterfaceLanguage()) % VOICES.size()], *player);
}
