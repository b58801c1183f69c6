// Reading aloud on the real game scene: which question is read in each mode, the options on S and the speaker
// button, the sounds switch, a new question cutting the old words, and nothing at all while it is switched off.
#include "scenario/game_scene.h"

#include "platform/audio_source.h"
#include "platform/audio_system.h"
#include "platform/speech.h"
#include "presentation/question_reader.h"
#include "presentation/question_sentence.h"
#include "support/owned_subsystem.h"

namespace game_scene {
namespace {

constexpr double MAKE_TIMEOUT = 20;

class QuestionReaderTest : public GameSceneTest {
 protected:
  QuestionReaderTest() {
    audio = AddOwnedSubsystem<AudioSystem>(engine);
    speech = AddOwnedSubsystem<Speech>(engine);
  }

  void StartReadingRun(GameMode mode, std::vector<std::pair<std::string, int>> stored = {}) {
    LoadMode(mode, std::move(stored));
    Reader().enabled = true;
    Press("MenuPanel/PlayButton");
    RunFor(SLIDE_TIME);
  }
  QuestionReader& Reader() { return *Scene::FindObjectOfType<QuestionReader>(); }
  AudioSource& ReaderPlayer() { return *Reader().gameObject->GetComponent<AudioSource>(); }
  std::string Sentence(const QuestionPlatform& box) {
    return QuestionSentence(box.Shown(), SpokenSigns::From(*Game().GameTexts()), XMLParser::Language::ENGLISH);
  }
  // Lets the words be made and handed to the player.
  void Hear() {
    ASSERT_TRUE(speech->WaitUntilReady(MAKE_TIMEOUT));
    engine.RunFrame();
  }
  QuestionPlatform& OnlyBox() { return *Game().GetOnlyPlatform(); }
  bool SpeakerShown() {
    GameObject* speaker = Scene::Find("Canvas/GamePanel/MultipleChoiceMode/SpeakerButton");
    return speaker && speaker->ActiveInHierarchy();
  }

  AudioSystem* audio = nullptr;
  Speech* speech = nullptr;
};

TEST_F(QuestionReaderTest, ClassicReadsTheNewestBoxAndANewBoxCutsTheOldWords) {
  StartReadingRun(GameMode::CLASSIC);
  QuestionPlatform* first = WaitForBox();
  ASSERT_NE(first, nullptr);
  engine.RunFrame();
  EXPECT_EQ(speech->Last().text, Sentence(*first));
  Hear();
  EXPECT_TRUE(ReaderPlayer().IsPlaying());
  EXPECT_EQ(audio->History().back().player, "QuestionReader");
  for (int i = 0; i < 60 * 20 && Game().OpenPlatforms().size() < 2; ++i) engine.RunFrame();
  ASSERT_GE(Game().OpenPlatforms().size(), 2u);
  engine.RunFrame();  // the reader may look before the run's frame has asked
  EXPECT_EQ(speech->Last().text, Sentence(*Game().OpenPlatforms().back()));
  EXPECT_FALSE(SpeakerShown());
}

TEST_F(QuestionReaderTest, ChoicesReadsTheQuestionAndTheOptionsOnTheKeyAndTheSpeaker) {
  StartReadingRun(GameMode::MULTIPLE_CHOICE);
  EXPECT_EQ(speech->Last().text, Sentence(OnlyBox()));
  EXPECT_TRUE(SpeakerShown());
  const std::string options = ChoicesSentence(OnlyBox().choiceButtonValues, XMLParser::Language::ENGLISH);
  Key(QuestionReader::READ_CHOICES_KEY);
  EXPECT_EQ(speech->Last().text, options);
  EXPECT_NE(options.find(", "), std::string::npos);
  Hear();
  Press("MultipleChoiceMode/SpeakerButton");
  EXPECT_EQ(speech->Last().text, options);
  // A wrong answer asks again, and the new question replaces the options being read.
  for (int k = 0; k < 4; ++k) {
    if (OnlyBox().choiceButtonValues[k] == OnlyBox().answer) continue;
    Press("Choice-" + std::to_string(k + 1));
    break;
  }
  engine.RunFrame();
  EXPECT_EQ(speech->Last().text, Sentence(OnlyBox()));
}

TEST_F(QuestionReaderTest, TrueOrFalseReadsTheEquationAsShown) {
  StartReadingRun(GameMode::TRUE_FALSE);
  const ShownEquation& shown = OnlyBox().Shown();
  EXPECT_FALSE(shown.hasHiddenTerm);
  EXPECT_EQ(speech->Last().text, Sentence(OnlyBox()));
  EXPECT_EQ(speech->Last().text.find("what"), std::string::npos);
}

TEST_F(QuestionReaderTest, TheSoundsSwitchMutesTheReader) {
  StartReadingRun(GameMode::MULTIPLE_CHOICE, {{"SoundsEnabled", 0}});
  Hear();
  ASSERT_FALSE(audio->History().empty());
  EXPECT_EQ(audio->History().back().player, "QuestionReader");
  EXPECT_TRUE(audio->History().back().muted);
  EXPECT_EQ(audio->AppliedGain(ReaderPlayer()), 0.0f);
}

TEST_F(QuestionReaderTest, SwitchedOffByDefaultNothingIsReadAndNoSpeakerShows) {
  LoadMode(GameMode::MULTIPLE_CHOICE);
  EXPECT_FALSE(Reader().enabled);
  Press("MenuPanel/PlayButton");
  RunFor(SLIDE_TIME);
  Key(QuestionReader::READ_CHOICES_KEY);
  EXPECT_EQ(speech->Last().text, "");
  EXPECT_FALSE(SpeakerShown());
}

}  // namespace
}  // namespace game_scene
