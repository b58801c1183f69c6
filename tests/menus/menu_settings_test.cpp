// The main menu's settings on the real scene: operations, difficulty and lock, game mode, sound and music.
#include "scenario/game_scene.h"

#include "platform/animator.h"
#include "platform/audio_source.h"
#include "platform/sprite_renderer.h"
#include "presentation/sound_manager.h"

namespace game_scene {
namespace {

// Each name serves as the button's name under Operations and as its key in the store, and its
// index is also the slot in calculationsEnabled. Changing the order here would pair a button with
// another operation's flag.
constexpr const char* OPERATIONS[] = {"Summation", "Subtraction", "Multiplication", "Division"};

class MenuSettingsTest : public GameSceneTest {
 protected:
  // Reads the fade from the button's own CanvasGroup: 1 while the operation is on, 0.6 while it is
  // off.
  float ButtonAlpha(const char* operation) {
    return Scene::Find(std::string("Canvas/MenuPanel/Operations/") + operation)->GetComponent<CanvasGroup>()->alpha;
  }
  Sprite Face(const char* button) { return Scene::Find(std::string("Canvas/MenuPanel/") + button)->GetComponent<Image>()->sprite; }
  SoundManager& Sounds() { return *Scene::FindObjectOfType<SoundManager>(); }
  bool Drawn(const char* robotChild) { return TheRobot().gameObject->FindChild(robotChild)->GetComponent<SpriteRenderer>()->enabled; }
};

// Switching the operations off in this order: each is stored, and the last one cannot go.
class OperationsOffTest : public MenuSettingsTest, public testing::WithParamInterface<std::array<int, 4>> {};

TEST_P(OperationsOffTest, SwitchingOperationsOffOneByOneStoresEachAndKeepsTheLastOn) {
  Load();
  const std::array<int, 4>& order = GetParam();
  for (int step = 0; step < 4; ++step) {
    const char* name = OPERATIONS[order[step]];
    Press(std::string("Operations/") + name);
    // By the fourth step three operations are off, so this press must change nothing. With the
    // order {2, 0, 3, 1}, Multiplication, Summation and Division go to 0 and 0.6, while
    // Subtraction stays at 1 and 1.0.
    bool last = step == 3;
    EXPECT_EQ(Store().GetInt(name), last ? 1 : 0) << name;
    EXPECT_FLOAT_EQ(ButtonAlpha(name), last ? 1.0f : 0.6f) << name;
    EXPECT_EQ((RegisteredField<std::array<bool, 4>>(Game(), "calculationsEnabled")[order[step]]), last) << name;
  }
  // The operation switched off first is pressed a second time. Only order[3] is still on, so this
  // shows that the refusal above guards the last one and doesn't block switching on.
  Press(std::string("Operations/") + OPERATIONS[order[0]]);
  EXPECT_EQ(Store().GetInt(OPERATIONS[order[0]]), 1) << "with another on, a switched-off one comes back";
}

INSTANTIATE_TEST_SUITE_P(Orders, OperationsOffTest,
                         testing::Values(std::array<int, 4>{0, 1, 2, 3}, std::array<int, 4>{3, 2, 1, 0},
                                         std::array<int, 4>{2, 0, 3, 1}));

TEST_F(MenuSettingsTest, StoredSwitchesAllOffShowEveryButtonFadedAndAnyPressSwitchesOneOn) {
  // Presses alone cannot reach this state, since the last operation refuses to go, so it has to be
  // put into the store by Load.
  Load({{"Summation", 0}, {"Subtraction", 0}, {"Multiplication", 0}, {"Division", 0}});
  for (const char* name : OPERATIONS) EXPECT_FLOAT_EQ(ButtonAlpha(name), 0.6f) << name;
  Press("Operations/Multiplication");
  EXPECT_EQ(Store().GetInt("Multiplication"), 1);
  EXPECT_FLOAT_EQ(ButtonAlpha("Multiplication"), 1);
}

TEST_F(MenuSettingsTest, TheSliderAndTheLockAreStoredAndSurviveARestart) {
  Load();
  ASSERT_EQ(engine.GetSubsystem<UiSystem>()->Slide("DifficultySlider", 17), "");
  EXPECT_EQ(Game().GetDifficulty(), 17);
  EXPECT_EQ(Store().GetInt("Difficulty"), 17);
  Press("DifficultySlider/LockButton");
  EXPECT_EQ(Store().GetInt("DifficultyLock"), 1);
  EXPECT_EQ(Label("MenuPanel/DifficultySlider/Text"), Element(6) + ": 17 " + Element(8));
  EXPECT_EQ(Face("DifficultySlider/LockButton"), Sprite{"icon_lock"});

  Press("MenuPanel/PlayButton");
  // ClickRestart is followed by FinishReload before anything is read, and Game() is asked again
  // afterwards, so the checks see the scene after the reload rather than an object kept from
  // before it.
  Game().ClickRestart();
  FinishReload();
  EXPECT_EQ(Game().GetDifficulty(), 17);
  EXPECT_TRUE(RegisteredField<bool>(Game(), "difficultyLocked"));
  EXPECT_EQ(RegisteredField<Ref<Slider>>(Game(), "difficultySlider")->Value(), 17);
  EXPECT_EQ(Label("MenuPanel/DifficultySlider/Text"), Element(6) + ": 17 " + Element(8));
  EXPECT_EQ(Face("DifficultySlider/LockButton"), Sprite{"icon_lock"});
  Press("DifficultySlider/LockButton");
  EXPECT_EQ(Label("MenuPanel/DifficultySlider/Text"), Element(6) + ": 17 " + Element(7));
}

// alpha is the background's expected opacity, worked out from the difficulty and not from the raw
// slider value: 0.75 + 0.25 * difficulty / 30. For 15 that is 0.75 + 0.125 = 0.875.
struct SliderCase {
  float value;
  int difficulty;
  float alpha;
};

class SliderTest : public MenuSettingsTest, public testing::WithParamInterface<SliderCase> {};

TEST_P(SliderTest, TheSliderNeverGivesADifficultyBelowOneAndFadesItsBackground) {
  Load();
  ASSERT_EQ(engine.GetSubsystem<UiSystem>()->Slide("DifficultySlider", GetParam().value), "");
  EXPECT_EQ(Game().GetDifficulty(), GetParam().difficulty);
  EXPECT_EQ(Store().GetInt("Difficulty"), GetParam().difficulty);
  EXPECT_NEAR(RegisteredField<Ref<Image>>(Game(), "sliderBG")->color.a, GetParam().alpha, 1e-5);
}

// Values outside the range are pulled to its ends: -5 and 0 both give difficulty 1, and 99 gives
// 30 with full opacity.
INSTANTIATE_TEST_SUITE_P(Values, SliderTest,
                         testing::Values(SliderCase{-5, 1, 0.75f + 0.25f / 30}, SliderCase{0, 1, 0.75f + 0.25f / 30},
                                         SliderCase{15, 15, 0.875f}, SliderCase{30, 30, 1}, SliderCase{99, 30, 1}));

TEST_F(MenuSettingsTest, ADifficultyBelowOneInTheStoreIsHeldAtOne) {
  Load();
  Store().SetInt("Difficulty", -3);  // written behind the menu's back
  Press("GameModes/ClassicModeButton");  // rereads the store
  // The press makes the game read the -3, and the check is repeated after Play, so neither the
  // menu nor the started game may work with it.
  EXPECT_GE(Game().GetDifficulty(), 1);
  Press("MenuPanel/PlayButton");
  EXPECT_GE(Game().GetDifficulty(), 1);
}

TEST_F(MenuSettingsTest, TheModeButtonsStoreTheModeRewriteTheScoresAndDressTheRobotWithoutAClick) {
  // No two scores are alike, so a label that showed another mode's score, or swapped high and
  // last, would be noticed.
  Load({{"HighScoreClassic", 11}, {"LastScoreClassic", 1}, {"HighScoreMultipleChoice", 22},
        {"LastScoreMultipleChoice", 2}, {"HighScoreTrueFalse", 33}, {"LastScoreTrueFalse", 3}});
  struct Row {
    const char* button;
    int mode;
    int high;
    int last;
    bool seat;
  };
  const Row rows[] = {{"GameModes/MultipleChoiceButton", 1, 22, 2, true},
                      {"GameModes/TrueFalseButton", 2, 33, 3, false},
                      {"GameModes/ClassicModeButton", 0, 11, 1, false}};
  for (const Row& row : rows) {
    // Taken before the press, since one-shots from earlier may still be waiting; only a growing
    // count would mean a click.
    size_t clicks = Sounds().soundPlayer->pendingOneShots.size();
    Press(row.button);
    EXPECT_EQ(Store().GetInt("GameMode"), row.mode);
    EXPECT_EQ(Label("MenuPanel/HighScore"), Caption(0, row.high)) << row.button;
    EXPECT_EQ(Label("MenuPanel/LastScore"), Caption(1, row.last)) << row.button;
    EXPECT_FALSE(Drawn("Platform-1")) << row.button << ": the girders would cut behind the menu's cards";
    EXPECT_FALSE(Drawn("Platform-2")) << row.button;
    EXPECT_EQ(Drawn("Seat"), row.seat) << row.button;
    EXPECT_EQ(TheRobot().GetComponent<Animator>()->GetInteger("GameMode"), row.mode);
    EXPECT_EQ(Panel("GamePanel/ClassicMode").alpha, row.mode == 0 ? 1 : 0);
    EXPECT_EQ(Panel("GamePanel/MultipleChoiceMode").alpha, row.mode == 1 ? 1 : 0);
    EXPECT_EQ(Panel("GamePanel/TrueFalseMode").alpha, row.mode == 2 ? 1 : 0);
    for (const char* other : {"ClassicModeButton", "MultipleChoiceButton", "TrueFalseButton"}) {
      Color tint = Scene::Find(std::string("Canvas/MenuPanel/GameModes/") + other)->GetComponent<Image>()->color;
      // row.button carries the GameModes/ prefix, so the bare name is searched for inside it. The
      // names don't contain one another, so exactly one of the three matches.
      bool chosen = std::string(row.button).find(other) != std::string::npos;
      EXPECT_EQ(tint.r, chosen ? 1 : 0.5f) << other;
    }
    EXPECT_EQ(Sounds().soundPlayer->pendingOneShots.size(), clicks) << "changing the mode plays no click";
  }
}

TEST_F(MenuSettingsTest, SoundAndMusicMuteTheirOwnPlayersAndSwapTheirFaces) {
  Load();
  EXPECT_EQ(Face("SoundButton"), Sprite{"icon_sound_on"});
  Press("MenuPanel/SoundButton");
  EXPECT_EQ(Store().GetInt("SoundsEnabled"), 0);
  EXPECT_EQ(Face("SoundButton"), Sprite{"icon_sound_off"});
  // The sound button governs two players, soundPlayer and loopPlayer, and must leave the music
  // alone.
  EXPECT_TRUE(Sounds().soundPlayer->mute);
  EXPECT_TRUE(Sounds().loopPlayer->mute);
  EXPECT_FALSE(Sounds().musicPlayer->mute);

  Press("MenuPanel/MusicButton");
  EXPECT_EQ(Store().GetInt("MusicsEnabled"), 0);
  EXPECT_EQ(Face("MusicButton"), Sprite{"icon_music_off"});
  EXPECT_TRUE(Sounds().musicPlayer->mute);

  Press("MenuPanel/SoundButton");
  Press("MenuPanel/MusicButton");
  EXPECT_EQ(Face("SoundButton"), Sprite{"icon_sound_on"});
  EXPECT_EQ(Face("MusicButton"), Sprite{"icon_music_on"});
  EXPECT_FALSE(Sounds().soundPlayer->mute);
  EXPECT_FALSE(Sounds().musicPlayer->mute);
}

TEST_F(MenuSettingsTest, BothFacesComeFromTheStoreAtTheFirstFrame) {
  Load({{"SoundsEnabled", 0}, {"MusicsEnabled", 0}});
  EXPECT_EQ(Face("SoundButton"), Sprite{"icon_sound_off"});
  EXPECT_EQ(Face("MusicButton"), Sprite{"icon_music_off"});
  EXPECT_TRUE(Sounds().soundPlayer->mute);
  EXPECT_TRUE(Sounds().musicPlayer->mute);
}

TEST_F(MenuSettingsTest, OutOfRangeStoredValuesNeverReachAnArray) {
  // The modes run from 0 to 2 and the languages from 0 to 10, so 7 and 40 would index past their
  // tables if used as they are.
  Load({{"GameMode", 7}, {"Language", 40}, {"ChosenHead", 12}, {"Difficulty", 0}});
  EXPECT_EQ(Game().GetGameMode(), GameMode::CLASSIC);
  EXPECT_EQ(Game().GetCurrentOrgans()[1], 0);
  EXPECT_GE(Game().GetDifficulty(), 1);
  // 3 and -1 are one step past each end of the modes: GetHighScore must answer 0 for the one and
  // GetLastScore 0 for the other.
  EXPECT_EQ(Game().GetHighScore(static_cast<GameMode>(3)), 0);
  EXPECT_EQ(Game().GetLastScore(static_cast<GameMode>(-1)), 0);
  Game().SetHighScore(static_cast<GameMode>(3), 500);
  EXPECT_FALSE(Store().HasKey("HighScore"));
  // The missing key covers one way a bad mode could be written; the scan for 500 covers a write
  // under any other key.
  for (const auto& [key, value] : Store().Entries()) EXPECT_NE(value, 500) << key;
  Press("MenuPanel/PlayButton");
  EXPECT_TRUE(Game().IsGameStarted());
}

}  // namespace
}  // namespace game_scene
