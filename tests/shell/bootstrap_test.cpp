// The bootstrap scene on the real files: one AdManager for the app, analytics started once, the prompt gone.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "shell/ad_manager.h"
#include "shell/analytics_manager.h"

namespace {

// Each test loads the real scene files into its own engine and steps it by hand, checking what is
// left after the bootstrap scene has handed over to the game. Bootstrap is added first, so it is
// scene 0.
class BootstrapTest : public testing::Test {
 protected:
  void SetUp() override {
    engine.AddScene("Bootstrap", "scenes/bootstrap.json");
    engine.AddScene("Game", "scenes/game.json");
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame();
  }
  Engine engine;
};

TEST_F(BootstrapTest, TheRatePromptIsGoneWithItsChildrenAsItsSceneLoads) {
  engine.LoadSceneNow(0);
  EXPECT_EQ(engine.Find("RatePrompt"), nullptr);
  EXPECT_EQ(engine.Find("RatePromptDialog"), nullptr);
  Frames(1);
  for (auto* root : engine.Roots()) EXPECT_NE(root->name, "RatePrompt");
}

TEST_F(BootstrapTest, ThreeReloadsOfTheGameLeaveOneAdManagerAndAnalyticsStartedOnce) {
  // The count is static and outlives a single engine, so the test measures the difference, not the
  // total.
  int startsBefore = AnalyticsManager::StartCount();
  engine.LoadSceneNow(0);
  Frames(2);
  ASSERT_EQ(engine.SceneName(), "Game");
  for (int i = 0; i < 3; ++i) {
    // The change of scene is given frames to happen before the next request, so three separate
    // reloads take place.
    engine.LoadScene("Game");
    Frames(2);
  }
  EXPECT_EQ(engine.SceneName(), "Game");
  EXPECT_EQ(engine.FindObjectsOfType<AdManager>().size(), 1u);
  EXPECT_EQ(AdManager::Instance, engine.FindObjectOfType<AdManager>());
  EXPECT_EQ(engine.FindObjectsOfType<AnalyticsManager>().size(), 1u);
  EXPECT_EQ(AnalyticsManager::StartCount() - startsBefore, 1);
}

}  // namespace
