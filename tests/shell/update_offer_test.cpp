// The new-version offer of the browser build: in the chosen language at the menu, never during a run.
#include "shell/update_offer.h"

#include "scenario/game_scene.h"

namespace game_scene {
namespace {

using UpdateOfferTest = GameSceneTest;

TEST_F(UpdateOfferTest, TheMenuOffersTheUpdateInTheChosenLanguage) {
  Load({{"Language", static_cast<int>(XMLParser::Language::GERMAN)}});
  EXPECT_EQ(UpdateOfferText(engine), "Neue Version – tippe zum Aktualisieren");
}

TEST_F(UpdateOfferTest, ARunPlayedOrPausedHidesTheOfferUntilTheMenuIsBack) {
  StartRun(GameMode::MULTIPLE_CHOICE);
  EXPECT_EQ(UpdateOfferText(engine), "") << "playing";
  Press("GamePanel/PauseButton");
  EXPECT_EQ(UpdateOfferText(engine), "") << "paused";
  Press("PausePanel/RestartButton");
  FinishReload();
  EXPECT_EQ(UpdateOfferText(engine), "New version — tap to update") << "back at the menu";
}

}  // namespace
}  // namespace game_scene
