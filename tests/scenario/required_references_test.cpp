// The game scene's required references: a scene file without one is refused and named; a part lost after the
// scene loaded is logged once, naming it, and the game goes on.
#include <string>

#include "platform/log.h"
#include "platform/resources.h"
#include "scenario/game_scene.h"

namespace game_scene {
namespace {

// Breaks the real scene in two ways and checks how the game reports it. The parameterized test
// edits the text of game.json in memory, loads the edited text and compares the whole exception
// message with the one in the table. The other test loads the untouched scene, renames one label's
// object so that its path no longer resolves, and reads the captured log after a button press.
struct BrokenScene {
  const char* what;     // for the test's name
  const char* cut;      // taken out of the real game.json
  const char* put;      // and this put in its place
  const char* message;  // what the refusal must say
};

// Each cut must match the text of game.json exactly, and the first match is the one replaced.
// Where a whole entry goes, its trailing comma goes with it, so the rest still parses and the
// refusal comes from the missing part, not from bad JSON.
const BrokenScene BROKEN_SCENES[] = {
    {"PanelLeftOut", "\"groupGame\": \"Canvas/GamePanel\",", "",
     "GameManager: GameManager needs its field groupGame set"},
    {"PanelWithoutItsParts", "\"groupContinue\": \"Canvas/ContinuePanel\"",
     "\"groupContinue\": \"Canvas/PausePanel\"",
     "GameManager: GameManager needs a child ContinueButton/Text of Canvas/PausePanel"},
    {"LaserThatIsNoLaser", "\"laserSprite\": \"Laser\"", "\"laserSprite\": \"Background\"",
     "GameManager: GameManager needs a component of its kind on Background"},
    {"NoLanguageTables", R"({"name": "XMLParser", "components": [{"type": "XMLParser"}]},)", "",
     "QuestionReader: QuestionReader needs a XMLParser in the scene"},
    {"ReaderWithoutItsButton", R"("speakerButton": "Canvas/GamePanel/MultipleChoiceMode/SpeakerButton")",
     R"("speakerButton": null)", "QuestionReader: QuestionReader needs its field speakerButton set"},
    {"NoLeaderboard", R"({"name": "Leaderboard", "components": [{"type": "Leaderboard"}]},)", "",
     "GameManager: GameManager needs a Leaderboard in the scene"},
};

class GameSceneMissingAPart : public GameSceneTest, public testing::WithParamInterface<BrokenScene> {};

TEST_P(GameSceneMissingAPart, IsRefusedWhileLoadingNamingTheFileTheObjectAndWhatIsMissing) {
  const BrokenScene& broken = GetParam();
  std::string text;
  ASSERT_TRUE(Resources::ReadText("scenes/game.json", text));
  const size_t at = text.find(broken.cut);
  // Stops here when game.json no longer holds the snippet, as replace with npos would throw
  // std::out_of_range instead of showing what to update in the table.
  ASSERT_NE(at, std::string::npos) << broken.cut;
  text.replace(at, std::string(broken.cut).size(), broken.put);
  try {
    engine.LoadSceneFromText("Game", text, "broken_game.json");
    FAIL() << "the scene was accepted without: " << broken.cut;
  } catch (const SceneError& e) {
    EXPECT_EQ(std::string(e.what()), std::string("broken_game.json: ") + broken.message);
  }
}

INSTANTIATE_TEST_SUITE_P(GameScene, GameSceneMissingAPart, testing::ValuesIn(BROKEN_SCENES),
                         [](const testing::TestParamInfo<BrokenScene>& info) { return info.param.what; });

class PartLostAfterLoading : public GameSceneTest {};

TEST_F(PartLostAfterLoading, IsLoggedOnceNamingItAndTheOtherLabelsStillChange) {
  Load();
  // Lookups go by path, so a new name makes the label unreachable while the object itself stays in
  // the scene.
  Scene::Find("Canvas/MenuPanel/HighScore")->name = "Lost";
  const std::string before = Label("MenuPanel/LanguageButton");
  Log::ClearCaptured();
  Press("MenuPanel/LanguageButton");
  const std::string& log = Log::Captured();
  const std::string line = "GameManager: GameManager needs a child HighScore of Canvas/MenuPanel";
  const size_t first = log.find(line);
  EXPECT_NE(first, std::string::npos) << log;
  // If the line was never found, first + 1 wraps from npos to 0 and this search also finds
  // nothing, so only the check above fails.
  EXPECT_EQ(log.find(line, first + 1), std::string::npos) << "logged more than once:\n" << log;
  EXPECT_NE(Label("MenuPanel/LanguageButton"), before);
}

}  // namespace
}  // namespace game_scene
