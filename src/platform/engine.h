// The running game: object table, scenes, the frame loop, time, delayed calls, routines and services.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/component_index.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/routine.h"
#include "platform/subtree_waking.h"

class Component;
class Deadline;
class Store;
class Subsystem;
struct UnwokenScene;

// Game time: every timer, delay and speed of the game counts this.
struct TimeState {
  float timeScale = 1;
  float deltaTime = 0;          // scaled; inside a physics step the fixed step
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  double time = 0;              // game time since launch
  double unscaledTime = 0;
  double fixedAccumulator = 0;
  uint64_t frameCount = 0;
  uint64_t physicsSteps = 0;
  int targetFrameRate = 60;
  bool inFixedStep = false;
  static constexpr float MAX_FRAME_TIME = 1.0f / 3.0f;
  static constexpr float VIRTUAL_FRAME_TIME = 1.0f / 60.0f;
};

class Engine {
 public:
  struct Options {
    bool headless = true;
    uint64_t seed = 1;
    int screenWidth = 540;
    int screenHeight = 960;
  };

  explicit Engine(Options options);
  Engine() : Engine(Options{}) {}
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  const Options& GetOptions() const { return options; }

  // --- scenes ---
  // Adds a scene file to the build list; its position is the scene's index.
  void AddScene(const std::string& name, const std::string& filePath);
  // Deferred to the end of the frame.
  void LoadScene(int index);
  void LoadScene(const std::string& name);
  // Loads at once (start-up and tests); throws SceneError when the file is refused.
  void LoadSceneNow(int index);
  // Loads a scene from JSON text at once (tests).
  void LoadSceneFromText(const std::string& name, const std::string& json, const std::string& fileLabel);
  const std::string& SceneName() const { return sceneName; }
  int SceneIndex() const { return sceneIndex; }
  int SceneCount() const { return static_cast<int>(sceneList.size()); }
  // A scene file's section for a subsystem (e.g. "physics"), as JSON text; empty when absent.
  const std::string& SceneSection(const std::string& section) const;
  void SetSceneSection(const std::string& section, std::string json);

  // --- objects ---
  GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr);
  // Copies a template or object with its subtree, components and fields, and runs the copies' creation step.
  GameObject* Instantiate(const GameObject& source, Vector3 position, float rotation, GameObject* parent = nullptr);
  GameObject* Instantiate(const GameObject& source);
  // Deferred to the end of the frame; the object and its children leave all lookups at once.
  void Destroy(GameObject* object);
  void DontDestroyOnLoad(GameObject* object);
  GameObject* Resolve(ObjectId id) const;
  // An active object by name, or by path from a root ("Canvas/GamePanel/Score").
  GameObject* Find(std::string_view nameOrPath) const;
  GameObject* FindTemplate(std::string_view name) const;
  std::vector<GameObject*> Roots() const;
  const std::vector<GameObject*>& Templates() const { return templates; }
  // The oldest findable T (on an active object that is not being destroyed), or null.
  template <class T>
  T* FindObjectOfType() const {
    return components.FirstOfType<T>([this](const T& c) { return IsFindable(c); });
  }
  // The oldest findable T that `accept` takes, or null.
  template <class T, class Accept>
  T* FindObjectOfType(Accept accept) const {
    return components.FirstOfType<T>([this, &accept](const T& c) { return IsFindable(c) && accept(c); });
  }
  // Every findable T, oldest first.
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out = components.OfType<T>();
    std::erase_if(out, [this](const T* c) { return !IsFindable(*c); });
    return out;
  }
  size_t ObjectCount() const { return liveObjects; }

  // --- the frame ---
  // Runs one whole frame; returns false once a quit was requested. Objects made during the frame (a scene
  // loaded at its end among them) have their Start before the frame is drawn, and their first Update next frame.
  bool RunFrame();
  // A frame's parts, in the order RunFrame runs them. Whoever must give others a turn inside a long frame (a
  // browser's page) may run them one at a time: between parts the clock stands and no input, Update or
  // delayed call runs, so a frame run in parts does and draws what one run whole does.
  enum class FramePart {
    UPDATE,   // the clock, input, physics, delayed calls, routines, Update and destroys; a scene due is built
    WAKE,     // Awake of the scene built in UPDATE; may be cut (LimitPartTime)
    START,    // Start of what the frame made, destroys, and the store saved
    PREPARE,  // in a frame that loads a scene, its first drawing's labels made ahead; may be cut
              // (LimitPartTime)
    DRAW,     // drawn, and the frame's end
  };
  // Runs the next part of the frame under way, or the first of a new frame (none once a quit was requested);
  // true while parts of the frame are left.
  bool RunFramePart();
  FramePart NextFramePart() const { return nextPart; }
  bool FrameUnderWay() const { return nextPart != FramePart::UPDATE; }
  // True while the frame under way has built a new scene: its waking, starting and first drawing are long.
  bool FrameLoadsScene() const { return frameLoadsScene; }
  // A part that can be cut hands back after about this long, leaving the rest of its work to the next call of
  // RunFramePart, which runs it again (0: every part runs to its end, the default).
  void LimitPartTime(double seconds) { partSeconds = seconds; }
  // Between frames: whether a subsystem has work for a turn of its own (see Subsystem::WorkBetweenFrames), and
  // that work done for the part time (LimitPartTime); true while some is left.
  bool HasWorkBetweenFrames() const;
  bool RunWorkBetweenFrames();
  void RequestQuit(int exitCode = 0);
  bool QuitRequested() const { return quitRequested; }
  int ExitCode() const { return exitCode; }
  // Real clock in a window; every frame exactly 1/60 s when headless.
  void SetClock(std::function<double()> secondsNow);

  TimeState& Time() { return time; }
  const TimeState& Time() const { return time; }
  Input& GetInput() { return input; }
  Random& GetRandom() { return random; }
  Store& GetStore();
  void SetStore(std::unique_ptr<Store> store);

  // --- screenshots: the renderer draws and writes the next frame to this file ---
  void RequestScreenshot(const std::string& path) { screenshotPath = path; }
  const std::string& PendingScreenshot() const { return screenshotPath; }
  void ClearScreenshotRequest() { screenshotPath.clear(); }

  // --- screen ---
  int ScreenWidth() const { return screenWidth; }
  int ScreenHeight() const { return screenHeight; }
  void SetScreenSize(int width, int height);
  // Asked for while a run is played, so a phone does not dim or lock under a child's hands; the window applies it.
  void KeepScreenAwake(bool awake) { screenAwake = awake; }
  bool ScreenKeptAwake() const { return screenAwake; }

  // --- layers ---
  int LayerFromName(const std::string& name) const;  // -1 when unknown
  const std::string& LayerName(int layer) const;
  void SetLayers(std::vector<std::string> names);
  const std::vector<std::string>& Layers() const { return layers; }

  // --- subsystems ---
  void AddSubsystem(std::unique_ptr<Subsystem> subsystem);
  template <class T>
  T* GetSubsystem() const {
    for (auto& s : subsystems)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  // --- delayed calls and routines (used through Component) ---
  void ScheduleInvoke(Component& target, const std::string& method, float delay, float repeatRate);
  void CancelInvokes(const Component& target, const std::string* method);
  bool HasInvoke(const Component& target, const std::string& method) const;
  // Real seconds until the next delayed call or routine is due (0: at the next frame); infinity when none is
  // waiting or game time stands still. A window that shows nothing new may sleep that long.
  double SecondsToNextCall() const;
  void StartRoutine(Component& owner, Routine routine);
  // Calls a registered method by name; logs and returns false when it does not exist.
  static bool CallMethod(Component& target, const std::string& method, int intArg = 0, const std::string& textArg = "");

  // --- used by the scene loader and template copies ---
  void RegisterComponent(Component& component);
  void AwakeSubtree(GameObject& root);
  // AwakeSubtree a component at a time until the deadline (at least one a call); true while some are left.
  bool WakeSome(SubtreeWaking& waking, const Deadline& deadline);
  void MarkTemplate(GameObject& root);
  void AdoptRoot(GameObject& object);

 private:
  struct Slot {
    std::unique_ptr<GameObject> object;
    uint32_t generation = 1;
  };
  struct Invocation {
    ObjectId owner;
    Component* target;
    std::string method;
    double due;
    float repeatRate;  // <= 0: once
    uint64_t order;
  };
  struct RunningRoutine {
    ObjectId owner;
    Component* component;
    Routine::Handle handle;
    double resumeAt;
    uint64_t frame;  // when it last suspended
  };

  bool IsFindable(const Component& c) const {
    return !c.gameObject->IsBeingDestroyed() && !c.gameObject->IsTemplate() && c.gameObject->ActiveInHierarchy();
  }
  GameObject* NewObject(const std::string& name);
  GameObject* CopySubtree(const GameObject& source, GameObject* parent, ObjectRemap& map);
  void AdvanceClock();
  void StartPendingComponents();
  // True when the last pass left nothing that could start now: then the pass, twice a frame over the hundred
  // components waiting on hidden panels, is skipped.
  bool NoneReadyToStart() const;
  void WatchWaitingComponents();
  void RunPhysicsSteps();
  void RunDueInvokes();
  void RunDueRoutines();
  void ResumeRoutine(RunningRoutine routine);
  void UpdateComponents();
  void ApplyDestroys();
  void FreeObject(GameObject* object);
  void RunUpdatePart();
  void RunStartPart();
  // True while work is left.
  bool RunPreparePart();
  void RunDrawPart();
  void UnloadScene();
  void BuildDueScene();
  // True while objects are left to wake.
  bool WakeBuiltScene();
  // When a part that can be cut stops.
  Deadline PartDeadline() const;
  bool SubsystemsWorkLeft(bool (Subsystem::*work)(const Deadline&));
  void QuitOnSceneError(const std::function<void()>& sceneStep);
  void BuildSceneNow(int index);
  void WakeSceneNow();

  Options options;
  std::vector<Slot> slots;
  std::vector<uint32_t> freeSlots;
  size_t liveObjects = 0;
  std::vector<GameObject*> roots;
  std::vector<GameObject*> templates;
  ComponentIndex components;
  std::vector<Component*> pendingStart;
  std::vector<Component*> spareStartList;  // empty, keeps its room for the next pass over pendingStart
  uint64_t pendingStartChanges = 0;        // grows as components join or leave pendingStart
  // What the last pass over pendingStart left: the activity count and list count then, and those of the
  // waiting components whose objects were active (switched off, so only switching on can start them).
  struct StartWatch {
    bool valid = false;
    uint64_t activations = 0;
    uint64_t listChanges = 0;
    std::vector<Component*> onActiveObjects;
  } startWatch;
  std::vector<ObjectId> pendingDestroy;
  std::vector<Invocation> invocations;
  uint64_t invocationCounter = 0;
  std::vector<RunningRoutine> routines;
  std::vector<std::pair<std::string, std::string>> sceneList;  // name, file
  std::string sceneName;
  int sceneIndex = -1;
  int pendingSceneIndex = -1;
  std::unique_ptr<UnwokenScene> sceneToWake;  // built by the frame's UPDATE part, woken by its WAKE part
  FramePart nextPart = FramePart::UPDATE;
  bool frameLoadsScene = false;
  double partSeconds = 0;
  std::vector<std::string> layers{"Default"};
  std::map<std::string, std::string> sceneSections;
  std::vector<std::unique_ptr<Subsystem>> subsystems;
  std::unique_ptr<Store> store;
  TimeState time;
  Input input;
  Random random;
  std::function<double()> clock;
  double lastClock = -1;
  int screenWidth;
  int screenHeight;
  bool screenAwake = false;
  std::string screenshotPath;
  bool quitRequested = false;
  int exitCode = 0;
  Engine* previous = nullptr;
};

// Short accessors for game code, all on the current engine.
namespace Time {
inline float DeltaTime() { return Engine::Current().Time().deltaTime; }
inline float UnscaledDeltaTime() { return Engine::Current().Time().unscaledDeltaTime; }
inline float TimeScale() { return Engine::Current().Time().timeScale; }
inline void SetTimeScale(float scale) { Engine::Current().Time().timeScale = scale < 0 ? 0 : scale; }
inline float FixedDeltaTime() { return Engine::Current().Time().fixedDeltaTime; }
void SetFixedDeltaTime(float seconds);
inline double GameTime() { return Engine::Current().Time().time; }
inline void SetTargetFrameRate(int fps) { Engine::Current().Time().targetFrameRate = fps; }
}  // namespace Time

namespace Screen {
inline int Width() { return Engine::Current().ScreenWidth(); }
inline int Height() { return Engine::Current().ScreenHeight(); }
inline void KeepAwake(bool awake) { Engine::Current().KeepScreenAwake(awake); }
}  // namespace Screen

namespace Scene {
inline GameObject* Find(std::string_view nameOrPath) { return Engine::Current().Find(nameOrPath); }
template <class T>
T* FindObjectOfType() {
  return Engine::Current().FindObjectOfType<T>();
}
template <class T>
std::vector<T*> FindObjectsOfType() {
  return Engine::Current().FindObjectsOfType<T>();
}
inline void Destroy(GameObject* object) { Engine::Current().Destroy(object); }
inline Random& Rng() { return Engine::Current().GetRandom(); }
}  // namespace Scene

// A scene file that cannot be used; the message names the file, the object's path and the field.
struct SceneError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
