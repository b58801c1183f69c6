// The engine core: lifecycle order, time, delayed calls, routines, handles, templates and scene loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>

#include "platform/engine.h"
#include "platform/registry.h"
#include "platform/require.h"
#include "platform/subsystem.h"

namespace {

// Drives an Engine frame by frame and checks its behaviour through what small test components
// record. The fixture points this shared journal at its own entries vector for the length of a
// test, and components append to it only while it is set. Tests build objects directly or load
// scenes from JSON text, run a number of frames, then compare the entries, counters and handles.
// Scene text and delayed calls reach components by the names given in the registry and in Reflect.
// Two parameterized suites on the same fixture cover scenes that must be refused, and the Random
// tests need no engine.
std::vector<std::string>* journal = nullptr;

// Records every engine call it receives, so tests can check order and counts.
class Probe : public Component {
 public:
  // The strings are the names used from outside: fields are set by these keys in scene JSON, and
  // Invoke("Ping") finds the method by its string. The counters updates, fixedUpdates and pings
  // are left out, so scene text cannot set them.
  static void Reflect(TypeBuilder<Probe>& t) {
    t.Field("label", &Probe::label)
        .Field("count", &Probe::count)
        .Field("tint", &Probe::tint)
        .Field("friendObject", &Probe::friendObject)
        .Method("Ping", &Probe::Ping)
        .Method("SpawnChild", &Probe::SpawnChild);
  }
  void Awake() override { Note("Awake"); }
  void Start() override { Note("Start"); }
  void Update() override {
    ++updates;
    // Noting just the first update keeps the journal short enough to compare exactly however many
    // frames run; tests that need the number read updates instead.
    if (updates == 1) Note("Update");
  }
  void FixedUpdate() override { ++fixedUpdates; }
  void OnDestroy() override { Note("OnDestroy"); }
  void Ping() {
    ++pings;
    Note("Ping");
  }
  // The label is set after AddComponent has returned, and Awake has run by then. Such a probe
  // therefore notes "probe:Awake" under its default label, but "spawned:Start" later.
  void SpawnChild() { Engine::Current().CreateObject("Spawned")->AddComponent<Probe>()->label = "spawned"; }
  void Note(const char* what) {
    if (journal) journal->push_back(label + ":" + what);
  }

  std::string label = "probe";
  int count = 0;
  Color tint;
  ObjectRef friendObject;
  int updates = 0;
  int fixedUpdates = 0;
  int pings = 0;
};

// Two kinds of one base, to check that lookups and frame steps keep the order of making across kinds.
class Marker : public Component {
 public:
  // Unlike Probe, this writes the object's name in every frame step, so a test that wants one
  // frame's order must clear the journal just before that frame.
  void Update() override {
    if (journal) journal->push_back(gameObject->name);
  }
};
class LeftMarker : public Marker {
 public:
  static void Reflect(TypeBuilder<LeftMarker>&) {}
};
class RightMarker : public Marker {
 public:
  static void Reflect(TypeBuilder<RightMarker>&) {}
};

// A component whose Component part does not start its object (a first base with a virtual table of its own
// comes first), so a reference must be cast, not reinterpreted.
struct Badge {
  virtual ~Badge() = default;
  // Together with the virtual table pointer, this data moves the Component part well away from the
  // start of a Badged. Reading number through a pointer that was not adjusted would then land on
  // other memory instead of passing by luck.
  double shape[4] = {};
};
class Badged : public Badge, public Component {
 public:
  static void Reflect(TypeBuilder<Badged>& t) { t.Field("number", &Badged::number); }
  int number = 0;
};

// Holds references to a Badged, one alone and two in a fixed array.
class BadgeHolder : public Component {
 public:
  static void Reflect(TypeBuilder<BadgeHolder>& t) { t.Field("badge", &BadgeHolder::badge).Field("pair", &BadgeHolder::pair); }
  Ref<Badged> badge;
  // The fixed size is part of the field's format: a scene must give exactly two values, as the
  // broken scene with "pair": ["A"] checks.
  std::array<Ref<Badged>, 2> pair;
};

// Spawns a probe from its first frame step, as a handler in the middle of a frame would.
class Spawner : public Component {
 public:
  static void Reflect(TypeBuilder<Spawner>&) {}
  void Update() override {
    // The flag keeps this to one object however many frames run. The new object is added while the
    // engine is in the middle of its update step.
    if (!spawned) Engine::Current().CreateObject("Spawned")->AddComponent<Probe>()->label = "spawned";
    spawned = true;
  }
  bool spawned = false;
};

// Needs a child "Part" at its creation step, as the game's components need the objects they use.
class PartNeeder : public Component {
 public:
  static void Reflect(TypeBuilder<PartNeeder>&) {}
  // Throws when the object has no child of that name. During a scene load this reaches the caller
  // as a SceneError.
  void Awake() override { RequireChild(*this, "Part"); }
};

// Notes each drawing of a frame in the journal.
class DrawJournal : public Subsystem {
 public:
  void Render() override {
    if (journal) journal->push_back("Draw");
  }
};

class EngineTest : public testing::Test {
 protected:
  // GoogleTest runs this once per suite, and the two parameterized suites below inherit it. In a
  // full run the same names are therefore added to the registry again, so Add has to accept a
  // repeat.
  static void SetUpTestSuite() {
    Registry::Get().Add<Probe>("Probe");
    Registry::Get().Add<LeftMarker>("LeftMarker");
    Registry::Get().Add<RightMarker>("RightMarker");
    Registry::Get().Add<Spawner>("Spawner");
    Registry::Get().Add<Badged>("Badged");
    Registry::Get().Add<BadgeHolder>("BadgeHolder");
    Registry::Get().Add<PartNeeder>("PartNeeder");
  }
  void SetUp() override { journal = &entries; }
  // Members are destroyed in reverse order, so entries goes before engine. With journal null, a
  // component that notes something while the engine is taken down does not write into a dead
  // vector.
  void TearDown() override { journal = nullptr; }
  // The label is given after the component is made, so the journal shows "probe:Awake" first and
  // the given label from Start on.
  Probe* MakeProbe(const std::string& label) {
    auto* p = engine.CreateObject(label)->AddComponent<Probe>();
    p->label = label;
    return p;
  }
  // The tests count 60 frames to a second of game time, so Frames(60 * 3) stands for three
  // seconds.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame();
  }
  Engine engine;
  std::vector<std::string> entries;
};

TEST_F(EngineTest, LifecycleRunsAwakeThenStartBeforeTheFirstUpdateAndOnlyOnce) {
  MakeProbe("a");
  Frames(3);
  // Comparing the whole journal after three frames shows that neither Awake nor Start ran again in
  // the later ones.
  EXPECT_EQ(entries, (std::vector<std::string>{"probe:Awake", "a:Start", "a:Update"}));
}

TEST_F(EngineTest, ObjectCreatedDuringAFrameStartsBeforeItsFirstUpdate) {
  Probe* spawner = MakeProbe("spawner");
  Frames(1);
  entries.clear();
  spawner->SpawnChild();  // as if from a handler in the middle of a frame
  Frames(2);
  auto* spawned = engine.Find("Spawned")->GetComponent<Probe>();
  // Two updates in two frames means that Start and the first Update fell in the same frame, with
  // no frame lost to starting.
  EXPECT_EQ(spawned->updates, 2);
  EXPECT_EQ(std::count(entries.begin(), entries.end(), "spawned:Start"), 1);
  auto start = std::find(entries.begin(), entries.end(), "spawned:Start");
  auto update = std::find(entries.begin(), entries.end(), "spawned:Update");
  EXPECT_LT(start, update);
}

TEST_F(EngineTest, AnObjectMadeDuringAFrameHasItsFirstFrameStepBeforeThatFrameIsDrawn) {
  engine.AddSubsystem(std::make_unique<DrawJournal>());
  engine.CreateObject("Spawner")->AddComponent<Spawner>();
  engine.RunFrame();
  // There is no "spawned:Update": an object made during the update step gets its Start in that
  // frame, and its first Update is left for a later one.
  EXPECT_EQ(entries, (std::vector<std::string>{"probe:Awake", "spawned:Start", "Draw"}))
      << "drawn before its Start, it would show what its Start hides";
}

TEST_F(EngineTest, NothingTimedAdvancesAtTimeScaleZeroWhileFramesRun) {
  Probe* p = MakeProbe("p");
  p->Invoke("Ping", 0.1f);
  bool resumed = false;
  // The lambda is kept in a named variable because a coroutine reads its captures from the lambda
  // object each time it resumes. Called on a temporary, it would use a dead capture after the
  // first wait.
  auto routine = [&]() -> Routine {
    co_await WaitForSeconds{0.1};
    resumed = true;
  };
  p->StartRoutine(routine());
  // One frame gets the probe started before time stops. It uses about 0.017 s of the 0.1 s delays,
  // so both the call and the routine are still waiting.
  Frames(1);
  Time::SetTimeScale(0);
  int fixedBefore = p->fixedUpdates;
  int updatesBefore = p->updates;
  Frames(120);
  EXPECT_EQ(p->fixedUpdates, fixedBefore);
  EXPECT_EQ(p->pings, 0);
  EXPECT_FALSE(resumed);
  EXPECT_EQ(p->updates, updatesBefore + 120);
  Time::SetTimeScale(1);
  // Ten frames add about 0.17 s, enough to pass what was left of the 0.1 s. Both fire now, which
  // shows that they were held and not dropped.
  Frames(10);
  EXPECT_EQ(p->pings, 1);
  EXPECT_TRUE(resumed);
}

TEST_F(EngineTest, HalvingTheFixedStepDoublesPhysicsStepsPerSecondOfGameTime) {
  Probe* p = MakeProbe("p");
  Frames(1);
  int start = p->fixedUpdates;
  Frames(300);  // five seconds
  int normal = p->fixedUpdates - start;
  Time::SetFixedDeltaTime(0.01f);
  start = p->fixedUpdates;
  Frames(300);
  int halved = p->fixedUpdates - start;
  // Five seconds at the default step of 0.02 s make 250 steps, and at 0.01 s they make 500. The
  // tolerance of one allows for a part of a step carried over the edge of the measured span.
  EXPECT_NEAR(normal, 250, 1);
  EXPECT_NEAR(halved, 500, 1);
}

TEST_F(EngineTest, RepeatedCallsFollowGameTimeAndStopWhenCancelled) {
  Probe* p = MakeProbe("p");
  p->InvokeRepeating("Ping", 1.0f, 0.5f);
  Frames(60 * 3);  // 3 s: calls at 1.0, 1.5, 2.0, 2.5, 3.0 (the last one may land on the next frame)
  EXPECT_GE(p->pings, 4);
  EXPECT_LE(p->pings, 5);
  EXPECT_TRUE(p->IsInvoking("Ping"));
  p->CancelInvoke("Ping");
  int pings = p->pings;
  // Two more seconds would bring four more calls at 0.5 s apart, so an unchanged count shows that
  // the cancel worked.
  Frames(120);
  EXPECT_EQ(p->pings, pings);
}

TEST_F(EngineTest, DestructionIsDeferredAndHandlesReadEmptyAfterwards) {
  Probe* p = MakeProbe("doomed");
  GameObject* child = engine.CreateObject("child", p->gameObject);
  Ref<Probe> handle(p);
  ObjectRef childHandle(child);
  // Due after 30 frames, long after the object is gone; the 60 frames run below carry the engine
  // past that moment.
  p->Invoke("Ping", 0.5f);
  engine.Destroy(p->gameObject);
  EXPECT_TRUE(handle) << "still there until the end of the frame";
  EXPECT_EQ(engine.Find("doomed"), nullptr) << "but no longer found";
  EXPECT_EQ(engine.FindObjectOfType<Probe>(), nullptr);
  Frames(1);
  EXPECT_FALSE(handle);
  // The child was never destroyed by name: it goes with its parent.
  EXPECT_FALSE(childHandle);
  EXPECT_EQ(std::count(entries.begin(), entries.end(), "doomed:OnDestroy"), 1);
  Frames(60);  // the pending call must not reach a freed component
  MakeProbe("reuses the slot");
  EXPECT_FALSE(handle) << "a new object in the same slot is not the old one";
}

TEST_F(EngineTest, TemplateCopiesCarryChildrenComponentsAndFields) {
  // A reference that starts with "#" is a path inside a template, here from the template's root
  // Box to its child Inner.
  engine.LoadSceneFromText("T", R"({
    "objects": [{"name": "Anchor"}],
    "templates": [{"name": "Box", "components": [{"type": "Probe", "label": "box", "count": 7,
                                                  "friendObject": "#Box/Inner"}],
                   "children": [{"name": "Inner", "position": [1, 2], "components": [{"type": "Probe", "label": "inner"}]}]}]
  })", "test");
  GameObject* box = engine.FindTemplate("Box");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(engine.FindObjectOfType<Probe>(), nullptr) << "templates are never found";
  GameObject* copy = engine.Instantiate(*box, {5, 9.72f, 0}, 0);
  auto* probe = copy->GetComponent<Probe>();
  EXPECT_EQ(probe->count, 7);
  EXPECT_EQ(probe->label, "box");
  GameObject* inner = copy->FindChild("Inner");
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(probe->friendObject.get(), inner) << "a reference inside the template points into the copy";
  // The child's position is relative to its parent: the copy stands at (5, 9.72) and Inner at (1,
  // 2), which gives (6, 11.72).
  EXPECT_FLOAT_EQ(inner->Position().x, 6);
  EXPECT_FLOAT_EQ(inner->Position().y, 11.72f);
  EXPECT_EQ(inner->GetComponent<Probe>()->label, "inner");
  // The label already reads "box" here because the fields are filled in before Awake runs, unlike
  // with AddComponent. The count of one also shows that the template itself was not woken, only
  // its copy.
  EXPECT_EQ(std::count(entries.begin(), entries.end(), "box:Awake"), 1);
}

TEST_F(EngineTest, ComponentReferencesLandOnTheirTypeInTheSceneAndInCopies) {
  // The pair mixes a scene object, named plainly, with one inside the template, so a single copy
  // shows both rules: the first must keep its target and the second must move to the copy's own
  // Inner.
  engine.LoadSceneFromText("T", R"({
    "objects": [{"name": "Outside", "components": [{"type": "Badged", "number": 3}]}],
    "templates": [{"name": "Holder", "components": [{"type": "BadgeHolder", "badge": "#Holder/Inner",
                                                     "pair": ["Outside", "#Holder/Inner"]}],
                   "children": [{"name": "Inner", "components": [{"type": "Badged", "number": 5}]}]}]
  })", "test");
  auto* held = engine.FindTemplate("Holder")->GetComponent<BadgeHolder>();
  ASSERT_NE(held->badge.get(), nullptr);
  // Reading 5 through the reference needs the pointer to be cast from Component to Badged, since
  // the Component part lies at an offset.
  EXPECT_EQ(held->badge->number, 5) << "the field reads the Badged itself";
  GameObject* copy = engine.Instantiate(*engine.FindTemplate("Holder"));
  auto* copied = copy->GetComponent<BadgeHolder>();
  Badged* innerCopy = copy->FindChild("Inner")->GetComponent<Badged>();
  EXPECT_EQ(copied->badge.get(), innerCopy) << "a reference inside the template points into the copy";
  EXPECT_EQ(copied->pair[0].get(), engine.Find("Outside")->GetComponent<Badged>()) << "one outside is kept";
  EXPECT_EQ(copied->pair[1].get(), innerCopy);
  EXPECT_EQ(copied->pair[1]->number, 5);
}

TEST_F(EngineTest, KeptObjectSurvivesASceneLoadWhileTheRestIsRecreated) {
  const char* scene = R"({"objects": [{"name": "Keeper", "components": [{"type": "Probe", "label": "keeper"}]},
                                       {"name": "Other", "components": [{"type": "Probe", "label": "other"}]}]})";
  engine.LoadSceneFromText("S", scene, "test");
  GameObject* keeper = engine.Find("Keeper");
  ObjectRef other(engine.Find("Other"));
  engine.DontDestroyOnLoad(keeper);
  // No frame runs after this load, so the old Other must be gone, and its handle empty, by the
  // time the call returns.
  engine.LoadSceneFromText("S", scene, "test");
  // Two objects are now called Keeper, the kept one and the one the second load made, and the
  // lookup must give the older.
  EXPECT_EQ(engine.Find("Keeper"), keeper) << "the kept object is the same object";
  EXPECT_FALSE(other) << "the rest was destroyed";
  EXPECT_NE(engine.Find("Other"), nullptr) << "and made anew";
  EXPECT_EQ(engine.FindObjectsOfType<Probe>().size(), 3u) << "kept keeper + new keeper + new other";
}

TEST_F(EngineTest, LookupsAndFrameStepsKeepTheOrderOfMakingAcrossKinds) {
  std::vector<GameObject*> made;
  // The first letter picks the kind, and the kinds are mixed on purpose: an engine that simply
  // went through one kind after the other would give l1, l2, r1, r2.
  for (const char* name : {"r0", "l1", "r1", "lx", "l2", "r2"}) {
    made.push_back(engine.CreateObject(name));
    if (name[0] == 'l') made.back()->AddComponent<LeftMarker>();
    else made.back()->AddComponent<RightMarker>();
  }
  MakeProbe("p");  // no marker: neither found nor in the markers' order
  // This is "lx", and the object destroyed next is "r0", the first one made. Lookups and frame
  // steps must pass over both without disturbing the order of the other four.
  made[3]->SetActive(false);
  engine.Destroy(made[0]);
  // Carries out the destruction and gets the markers started. Their updates in this frame are
  // cleared away, so the journal holds exactly one settled frame.
  Frames(1);
  entries.clear();
  Frames(1);
  std::vector<std::string> found;
  for (Marker* m : engine.FindObjectsOfType<Marker>()) found.push_back(m->gameObject->name);
  EXPECT_EQ(found, (std::vector<std::string>{"l1", "r1", "l2", "r2"}));
  EXPECT_EQ(engine.FindObjectOfType<Marker>()->gameObject->name, "l1");
  EXPECT_EQ(engine.FindObjectOfType<RightMarker>()->gameObject->name, "r1");
  EXPECT_EQ(entries, (std::vector<std::string>{"l1", "r1", "l2", "r2"})) << "frame steps in the order of making";
}

// Components wait to start while switched off or on a hidden object. After frames in which nothing changed,
// switching one on, showing the other's object and adding a third each start it in the next frame.
TEST_F(EngineTest, WaitingComponentsStartOnceSwitchedOnShownOrAddedAfterQuietFrames) {
  Probe* off = MakeProbe("off");
  off->enabled = false;
  Probe* hidden = MakeProbe("hidden");  // awake, then hidden before its first frame
  hidden->gameObject->SetActive(false);
  // Returns a copy of what was noted from the change to the end of the next frame. The quiet
  // frames come first so that the engine has had time to stop looking for components to start.
  auto startsAfterQuietFrames = [this](const std::function<void()>& change) {
    Frames(4);
    entries.clear();
    change();
    Frames(1);
    return entries;
  };
  // No Awake appears, because it ran when the component was made; switching off held back just
  // Start and Update.
  EXPECT_EQ(startsAfterQuietFrames([&] { off->enabled = true; }),
            (std::vector<std::string>{"off:Start", "off:Update"}));
  EXPECT_EQ(startsAfterQuietFrames([&] { hidden->gameObject->SetActive(true); }),
            (std::vector<std::string>{"hidden:Start", "hidden:Update"}));
  // The probe is made inside the change, after the journal was cleared, so its Awake is noted
  // here, still under the default label.
  EXPECT_EQ(startsAfterQuietFrames([&] { MakeProbe("added"); }),
            (std::vector<std::string>{"probe:Awake", "added:Start", "added:Update"}));
}

// Lookups remember which kinds of component answer for a type; a kind that comes, goes or comes back later is
// still seen, in the order of making.
TEST_F(EngineTest, ALookupSeesKindsThatArriveLeaveAndComeBackAfterIt) {
  auto names = [this] {
    std::vector<std::string> found;
    for (Marker* m : engine.FindObjectsOfType<Marker>()) found.push_back(m->gameObject->name);
    return found;
  };
  engine.CreateObject("l1")->AddComponent<LeftMarker>();
  // Asked before any RightMarker exists, so that an empty answer is what a later lookup would
  // wrongly repeat if the engine remembered it.
  EXPECT_EQ(engine.FindObjectOfType<RightMarker>(), nullptr);
  EXPECT_EQ(names(), std::vector<std::string>{"l1"});
  GameObject* r1 = engine.CreateObject("r1");
  r1->AddComponent<RightMarker>();
  engine.CreateObject("l2")->AddComponent<LeftMarker>();
  EXPECT_EQ(names(), (std::vector<std::string>{"l1", "r1", "l2"})) << "a second kind after the first lookup";
  EXPECT_EQ(engine.FindObjectOfType<RightMarker>(), r1->GetComponent<RightMarker>());

  engine.Destroy(r1);
  // Destruction waits for the end of a frame; after this one no RightMarker is left, and the kind
  // has to drop out of the lookup for Marker as well.
  Frames(1);
  EXPECT_EQ(engine.FindObjectOfType<RightMarker>(), nullptr);
  EXPECT_EQ(names(), (std::vector<std::string>{"l1", "l2"}));
  GameObject* r2 = engine.CreateObject("r2");
  r2->AddComponent<RightMarker>();
  EXPECT_EQ(engine.FindObjectOfType<RightMarker>(), r2->GetComponent<RightMarker>()) << "the kind comes back";
  EXPECT_EQ(names(), (std::vector<std::string>{"l1", "l2", "r2"}));
}

TEST_F(EngineTest, ADetachedChildIsARootThatTheNextSceneLoadRemoves) {
  engine.LoadSceneFromText("S", R"({"objects": [{"name": "Robot", "children": [{"name": "Head"}]}]})", "test");
  GameObject* head = engine.Find("Head");
  // Without a parent, Head no longer goes with Robot, so the next load must find and remove it as
  // a root of its own.
  head->SetParent(nullptr, true);
  EXPECT_EQ(engine.Find("Head"), head);
  ObjectRef flown(head);
  engine.LoadSceneFromText("S", R"({"objects": [{"name": "Robot"}]})", "test");
  EXPECT_FALSE(flown);
}

TEST_F(EngineTest, ASceneRefusedAtACreationStepLeavesNothingToStart) {
  // Early comes first in the scene, so it already exists when Picky, which has no child "Part",
  // refuses. The frames run afterwards would start Early if it had been left waiting.
  const char* scene = R"({"objects": [{"name": "Early", "components": [{"type": "Probe", "label": "early"}]},
                                       {"name": "Picky", "components": [{"type": "PartNeeder"}]}]})";
  EXPECT_THROW(engine.LoadSceneFromText("S", scene, "test"), SceneError);
  Frames(2);
  EXPECT_EQ(engine.Find("Early"), nullptr);
  EXPECT_EQ(engine.Find("Picky"), nullptr);
  EXPECT_EQ(std::count(entries.begin(), entries.end(), "early:Start"), 0)
      << "the half-built scene never starts";
}

struct SceneErrorCase {
  const char* json;
  // A part of the error text, not the whole, so a case can leave out the file name or the end of
  // the message.
  const char* expected;
};

class SceneErrorTest : public EngineTest, public testing::WithParamInterface<SceneErrorCase> {};

TEST_P(SceneErrorTest, RefusesTheFileNamingObjectAndField) {
  try {
    engine.LoadSceneFromText("Bad", GetParam().json, "bad.json");
    // Reached when nothing was thrown. FAIL records the failure and returns, so it does not end up
    // in the catch below.
    FAIL() << "the scene was accepted";
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().expected), std::string::npos) << e.what();
  }
}

// Each case has one mistake, and the error must lead to it: the object by its path ("A/B" for a
// child), then the component and field. "#12345g" goes wrong at its last digit, which a reader
// that stops at the first bad character could miss. In [null, "A"] the null passes as an empty
// reference, so the error names element 1, counted from zero.
INSTANTIATE_TEST_SUITE_P(
    BrokenScenes, SceneErrorTest,
    testing::Values(
        SceneErrorCase{R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})", "bad.json: A: type: unknown component"},
        SceneErrorCase{R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Probe", "colour": 1}]}]}]})",
                       "bad.json: A/B: Probe.colour: unknown field"},
        SceneErrorCase{R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": "seven"}]}]})",
                       "A: Probe.count: expected a whole number"},
        SceneErrorCase{R"({"objects": [{"name": "A", "components": [{"type": "Probe", "friendObject": "Ghost"}]}]})",
                       "A: Probe.friendObject: broken reference"},
        SceneErrorCase{R"({"objects": [{"name": "A", "components": [{"type": "Probe", "tint": "#zzzzzz"}]}]})",
                       "A: Probe.tint: expected a colour"},
        SceneErrorCase{R"({"objects": [{"name": "A", "components": [{"type": "Probe", "tint": "#12345g"}]}]})",
                       "A: Probe.tint: expected a colour"},
        SceneErrorCase{R"({"objects": [{"name": "A", "components": [{"type": "BadgeHolder", "pair": ["A"]}]}]})",
                       "A: BadgeHolder.pair: expected an array of 2 values"},
        SceneErrorCase{R"({"objects": [{"name": "A", "components": [{"type": "BadgeHolder", "pair": [null, "A"]}]}]})",
                       "A: BadgeHolder.pair: element 1: \"A\" has no component of the field's type"},
        SceneErrorCase{R"({"objects": [{"name": "A", "layer": "Lava"}]})", "A: layer: unknown layer"},
        SceneErrorCase{R"({"objects": [{"name": "A"}], )", "bad.json: not valid JSON"}));

// A chain of objects, each the only child of the one before.
std::string ChainOfObjects(int levels) {
  std::string text = R"({"objects": [)";
  // Each level opens two brackets, an object and its children array, on top of the file's own two.
  // 257 levels make 516, still below the bracket limit of 1024, so it is the object limit that
  // answers.
  for (int i = 0; i < levels; ++i) text += R"({"name": "L", "children": [)";
  for (int i = 0; i < levels; ++i) text += "]}";
  return text + "]}";
}

std::string DeepPosition(int levels) {
  // The brackets are nested empty arrays inside the file's own three, so 1021 levels reach exactly
  // 1024 and 1022 go over.
  return R"({"objects": [{"name": "A", "position": )" + std::string(levels, '[') + std::string(levels, ']') + "}]}";
}

// Brackets inside a name, after an escaped quote, are text: they nest nothing.
std::string BracketsInAName(int levels) {
  // The name's text starts with an escaped quote. A count that took that quote for the end of the
  // string would see 5000 nested arrays and refuse a valid scene.
  return R"({"objects": [{"name": "\")" + std::string(levels, '[') + R"("}]})";
}

struct DeepSceneCase {
  // A function and a number are kept instead of the text, so the largest scenes are built only
  // when their test runs.
  std::string (*make)(int levels);
  int levels;
  const char* refusal;  // a part of the error, or null when the scene loads
};

class DeepSceneTest : public EngineTest, public testing::WithParamInterface<DeepSceneCase> {};

TEST_P(DeepSceneTest, IsRefusedWithItsDepthLimitInsteadOfOverflowingTheStack) {
  const DeepSceneCase& c = GetParam();
  try {
    engine.LoadSceneFromText("Deep", c.make(c.levels), "deep.json");
    EXPECT_EQ(c.refusal, nullptr) << c.levels << " levels were accepted";
  } catch (const SceneError& e) {
    // Stops here when a scene that should load was refused, since the search below cannot take a
    // null pointer.
    ASSERT_NE(c.refusal, nullptr) << c.levels << " levels: " << e.what();
    EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << e.what();
    // The path has to be shortened, as in "L/.../L": written out, 257 names and their slashes
    // alone would take 513 characters.
    EXPECT_LT(std::string(e.what()).size(), 200u) << "fits on a log line";
  }
}

// The cases sit on both sides of each limit: 256 and 257 objects, 1024 and 1025 brackets. At 1021
// levels the position is still refused, but for its value and not its depth, which shows that the
// depth check let it through. The 200000 level cases stand for files that could exhaust the stack
// if they were parsed by recursion first.
INSTANTIATE_TEST_SUITE_P(
    HostileFiles, DeepSceneTest,
    testing::Values(DeepSceneCase{ChainOfObjects, 256, nullptr},
                    DeepSceneCase{ChainOfObjects, 257, "deep.json: L/.../L: children: objects nested more than 256"},
                    DeepSceneCase{ChainOfObjects, 20000, "deep.json: brackets nested more than 1024 levels deep"},
                    DeepSceneCase{ChainOfObjects, 200000, "objects may nest 256 levels deep"},
                    DeepSceneCase{DeepPosition, 1000, "A: position: expected"},
                    DeepSceneCase{DeepPosition, 1021, "A: position: expected"},  // 1024 with the file's own three
                    DeepSceneCase{DeepPosition, 1022, "deep.json: brackets nested more than 1024"},
                    DeepSceneCase{BracketsInAName, 5000, nullptr},
                    DeepSceneCase{DeepPosition, 200000, "deep.json: brackets nested more than 1024"}));

TEST(RandomTest, DrawsStayWithinTheirBounds) {
  Random random(7);
  // Int leaves its upper bound out, so Int(2, 6) gives 2 to 5, and both ends must turn up. The
  // seed is fixed, so the outcome is the same in each run.
  bool sawMin = false, sawTop = false;
  for (int i = 0; i < 5000; ++i) {
    int v = random.Int(2, 6);
    ASSERT_GE(v, 2);
    ASSERT_LT(v, 6);
    sawMin |= v == 2;
    sawTop |= v == 5;
    float f = random.Float(0.33f, 0.43f);
    ASSERT_GE(f, 0.33f);
    // Unlike Int, a Float draw may equal its upper bound.
    ASSERT_LE(f, 0.43f);
    int coin = random.Coin();
    ASSERT_TRUE(coin == 0 || coin == 1);
  }
  EXPECT_TRUE(sawMin && sawTop);
  EXPECT_EQ(random.Int(1, 1), 1) << "an empty range gives min";
  EXPECT_EQ(random.Int(5, 3), 5) << "a reversed range gives min";
  EXPECT_EQ(random.Float(2, 2), 2);
}

TEST(RandomTest, TheSameSeedRepeatsTheSameDraws) {
  Random a(42), b(42);
  // The two generators take turns, so the draws match only if each keeps a state of its own; with
  // a shared one, b would get the numbers that follow a's.
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Int(0, 1000), b.Int(0, 1000));
}

}  // namespace
