// The menu left alone in a window: it sleeps until input or the next hint, yet still shows every change.
#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/platform_setup.h"
#include "platform/renderer.h"
#include "platform/store.h"
#include "platform/text.h"
#include "platform/window.h"
#include "run/game_manager.h"

namespace {

constexpr int WIDTH = 270;
constexpr int HEIGHT = 480;
constexpr double FRAME = 1.0 / 60;
constexpr double HINT_PERIOD = 8;

// One frame as a player sees it: when on the clock it came, what the dialogue said, whether it was drawn.
struct Seen {
  double at;
  std::string dialogue;
  bool drawn;
};

// The real game scene in a window whose pacing runs on a clock of the test's own: sleeping and resting move
// it on, drawing takes no time on it.
class IdleMenuTest : public testing::Test {
 protected:
  void SetUp() override {
    engine.SetStore(std::make_unique<Store>());
    engine.SetClock([this] { return now; });
    ASSERT_TRUE(InstallPlatformSubsystems(engine, {false, WIDTH, HEIGHT}));
    window = engine.GetSubsystem<WindowSystem>();
    renderer = engine.GetSubsystem<Renderer>();
    ASSERT_TRUE(window && renderer && renderer->Ready());
    window->SetPaceClock({[this] { return now; }, [this](double seconds) { now += seconds; },
                          [this](SDL_Event& event, double seconds) { return Wait(event, seconds); }});
    engine.AddScene("Bootstrap", "scenes/bootstrap.json");
    engine.AddScene("Game", "scenes/game.json");
    engine.LoadSceneNow(1);
  }

  bool Wait(SDL_Event& event, double seconds) {
    if (arriving.empty()) {
      now += seconds;
      return false;
    }
    event = arriving.front();
    arriving.pop_front();
    return true;
  }

  std::string Dialogue() {
    GameObject* dialogue = engine.Find("Canvas/MenuPanel/RobotPanel/Dialogue");
    Text* text = dialogue ? dialogue->GetComponentInChildren<Text>() : nullptr;
    return text ? text->text : "<no dialogue>";
  }

  Seen Frame() {
    const uint64_t shown = renderer->FramesShown();
    const double at = now;
    engine.RunFrame();
    return {at, Dialogue(), renderer->FramesShown() > shown};
  }
  std::vector<Seen> RunUntil(double seconds) {
    std::vector<Seen> frames;
    while (now < seconds && !engine.QuitRequested()) frames.push_back(Frame());
    EXPECT_FALSE(engine.QuitRequested()) << "exit code " << engine.ExitCode();
    return frames;
  }

  Engine engine{Engine::Options{false, 7, WIDTH, HEIGHT}};
  WindowSystem* window = nullptr;
  Renderer* renderer = nullptr;
  double now = 0;
  std::deque<SDL_Event> arriving;
};

int DrawnBetween(const std::vector<Seen>& frames, double from, double to) {
  int drawn = 0;
  for (const auto& f : frames) drawn += f.drawn && f.at >= from && f.at < to;
  return drawn;
}

TEST_F(IdleMenuTest, TheRobotWavesAtFullRateThenTheMenuSleepsBetweenHints) {
  const std::vector<Seen> frames = RunUntil(6 * HINT_PERIOD);
  // The robot waves for its first seconds: every frame shows it.
  EXPECT_GE(DrawnBetween(frames, 0.5, 2.5), 100);
  std::vector<double> hintChanges;
  for (size_t i = 1; i < frames.size(); ++i)
    if (frames[i].dialogue != frames[i - 1].dialogue) {
      hintChanges.push_back(frames[i].at);
      EXPECT_TRUE(frames[i].drawn) << "a new hint at " << frames[i].at << " s is drawn in its own frame";
    }
  ASSERT_GE(hintChanges.size(), 3u);
  // A hint may be followed by the same one, which changes nothing on screen; the rest come on the period.
  for (size_t i = 1; i < hintChanges.size(); ++i) {
    const double periods = (hintChanges[i] - hintChanges[0]) / HINT_PERIOD;
    EXPECT_NEAR(periods, std::round(periods), 2 * FRAME / HINT_PERIOD) << "hint at " << hintChanges[i];
  }
  // Between two hints nothing is drawn after the new one has settled, and the frame is looked at rarely.
  const double quiet = hintChanges[1] + 1, nextHint = hintChanges[2] - FRAME;
  EXPECT_EQ(DrawnBetween(frames, quiet, nextHint), 0);
  int looked = 0;
  for (const auto& f : frames) looked += f.at >= quiet && f.at < nextHint;
  EXPECT_LE(looked, static_cast<int>((nextHint - quiet) * 4));
  EXPECT_GT(window->Rests(), 0u);
}

TEST_F(IdleMenuTest, ATapWakesTheSleepingMenuInTheNextFrame) {
  RunUntil(HINT_PERIOD - 2);
  const uint64_t restsBefore = window->Rests();
  Frame();
  ASSERT_GT(window->Rests(), restsBefore) << "the menu should be resting by now";
  ASSERT_FALSE(Frame().drawn);
  SDL_Event tap{};
  tap.type = SDL_MOUSEBUTTONDOWN;
  tap.button.button = SDL_BUTTON_LEFT;
  tap.button.x = WIDTH / 2;
  tap.button.y = 5;
  arriving.push_back(tap);
  const double tappedAt = now;
  Frame();  // rests, and the tap ends the rest at once
  EXPECT_EQ(Frame().at, tappedAt) << "the frame that takes the tap comes without a wait";
  // From the tap on the window looks at every frame again, and the robot's wave shows within a few.
  const std::vector<Seen> after = RunUntil(tappedAt + 0.25);
  EXPECT_GE(after.size(), 14u);
  EXPECT_GT(DrawnBetween(after, tappedAt, tappedAt + 0.1), 0) << "the robot waves again at the tap";
}

}  // namespace
