// Checks the sound manager on the game's own sound scene: which player sounds what, mute, pitch and reloads.
#include "presentation/sound_manager.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio_system.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "support/owned_subsystem.h"

namespace {

// Loads the sound scene into a new engine for each test, sends requests to the manager found there
// and checks what the audio system recorded. One-off requests go through PlaysOf, which clears the
// history, makes the request, runs a single frame and returns the records of that frame. Lasting
// state, such as a running loop or the gain and pitch in force, is read from the three players
// named by these paths. SetUp has already run a frame, so the music is playing before a test body
// begins.
constexpr const char* MUSIC = "SoundManager/MusicPlayer";
constexpr const char* EFFECTS = "SoundManager/SoundPlayer";
constexpr const char* LOOP = "SoundManager/LoopPlayer";

class SoundManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    // The audio system joins the engine before the scene loads, so it is there when the scene's
    // players first start.
    audio = AddOwnedSubsystem<AudioSystem>(engine);
    engine.AddScene("Game", "scenes/game_sound.json");
    engine.LoadSceneNow(0);
    engine.RunFrame();
    manager = Scene::FindObjectOfType<SoundManager>();
    // A fatal failure in SetUp keeps the test body from running, so the tests can use manager
    // without checking it.
    ASSERT_NE(manager, nullptr);
    // Cleared last, so that messages logged while loading cannot satisfy a test that searches the
    // log.
    Log::ClearCaptured();
  }

  // What started in the frame after `request`.
  std::vector<AudioSystem::PlayRecord> PlaysOf(const std::function<void()>& request) {
    // Drops earlier records, such as the start of the music, so that the result holds just this
    // request's plays.
    audio->ClearHistory();
    request();
    engine.RunFrame();
    return audio->History();
  }

  // The path must name an object in the loaded scene that carries an AudioSource: both lookups are
  // dereferenced directly.
  AudioSource& Player(const char* path) { return *Scene::Find(path)->GetComponent<AudioSource>(); }

  Engine engine;
  AudioSystem* audio = nullptr;
  SoundManager* manager = nullptr;
};

TEST_F(SoundManagerTest, TheMusicLoopsFromTheStartOnItsOwnPlayer) {
  EXPECT_TRUE(Player(MUSIC).IsPlaying());
  EXPECT_TRUE(Player(MUSIC).loop);
  EXPECT_EQ(Player(MUSIC).clip.name, "music_loop.wav");
  EXPECT_FALSE(Player(LOOP).IsPlaying());
}

TEST_F(SoundManagerTest, EachSoundTypeStartsItsClipOnTheRightPlayer) {
  struct Row {
    int soundType;
    const char* player;  // nullptr: nothing sounds
    const char* clip;
    bool oneShot;
  };
  // BURN is the row that uses the loop player and is not a one-shot. The last three rows expect
  // silence, yet the call by name must still succeed for them.
  const Row rows[] = {
      {static_cast<int>(SoundType::BUTTON_CLICK), EFFECTS, "click.wav", true},
      {static_cast<int>(SoundType::BURN), LOOP, "burn_loop.wav", false},
      {static_cast<int>(SoundType::JUMP_SLOW), EFFECTS, "jump_slow.wav", true},
      {static_cast<int>(SoundType::HEAD_FLY), EFFECTS, "head_fly.wav", true},
      {static_cast<int>(SoundType::WRONG), EFFECTS, "wrong.wav", true},
      {static_cast<int>(SoundType::CORRECT), EFFECTS, "correct.wav", true},
      {static_cast<int>(SoundType::NUMBERS), nullptr, "", false},
      {8, nullptr, "", false},
      {-1, nullptr, "", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("sound type " + std::to_string(row.soundType));
    // By name, as a button binding or a delayed call would reach it.
    auto plays = PlaysOf([&] { ASSERT_TRUE(Engine::CallMethod(*manager, "PlaySound", row.soundType)); });
    if (!row.player) {
      EXPECT_TRUE(plays.empty());
      continue;
    }
    // Fatal, because plays[0] below needs an element.
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].player, row.player);
    EXPECT_EQ(plays[0].clip, row.clip);
    EXPECT_EQ(plays[0].oneShot, row.oneShot);
  }
}

TEST_F(SoundManagerTest, TwoClicksInOneFrameBothSoundOnTheEffectsPlayer) {
  // Both requests fall before the same frame, so the second must neither replace nor swallow the
  // first.
  auto plays = PlaysOf([&] {
    manager->PlaySound(SoundType::BUTTON_CLICK);
    manager->PlaySound(SoundType::BUTTON_CLICK);
  });
  ASSERT_EQ(plays.size(), 2u);
  for (auto& play : plays) {
    EXPECT_EQ(play.player, EFFECTS);
    EXPECT_EQ(play.clip, "click.wav");
    EXPECT_TRUE(play.oneShot);
  }
}

TEST_F(SoundManagerTest, EachDigitHasItsNoteAndOtherNumbersAreIgnoredWithAWarning) {
  for (int digit = 0; digit < 10; ++digit) {
    auto plays = PlaysOf([&] { manager->PlayNumberSound(digit); });
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].player, EFFECTS);
    EXPECT_EQ(plays[0].clip, "digit" + std::to_string(digit) + ".wav");
  }
  // 10 and -1 lie just outside the digits. The log is emptied for each number because the search
  // is for a substring: a leftover message about 1000 would also match 10.
  for (int bad : {10, -1, 1000}) {
    Log::ClearCaptured();
    EXPECT_TRUE(PlaysOf([&] { manager->PlayNumberSound(bad); }).empty());
    EXPECT_NE(Log::Captured().find("no number sound for " + std::to_string(bad)), std::string::npos);
  }
}

TEST_F(SoundManagerTest, JumpsPickEveryJumpClipAndNothingElse) {
  std::set<std::string> heard;
  // With three equally likely clips, 60 draws miss a given one with a chance of (2/3)^60, about 3
  // in 100 billion, so a random pick does not make the test flaky.
  for (int i = 0; i < 60; ++i)
    for (auto& play : PlaysOf([&] { manager->PlaySound(SoundType::JUMP); })) {
      EXPECT_EQ(play.player, EFFECTS);
      heard.insert(play.clip);
    }
  EXPECT_EQ(heard, (std::set<std::string>{"jump1.wav", "jump2.wav", "jump3.wav"}));
  EXPECT_TRUE(PlaysOf([&] { manager->PlayRandom({}); }).empty());
}

TEST_F(SoundManagerTest, TheSoundsSwitchMutesEffectsAndTheLoopAndTheMusicSwitchOnlyTheMusic) {
  struct Row {
    int playerType;
    bool enabled;
    bool musicMuted;
    bool effectsMuted;
  };
  // Player type 0 switches the effects and the loop, 1 and 2 both switch the music. The last row
  // turns type 0 on again and expects nothing muted.
  const Row rows[] = {
      {0, false, false, true}, {1, false, true, false}, {2, false, true, false}, {0, true, false, false}};
  // The burn starts once, ahead of the rows, so that each row has a running loop whose gain can be
  // read.
  manager->PlaySound(SoundType::BURN);
  engine.RunFrame();
  for (const Row& row : rows) {
    SCOPED_TRACE("Mute(" + std::to_string(row.playerType) + ", " + std::to_string(row.enabled) + ")");
    // Both switches go back on first, so a row does not inherit the mute of the row before. The
    // second argument means enabled: true lets the sound be heard.
    manager->Mute(0, true);
    manager->Mute(1, true);
    manager->Mute(row.playerType, row.enabled);
    auto plays = PlaysOf([&] { manager->PlaySound(SoundType::BUTTON_CLICK); });
    // A muted click is still recorded as a play; its muted flag tells the difference.
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].muted, row.effectsMuted);
    EXPECT_EQ(audio->AppliedGain(Player(LOOP)) == 0, row.effectsMuted);
    EXPECT_EQ(audio->AppliedGain(Player(MUSIC)) == 0, row.musicMuted);
  }
}

TEST_F(SoundManagerTest, ABurnMutedWhilePlayingStaysSilentAndKeepsItsPitch) {
  manager->PlaySound(SoundType::BURN);
  manager->SetPitch(0.95f);
  engine.RunFrame();
  manager->Mute(0, false);
  // The pitch changes after the mute, so the frames below would catch a pitch change that brought
  // the burn back.
  manager->SetPitch(1.3f);
  for (int frame = 0; frame < 120; ++frame) {
    engine.RunFrame();
    ASSERT_TRUE(Player(LOOP).IsPlaying());
    ASSERT_EQ(audio->AppliedGain(Player(LOOP)), 0) << "frame " << frame;
  }
  // Two SetPitch calls leave the loop at 1, while the music and later effects take the latest
  // value, 1.3.
  EXPECT_FLOAT_EQ(audio->AppliedPitch(Player(LOOP)), 1);
  EXPECT_FLOAT_EQ(audio->AppliedPitch(Player(MUSIC)), 1.3f);
  EXPECT_FLOAT_EQ(audio->AppliedGain(Player(MUSIC)), Player(MUSIC).volume);
  auto plays = PlaysOf([&] { manager->PlaySound(SoundType::WRONG); });
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_FLOAT_EQ(plays[0].pitch, 1.3f);

  manager->StopLoopSound();
  engine.RunFrame();
  EXPECT_FALSE(Player(LOOP).IsPlaying());
  EXPECT_TRUE(Player(MUSIC).IsPlaying());
}

TEST_F(SoundManagerTest, AReloadedSceneKeepsTheFirstManagerAndItsMusic) {
  engine.RunFrame();
  // The music's own start is wiped here, so any record found after the reloads would be a restart.
  audio->ClearHistory();
  GameObject* firstObject = manager->gameObject;
  for (int reload = 0; reload < 2; ++reload) {
    engine.LoadScene("Game");
    engine.RunFrame();  // the copy arrives here and removes itself at its creation
    auto managers = Scene::FindObjectsOfType<SoundManager>();
    ASSERT_EQ(managers.size(), 1u);
    EXPECT_EQ(managers[0], manager);
    EXPECT_EQ(Scene::Find("SoundManager"), firstObject);
    engine.RunFrame();
  }
  int managerObjects = 0;
  // Counts root objects by name as well, since a leftover copy without its SoundManager component
  // would escape FindObjectsOfType.
  for (auto* root : engine.Roots()) managerObjects += root->name == "SoundManager";
  EXPECT_EQ(managerObjects, 1);
  EXPECT_TRUE(audio->History().empty()) << "the music must play on, not start again";
  EXPECT_TRUE(Player(MUSIC).IsPlaying());

  // The surviving manager must still reach its players after the reloads, not merely exist.
  auto plays = PlaysOf([&] { manager->PlaySound(SoundType::BUTTON_CLICK); });
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].player, EFFECTS);
}

}  // namespace
