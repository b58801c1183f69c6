// A frame run one part at a time, as a browser's page runs the frame that loads a scene: the new scene is
// built, woken, started (the store saved) and drawn in that order, the clock standing between parts, and the
// frame does and draws what one run whole does.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/platform_setup.h"
#include "platform/registry.h"
#include "platform/renderer.h"
#include "platform/require.h"
#include "platform/state_dump.h"
#include "platform/store.h"
#include "platform/subsystem.h"
#include "platform/text_renderer.h"
#include "run/game_manager.h"
#include "support/temp_folder.h"

namespace {

std::vector<std::string>* journal = nullptr;

void Note(const std::string& entry) {
  if (journal) journal->push_back(entry);
}

// Notes its steps; on waking it may store a key, or ask for a child the scene does not give it.
class PartProbe : public Component {
 public:
  static void Reflect(TypeBuilder<PartProbe>& t) {
    t.Field("label", &PartProbe::label)
        .Field("storeKey", &PartProbe::storeKey)
        .Field("needs", &PartProbe::needs);
  }
  void Awake() override {
    Note(label + ":Awake");
    if (!storeKey.empty()) Engine::Current().GetStore().SetInt(storeKey, 1);
    if (!needs.empty()) RequireChild(*this, needs.c_str());
  }
  void Start() override { Note(label + ":Start"); }
  void Update() override { Note(label + ":Update"); }
  void OnDestroy() override { Note(label + ":OnDestroy"); }

  std::string label;
  std::string storeKey;
  std::string needs;
};

class DrawJournal : public Subsystem {
 public:
  void Render() override { Note("Draw"); }
};

class FramePartsTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { Registry::Get().Add<PartProbe>("PartProbe"); }
  void SetUp() override {
    journal = &entries;
    engine.SetStore(std::make_unique<Store>(StorePath()));
    engine.SetClock([this] { return clockNow; });
    engine.AddSubsystem(std::make_unique<DrawJournal>());
    WriteScene("old.json",
               R"({"objects": [{"name": "Old", "components": [{"type": "PartProbe", "label": "old"}]}]})");
    engine.AddScene("Old", folder.Path() + "/old.json");
    engine.AddScene("New", folder.Path() + "/new.json");
    engine.LoadSceneNow(0);
    engine.RunFrame();
    entries.clear();
  }
  void TearDown() override { journal = nullptr; }

  void WriteScene(const std::string& name, const std::string& json) const {
    std::ofstream(folder.Path() + "/" + name) << json;
  }
  std::string StorePath() const { return folder.Path() + "/store.txt"; }
  bool StoredOnDisk(const std::string& key) const { return Store(StorePath()).HasKey(key); }

  // What one part of the frame did, and what stood after it.
  struct PartSeen {
    Engine::FramePart part;
    std::vector<std::string> entries;
    uint64_t frame;
    double time;
    bool loadsScene;
    bool newSceneStands;
    bool keyOnDisk;
  };
  std::vector<PartSeen> RunFrameInParts() {
    std::vector<PartSeen> seen;
    bool more = true;
    while (more) {
      const Engine::FramePart part = engine.NextFramePart();
      more = engine.RunFramePart();
      seen.push_back({part, entries, engine.Time().frameCount, engine.Time().time, engine.FrameLoadsScene(),
                      engine.Find("New") != nullptr, StoredOnDisk("Woken")});
      entries.clear();
      clockNow += 0.05;  // the page's turn between parts takes time
    }
    return seen;
  }

  const TempFolder folder{"frame-parts"};
  Engine engine;
  std::vector<std::string> entries;
  double clockNow = 0;
};

using Part = Engine::FramePart;
using Entries = std::vector<std::string>;

TEST_F(FramePartsTest, ASceneLoadedByAFrameIsBuiltWokenStartedAndDrawnInThatOrderWithTheClockStill) {
  WriteScene("new.json", R"({"objects": [{"name": "New", "components": [
      {"type": "PartProbe", "label": "new", "storeKey": "Woken"}],
      "children": [{"name": "Child", "components": [{"type": "PartProbe", "label": "child"}]}]}]})");
  engine.LoadScene(1);
  const std::vector<PartSeen> seen = RunFrameInParts();

  ASSERT_EQ(seen.size(), 5u);
  const struct {
    Part part;
    Entries entries;
    bool keyOnDisk;
  } expected[] = {
      {Part::UPDATE, {"old:Update", "old:OnDestroy"}, false},
      {Part::WAKE, {"new:Awake", "child:Awake"}, false},
      {Part::START, {"new:Start", "child:Start"}, true},
      {Part::PREPARE, {}, true},
      {Part::DRAW, {"Draw"}, true},
  };
  for (size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].part, expected[i].part);
    EXPECT_EQ(seen[i].entries, expected[i].entries);
    EXPECT_EQ(seen[i].keyOnDisk, expected[i].keyOnDisk) << "the store is saved once the scene has started";
    EXPECT_TRUE(seen[i].newSceneStands) << "built in the first part";
    EXPECT_TRUE(seen[i].loadsScene);
    EXPECT_EQ(seen[i].frame, seen[0].frame) << "one frame";
    EXPECT_EQ(seen[i].time, seen[0].time) << "the clock stands between parts";
  }
  EXPECT_FALSE(engine.FrameUnderWay());

  const std::vector<PartSeen> next = RunFrameInParts();
  ASSERT_FALSE(next.empty());
  EXPECT_EQ(next[0].entries, (Entries{"new:Update", "child:Update"}));
  EXPECT_GT(next[0].frame, seen[0].frame);
  EXPECT_FALSE(next[0].loadsScene) << "a frame without a load has no long parts";
}

// Cut after every component, the waking runs in the scene's order (parent first, an object's components in
// order), over as many parts as it takes, and nothing starts or updates until every object is awake.
TEST_F(FramePartsTest, AWakingCutIntoSlicesWakesInTheSceneOrderAndNothingStartsBeforeAllAreAwake) {
  WriteScene("new.json", R"({"objects": [
      {"name": "New", "components": [{"type": "PartProbe", "label": "a"}, {"type": "PartProbe", "label": "b"}],
       "children": [{"name": "Off", "active": false, "components": [{"type": "PartProbe", "label": "off"}]},
                    {"name": "Kid", "components": [{"type": "PartProbe", "label": "kid"}],
                     "children": [{"name": "Grandkid", "components": [{"type": "PartProbe", "label": "grand"}]}]}]},
      {"name": "Next", "components": [{"type": "PartProbe", "label": "next"}]}]})");
  engine.LimitPartTime(1e-9);
  engine.LoadScene(1);
  const std::vector<PartSeen> seen = RunFrameInParts();

  Entries woken, afterWaking;
  int wakeParts = 0;
  for (const PartSeen& part : seen) {
    if (part.part == Part::WAKE) {
      ++wakeParts;
      EXPECT_TRUE(afterWaking.empty()) << "a part after the waking came before its end";
      woken.insert(woken.end(), part.entries.begin(), part.entries.end());
    } else if (part.part != Part::UPDATE) {
      afterWaking.insert(afterWaking.end(), part.entries.begin(), part.entries.end());
    }
    EXPECT_EQ(part.frame, seen[0].frame) << "one frame";
  }
  EXPECT_EQ(wakeParts, 5) << "a component a part";
  EXPECT_EQ(woken, (Entries{"a:Awake", "b:Awake", "kid:Awake", "grand:Awake", "next:Awake"}));
  EXPECT_EQ(afterWaking, (Entries{"a:Start", "b:Start", "kid:Start", "grand:Start", "next:Start", "Draw"}));
}

TEST_F(FramePartsTest, ACreationStepRefusingItsSceneInTheWakingPartEndsTheGameOnceTheFrameIsDrawn) {
  WriteScene("new.json", R"({"objects": [{"name": "New", "components": [
      {"type": "PartProbe", "label": "new", "needs": "Missing"}]}]})");
  engine.LoadScene(1);
  const std::vector<PartSeen> seen = RunFrameInParts();

  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[1].entries, (Entries{"new:Awake"}));
  EXPECT_EQ(seen[4].entries, (Entries{"Draw"})) << "the frame still ends";
  EXPECT_TRUE(engine.QuitRequested()) << "a missing child is refused while the scene wakes, as in one load";
  EXPECT_EQ(engine.ExitCode(), 1);
  EXPECT_FALSE(engine.RunFramePart()) << "no frame after the quit";
  EXPECT_TRUE(entries.empty());
}

// The real game's first frame, which loads the game scene from the bootstrap scene, in parts and whole, with
// a tap on the play button arriving during the frame in parts (as a page's events do between its tasks) and
// after the frame run whole: the tap belongs to the next frame either way.
class GameFirstFrameTest : public testing::Test {
 protected:
  struct Outcome {
    std::string screenshot;  // of the first frame
    std::string dump;        // after the tap's frames
    bool runStarted;
    int prepareSlices;  // the first frame's PREPARE parts
    long runsMadeByDraw;  // label runs the first frame's DRAW part made itself
  };
  // partSeconds > 0: the parts that can be cut are, after that long.
  Outcome FirstFrameThenTap(bool inParts, double partSeconds = 0) {
    Engine engine;
    engine.LimitPartTime(partSeconds);
    EXPECT_TRUE(InstallPlatformSubsystems(engine, {true, WIDTH, HEIGHT, false}));
    engine.AddScene("Bootstrap", "scenes/bootstrap.json");
    engine.AddScene("Game", "scenes/game.json");
    engine.LoadSceneNow(0);
    const std::string picture = folder.Path() + (inParts ? "/parts.png" : "/whole.png");
    engine.RequestScreenshot(picture);
    int prepareSlices = 0;
    long runsMadeByDraw = -1;
    if (inParts) {
      engine.RunFramePart();
      engine.GetInput().QueuePointerDown(PLAY_X, PLAY_Y);
      const TextRenderer& texts = engine.GetSubsystem<Renderer>()->Texts();
      for (bool more = true; more;) {
        const Engine::FramePart part = engine.NextFramePart();
        if (part == Engine::FramePart::PREPARE) ++prepareSlices;
        const size_t runsBefore = texts.CachedTextures();
        more = engine.RunFramePart();
        if (part == Engine::FramePart::DRAW)
          runsMadeByDraw = static_cast<long>(texts.CachedTextures()) - static_cast<long>(runsBefore);
      }
    } else {
      engine.RunFrame();
      engine.GetInput().QueuePointerDown(PLAY_X, PLAY_Y);
    }
    EXPECT_EQ(engine.SceneName(), "Game");
    engine.RunFrame();
    engine.GetInput().QueuePointerUp(PLAY_X, PLAY_Y);
    engine.RunFrame();
    std::ifstream png(picture, std::ios::binary);
    const GameManager* game = engine.FindObjectOfType<GameManager>();
    std::string shot(std::istreambuf_iterator<char>(png), {});
    return {std::move(shot), DumpState(engine), game && game->IsGameStarted(), prepareSlices, runsMadeByDraw};
  }
  static constexpr int WIDTH = 540;
  static constexpr int HEIGHT = 960;
  // The play button's middle, in pixels from the bottom left.
  static constexpr float PLAY_X = WIDTH / 2.0f;
  static constexpr float PLAY_Y = 80;
  const TempFolder folder{"first-frame"};
};

TEST_F(GameFirstFrameTest, RunInPartsItDrawsWhatItDrawsWholeAndLeavesTheNextTapToTheNextFrame) {
  const Outcome whole = FirstFrameThenTap(false);
  const Outcome parts = FirstFrameThenTap(true);
  ASSERT_FALSE(whole.screenshot.empty());
  ASSERT_TRUE(whole.runStarted) << "the tap must reach the play button";
  EXPECT_TRUE(parts.screenshot == whole.screenshot) << "the first frames look different";
  EXPECT_TRUE(parts.dump == whole.dump) << "the game stands differently after the tap";
  EXPECT_EQ(parts.prepareSlices, 1) << "with no limit the labels are made ahead in one go";
}

// Its objects woken and its labels made ahead a few at a time, each slice over as soon as it has begun, the
// first frame still draws what it draws whole.
TEST_F(GameFirstFrameTest, WokenAndPreparedInSlicesItDrawsWhatItDrawsWhole) {
  const Outcome whole = FirstFrameThenTap(false);
  const Outcome sliced = FirstFrameThenTap(true, 1e-9);
  ASSERT_FALSE(whole.screenshot.empty());
  EXPECT_GT(sliced.prepareSlices, 10) << "a label or so a slice";
  EXPECT_EQ(sliced.runsMadeByDraw, 0) << "the drawing finds every label's runs made";
  EXPECT_TRUE(sliced.screenshot == whole.screenshot) << "the first frames look different";
  EXPECT_TRUE(sliced.dump == whole.dump) << "the game stands differently after the tap";
}

}  // namespace
