// The frame loop and the object table; scene files are read by scene_loader.cpp.
#include "platform/engine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/component.h"
#include "platform/deadline.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/scene_loader.h"
#include "platform/store.h"
#include "platform/subsystem.h"

namespace {
// The engine that Engine::Current and ResolveObject work on. A constructor makes its engine
// current, the destructor hands back to the one before, and RunFramePart switches to its own
// engine for the length of a part.
Engine* currentEngine = nullptr;
}

// Generation 0 marks an empty id, since slots start at generation 1; without a current engine
// every id resolves to null.
GameObject* ResolveObject(ObjectId id) {
  if (id.generation == 0 || !currentEngine) return nullptr;
  return currentEngine->Resolve(id);
}

Engine::Engine(Options opts)
    : options(opts), random(opts.seed), screenWidth(opts.screenWidth), screenHeight(opts.screenHeight) {
  // Engines nest like a stack: each remembers the one it replaced, so they must be destroyed in
  // the reverse order of their creation.
  previous = currentEngine;
  currentEngine = this;
  slots.emplace_back();  // index 0 is never used, so a zero id is always empty
  store = std::make_unique<Store>();
}

Engine::~Engine() {
  // Objects go before subsystems because FreeObject tells each subsystem of every object it frees.
  // UnloadScene spares the roots kept on load, so the next line frees those. The current engine is
  // handed back last, as OnDestroy code may still ask for it.
  UnloadScene();
  for (auto* root : Roots()) FreeObject(root);
  subsystems.clear();
  for (auto& r : routines) r.handle.destroy();
  currentEngine = previous;
}

Engine& Engine::Current() { return *currentEngine; }
bool Engine::HasCurrent() { return currentEngine != nullptr; }

Store& Engine::GetStore() { return *store; }
void Engine::SetStore(std::unique_ptr<Store> s) { store = std::move(s); }

void Engine::SetScreenSize(int width, int height) {
  // A size of 0 or less becomes 1, so code that divides by the width or height has no zero to
  // meet.
  screenWidth = std::max(1, width);
  screenHeight = std::max(1, height);
}

void Engine::SetClock(std::function<double()> secondsNow) {
  clock = std::move(secondsNow);
  // A negative value means no reading yet: the first frame on a new clock takes the virtual frame
  // time instead of the difference between two unrelated clocks.
  lastClock = -1;
}

void Time::SetFixedDeltaTime(float seconds) {
  // Written as a negated comparison so that NaN is refused too. RunPhysicsSteps takes this step
  // off its accumulator until less than one step is left, so a zero step would keep it looping for
  // ever.
  if (!(seconds > 0.0001f) || !std::isfinite(seconds)) {
    LOG_WARNING(LogCategory::Engine, "refused fixed time step %g", seconds);
    return;
  }
  Engine::Current().Time().fixedDeltaTime = seconds;
}

// ---------------------------------------------------------------- layers

int Engine::LayerFromName(const std::string& name) const {
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i] == name) return static_cast<int>(i);
  return -1;
}

const std::string& Engine::LayerName(int layer) const {
  // Returned by reference for an unknown layer, so it has to outlive the call.
  static const std::string none;
  return layer >= 0 && layer < static_cast<int>(layers.size()) ? layers[layer] : none;
}

void Engine::SetLayers(std::vector<std::string> names) {
  // Index 0 is kept for "Default": a list of just "UI" becomes "Default", "UI", and "UI" gets
  // layer 1.
  if (names.empty() || names[0] != "Default") names.insert(names.begin(), "Default");
  layers = std::move(names);
}

void Engine::AddSubsystem(std::unique_ptr<Subsystem> subsystem) { subsystems.push_back(std::move(subsystem)); }

// ---------------------------------------------------------------- objects

GameObject* Engine::NewObject(const std::string& name) {
  uint32_t index;
  // Freed slots are reused, last freed first. FreeObject has already raised their generation, so
  // an id of the former object does not match the new one.
  if (!freeSlots.empty()) {
    index = freeSlots.back();
    freeSlots.pop_back();
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.emplace_back();
  }
  // Taken only after the table may have grown, since growing moves the slots and would leave an
  // earlier reference dangling.
  Slot& slot = slots[index];
  slot.object = std::make_unique<GameObject>(name);
  slot.object->id = {index, slot.generation};
  ++liveObjects;
  return slot.object.get();
}

GameObject* Engine::CreateObject(const std::string& name, GameObject* parent) {
  GameObject* object = NewObject(name);
  if (parent) {
    object->SetParent(parent, false);
  } else {
    roots.push_back(object);
  }
  return object;
}

GameObject* Engine::Resolve(ObjectId id) const {
  // An id is good only while its generation matches its slot's. If slot 5 is freed at generation 1
  // it goes to 2, and the old id {5, 1} gives null even after the slot is reused. An object marked
  // for destruction still resolves until FreeObject runs.
  if (id.index == 0 || id.index >= slots.size()) return nullptr;
  const Slot& slot = slots[id.index];
  return slot.generation == id.generation ? slot.object.get() : nullptr;
}

// The list may hold objects that have a parent by now, so these are skipped. The result is a copy,
// which lets callers destroy or free roots while they walk it.
std::vector<GameObject*> Engine::Roots() const {
  std::vector<GameObject*> out;
  for (auto* r : roots)
    if (!r->Parent()) out.push_back(r);
  return out;
}

namespace {
// Searches depth first, an object before its children. An inactive or dying object ends the search
// of its whole branch.
GameObject* FindByName(GameObject& object, std::string_view name) {
  if (!object.ActiveInHierarchy() || object.IsBeingDestroyed()) return nullptr;
  if (object.name == name) return &object;
  for (auto* child : object.Children())
    if (auto* found = FindByName(*child, name)) return found;
  return nullptr;
}
}  // namespace

GameObject* Engine::Find(std::string_view nameOrPath) const {
  size_t slash = nameOrPath.find('/');
  // Only the first slash splits off the root: "Canvas/GamePanel/Score" looks for a root "Canvas"
  // and asks it for "GamePanel/Score". If that root has no active match, the next root of the same
  // name is tried.
  if (slash != std::string_view::npos) {
    std::string_view rootName = nameOrPath.substr(0, slash);
    for (auto* root : roots) {
      if (root->Parent() || root->name != rootName || root->IsBeingDestroyed()) continue;
      GameObject* found = root->FindChild(nameOrPath.substr(slash + 1));
      if (found && found->ActiveInHierarchy()) return found;
    }
    return nullptr;
  }
  for (auto* root : roots)
    if (!root->Parent())
      if (auto* found = FindByName(*root, nameOrPath)) return found;
  return nullptr;
}

GameObject* Engine::FindTemplate(std::string_view name) const {
  for (auto* t : templates)
    if (t->name == name && !t->IsBeingDestroyed()) return t;
  return nullptr;
}

void Engine::AdoptRoot(GameObject& object) {
  // Templates are listed apart, and a root listed twice would be found and walked twice.
  if (object.isTemplate || std::find(roots.begin(), roots.end(), &object) != roots.end()) return;
  roots.push_back(&object);
}

void Engine::RegisterComponent(Component& component) { components.Add(component); }

void Engine::MarkTemplate(GameObject& root) {
  root.isTemplate = true;
  // Out of the index, the components get no Update or FixedUpdate and are not found by type; the
  // object still owns them.
  for (auto& c : root.components) components.Remove(*c);
  // Only the top of a template moves from the roots to the template list. The children reached by
  // the recursion have a parent, so they are just marked and taken out of the index.
  if (!root.Parent() && std::find(templates.begin(), templates.end(), &root) == templates.end()) {
    roots.erase(std::remove(roots.begin(), roots.end(), &root), roots.end());
    templates.push_back(&root);
  }
  for (auto* child : root.Children()) MarkTemplate(*child);
}

void Engine::AwakeSubtree(GameObject& root) {
  // The same walk as a sliced waking, with a deadline that does not pass, so one call finishes it.
  SubtreeWaking waking(root);
  WakeSome(waking, Deadline::Never());
}

// Children first would let a parent see half-built children; the scene's order is parent first. An object is
// looked at (a template, switched off) when its turn comes, its components taken then, and its children once
// those are awake.
bool Engine::WakeSome(SubtreeWaking& waking, const Deadline& deadline) {
  // All progress is kept in `waking`, so a later call goes on at the next component. The deadline
  // counts only once this call has woken something; otherwise a very short part time could stop
  // the walk from ever advancing.
  bool wokeAny = false;
  for (;;) {
    if (GameObject* object = waking.object) {
      while (waking.nextComponent < waking.components.size() && !object->IsBeingDestroyed()) {
        if (wokeAny && deadline.Passed()) return true;
        Component* c = waking.components[waking.nextComponent++];
        // Marked and queued for Start before Awake runs, so a waking started from inside Awake
        // passes over this component.
        c->awoken = true;
        pendingStart.push_back(c);
        ++pendingStartChanges;
        c->Awake();
        wokeAny = true;
      }
      // The children are read only now, so those that the object's own Awake calls created are
      // woken as well.
      waking.levels.push_back({object->Children(), 0});
      waking.object = nullptr;
    }
    // Levels whose objects have all had their turn are dropped; when none remain, the subtree is
    // done.
    while (!waking.levels.empty() && waking.levels.back().next == waking.levels.back().objects.size())
      waking.levels.pop_back();
    if (waking.levels.empty()) return false;
    SubtreeWaking::Level& level = waking.levels.back();
    GameObject* next = level.objects[level.next++];
    // A skipped object never becomes the current one, so its children are not listed and its whole
    // branch stays asleep.
    if (next->isTemplate || !next->ActiveInHierarchy()) continue;
    waking.object = next;
    waking.components.clear();
    for (auto& c : next->components)
      if (!c->awoken) waking.components.push_back(c.get());
    waking.nextComponent = 0;
  }
}

// Copies the shape of the subtree, parents before children, and notes in `map` which copy stands
// for which source. Component fields are left to Instantiate, and the template mark is not carried
// over.
GameObject* Engine::CopySubtree(const GameObject& source, GameObject* parent, ObjectRemap& map) {
  GameObject* copy = NewObject(source.name);
  copy->layer = source.layer;
  copy->localPosition = source.localPosition;
  copy->localRotation = source.localRotation;
  copy->localScale = source.localScale;
  copy->activeSelf = source.activeSelf;
  if (parent) {
    copy->SetParent(parent, false);
  } else {
    roots.push_back(copy);
  }
  map.emplace_back(&source, copy);
  for (auto& c : source.components) {
    if (!c->typeInfo) continue;
    Component* made = copy->AddComponent(*c->typeInfo);
    made->enabled = c->enabled;
  }
  for (auto* child : source.children) CopySubtree(*child, copy, map);
  return copy;
}

GameObject* Engine::Instantiate(const GameObject& source) {
  return Instantiate(source, source.Position(), source.Rotation(), nullptr);
}

GameObject* Engine::Instantiate(const GameObject& source, Vector3 position, float rotation, GameObject* parent) {
  ObjectRemap map;
  GameObject* copy = CopySubtree(source, parent, map);
  // Fields are copied in a second pass because a field may refer to an object anywhere in the
  // subtree, so the map must already hold every copy.
  for (auto& [from, to] : map)
    for (size_t i = 0; i < from->components.size() && i < to->components.size(); ++i)
      from->components[i]->typeInfo->CopyFields(*from->components[i], *to->components[i], map);
  copy->SetPosition(position);
  copy->SetRotation(rotation);
  // Activity has to be settled before waking, since WakeSome passes over inactive objects.
  copy->RefreshActiveInHierarchy(parent ? parent->ActiveInHierarchy() : true);
  AwakeSubtree(*copy);
  return copy;
}

void Engine::Destroy(GameObject* object) {
  // Marks the whole subtree at once, which hides it from lookups and updates, but queues only the
  // top object, because FreeObject takes the children along. A second call on the object, or a
  // call on one of its marked children, does nothing.
  if (!object || object->beingDestroyed) return;
  std::vector<GameObject*> stack{object};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->beingDestroyed = true;
    for (auto* child : o->children) stack.push_back(child);
  }
  pendingDestroy.push_back(object->id);
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // Only roots are checked when a scene is unloaded, so a child is detached first; its own
  // children then stay with it.
  if (object->Parent()) object->SetParent(nullptr, true);
  if (std::find(roots.begin(), roots.end(), object) == roots.end()) roots.push_back(object);
  object->keptOnLoad = true;
}

void Engine::FreeObject(GameObject* object) {
  // A copy, because each child freed takes itself out of this object's list.
  std::vector<GameObject*> kids = object->children;
  for (auto* child : kids) FreeObject(child);
  for (auto& c : object->components) {
    // OnDestroy answers Awake: a component that was never woken does not get it.
    if (c->awoken) c->OnDestroy();
  }
  for (auto& s : subsystems) s->OnObjectDestroyed(*object);
  for (auto& c : object->components) {
    components.Remove(*c);
    pendingStart.erase(std::remove(pendingStart.begin(), pendingStart.end(), c.get()), pendingStart.end());
  }
  // The start watch may still point at these components. Changing the count makes NoneReadyToStart
  // give up on the watch before it follows those pointers.
  ++pendingStartChanges;
  std::erase_if(invocations, [&](const Invocation& i) { return i.owner == object->id; });
  std::erase_if(routines, [&](const RunningRoutine& r) {
    if (r.owner != object->id) return false;
    // The list holds bare coroutine handles, so erasing an entry would not free its frame.
    r.handle.destroy();
    return true;
  });
  if (object->parent) {
    auto& siblings = object->parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), object), siblings.end());
    object->parent = nullptr;
  }
  roots.erase(std::remove(roots.begin(), roots.end(), object), roots.end());
  templates.erase(std::remove(templates.begin(), templates.end(), object), templates.end());
  Slot& slot = slots[object->id.index];
  // Raising the generation ends every id handed out for this object. The object itself is deleted
  // last, since its id is read up to that point.
  ++slot.generation;
  freeSlots.push_back(object->id.index);
  --liveObjects;
  slot.object.reset();
}

void Engine::ApplyDestroys() {
  // OnDestroy may destroy further objects. They land in the emptied queue, not in the batch being
  // walked, and the loop goes on until none are left.
  while (!pendingDestroy.empty()) {
    std::vector<ObjectId> batch;
    batch.swap(pendingDestroy);
    // A parent destroyed in the same batch has already freed its children, so go by id.
    for (ObjectId id : batch)
      if (GameObject* object = Resolve(id)) FreeObject(object);
  }
}

// ---------------------------------------------------------------- delayed calls and routines

bool Engine::CallMethod(Component& target, const std::string& method, int intArg, const std::string& textArg) {
  const MethodInfo* info = target.typeInfo ? target.typeInfo->FindMethod(method) : nullptr;
  if (!info) {
    LOG_ERROR(LogCategory::Engine, "%s has no method %s", target.TypeName().c_str(), method.c_str());
    return false;
  }
  info->call(target, intArg, textArg);
  return true;
}

void Engine::ScheduleInvoke(Component& target, const std::string& method, float delay, float repeatRate) {
  // The delay counts game time, so it stretches and stops with the time scale; a negative one
  // counts as 0. The target is a bare pointer, valid only while the owner's id resolves. The
  // running number keeps calls due at the same time in the order they were scheduled.
  invocations.push_back({target.gameObject->Id(), &target, method, time.time + std::max(0.0f, delay), repeatRate,
                         invocationCounter++});
}

void Engine::CancelInvokes(const Component& target, const std::string* method) {
  // A null method cancels every delayed call of the target.
  std::erase_if(invocations, [&](const Invocation& i) { return i.target == &target && (!method || i.method == *method); });
}

bool Engine::HasInvoke(const Component& target, const std::string& method) const {
  return std::any_of(invocations.begin(), invocations.end(),
                     [&](const Invocation& i) { return i.target == &target && i.method == method; });
}

double Engine::SecondsToNextCall() const {
  double nextDue = std::numeric_limits<double>::infinity();
  for (const Invocation& i : invocations) nextDue = std::min(nextDue, i.due);
  for (const RunningRoutine& r : routines) nextDue = std::min(nextDue, r.resumeAt);
  // Turns game time into real time: a call due at 12 when it is 10, at time scale 0.5, is 4 real
  // seconds away. With time standing still nothing comes due, hence infinity.
  if (!(time.timeScale > 0) || !std::isfinite(nextDue)) return std::numeric_limits<double>::infinity();
  return std::max(0.0, (nextDue - time.time) / time.timeScale);
}

void Engine::RunDueInvokes() {
  // Looks for the earliest due call afresh each round, because the call just made may have added
  // or cancelled others. One scheduled with no delay from inside such a call still runs in this
  // pass.
  for (;;) {
    auto next = invocations.end();
    for (auto it = invocations.begin(); it != invocations.end(); ++it)
      if (it->due <= time.time && (next == invocations.end() || it->due < next->due ||
                                   (it->due == next->due && it->order < next->order)))
        next = it;
    if (next == invocations.end()) return;
    // A copy, since the call may change the list that `next` points into.
    Invocation call = *next;
    if (call.repeatRate > 0) {
      // Counted from the due time, not from now, so late repeats are made up: due at 1.0 with a
      // rate of 0.125 and the time at 1.25, it runs three times and is next due at 1.375. It is
      // set before the call, so the method can cancel its own repeat.
      next->due += call.repeatRate;
      next->order = invocationCounter++;
    } else {
      invocations.erase(next);
    }
    // The id is checked first, because the target may be followed only if its owner still exists.
    if (Resolve(call.owner) && !call.target->gameObject->IsBeingDestroyed()) CallMethod(*call.target, call.method);
  }
}

void Engine::StartRoutine(Component& owner, Routine routine) {
  // From here the engine must destroy the coroutine. The routine runs at once, inside the caller,
  // up to its first wait.
  Routine::Handle handle = routine.Release();
  if (!handle) return;
  ResumeRoutine({owner.gameObject->Id(), &owner, handle, 0, 0});
}

void Engine::ResumeRoutine(RunningRoutine r) {
  r.handle.resume();
  if (r.handle.done()) {
    r.handle.destroy();
    return;
  }
  // Only a routine that is still waiting goes back on the list; a finished one was destroyed
  // above. The frame number keeps it from resuming again in this frame.
  r.resumeAt = time.time + r.handle.promise().waitSeconds;
  r.frame = time.frameCount;
  routines.push_back(r);
}

void Engine::RunDueRoutines() {
  // Due routines leave the list before any is resumed, since resuming one puts it back or may
  // start others. Resuming asks only that the owner still exists, so a switched-off component's
  // routine goes on.
  std::vector<RunningRoutine> due;
  std::erase_if(routines, [&](const RunningRoutine& r) {
    // A wait of 0 resumes at the next frame, never in the frame that suspended it.
    if (r.resumeAt > time.time || r.frame == time.frameCount) return false;
    due.push_back(r);
    return true;
  });
  for (auto& r : due) {
    if (Resolve(r.owner)) {
      ResumeRoutine(r);
    } else {
      r.handle.destroy();
    }
  }
}

// ---------------------------------------------------------------- the frame

void Engine::AdvanceClock() {
  float dt = TimeState::VIRTUAL_FRAME_TIME;
  if (clock) {
    double now = clock();
    dt = lastClock < 0 ? TimeState::VIRTUAL_FRAME_TIME : static_cast<float>(now - lastClock);
    lastClock = now;
  }
  // A clock that ran backwards gives 0, and a long stall is cut: a gap of 2 s counts as a third of
  // a second, which limits the physics steps needed to catch up.
  dt = std::clamp(dt, 0.0f, TimeState::MAX_FRAME_TIME);
  time.unscaledDeltaTime = dt;
  time.deltaTime = dt * time.timeScale;
  time.time += time.deltaTime;
  time.unscaledTime += dt;
  // Counts on even at time scale 0, so routines can tell one frame from the next while game time
  // stands still.
  ++time.frameCount;
}

void Engine::StartPendingComponents() {
  if (NoneReadyToStart()) return;
  // Start may create objects whose own Start must wait for the next frame, so take the list first. The lists
  // trade places with a spare kept from the last pass: hundreds wait on hidden panels, twice a frame.
  std::vector<Component*> batch;
  // After the two swaps `batch` holds the waiting components and pendingStart is the empty spare
  // with its room kept; components that join during the pass gather there.
  batch.swap(spareStartList);
  batch.swap(pendingStart);
  for (auto* c : batch) {
    // Dropped from the list for good; one that is only switched off goes back to wait.
    if (c->started || c->gameObject->IsBeingDestroyed()) continue;
    if (!c->IsActiveAndEnabled()) {
      pendingStart.push_back(c);
      continue;
    }
    c->started = true;
    c->Start();
  }
  batch.clear();
  spareStartList.swap(batch);
  // Taken from the list as it is now, with what joined during the pass. A new component that is
  // already switched on makes NoneReadyToStart answer false, so the next pass does not miss it.
  WatchWaitingComponents();
}

bool Engine::NoneReadyToStart() const {
  // Both counts are compared before any stored pointer is used, because a component freed since
  // then has changed the list count.
  if (!startWatch.valid || startWatch.activations != GameObject::ActivationChanges() ||
      startWatch.listChanges != pendingStartChanges)
    return false;
  // No object changed its activity and none joined or left the list: only a switched-on component can start.
  for (const Component* c : startWatch.onActiveObjects)
    if (c->enabled) return false;
  return true;
}

void Engine::WatchWaitingComponents() {
  startWatch.onActiveObjects.clear();
  for (Component* c : pendingStart)
    if (c->gameObject->ActiveInHierarchy()) startWatch.onActiveObjects.push_back(c);
  startWatch.activations = GameObject::ActivationChanges();
  startWatch.listChanges = pendingStartChanges;
  startWatch.valid = true;
}

void Engine::RunPhysicsSteps() {
  // Time that does not fill a step is carried over. With steps of 0.02 and frames of 1/60 s, the
  // first frame runs none, and the second reaches 0.0333, runs one and keeps 0.0133.
  time.fixedAccumulator += time.deltaTime;
  if (time.timeScale <= 0) return;
  float frameDelta = time.deltaTime;
  while (time.fixedAccumulator >= time.fixedDeltaTime) {
    // A copy, so a step that changes the fixed step length still finishes with the length it began
    // with.
    float step = time.fixedDeltaTime;
    time.fixedAccumulator -= step;
    time.inFixedStep = true;
    // Code inside a step reads the step as its delta time; the frame's own value is put back after
    // each step.
    time.deltaTime = step;
    for (auto& s : subsystems) s->BeforePhysicsStep();
    const std::vector<Component*>& steppers = components.WithFixedUpdate();
    // Components that join during the pass wait for the next one, and the second test in the loop
    // guards against a list that has shrunk meanwhile.
    const size_t count = steppers.size();
    for (size_t i = 0; i < count && i < steppers.size(); ++i) {
      Component* c = steppers[i];
      if (c->started && c->IsActiveAndEnabled() && !c->gameObject->IsBeingDestroyed()) c->FixedUpdate();
    }
    for (auto& s : subsystems) s->PhysicsStep(step);
    ++time.physicsSteps;
    time.inFixedStep = false;
    time.deltaTime = frameDelta;
    // Game code paused time during the step: the remaining steps are dropped, so they do not run
    // in a burst when time goes on.
    if (time.timeScale <= 0) {
      time.fixedAccumulator = 0;
      break;
    }
  }
}

void Engine::UpdateComponents() {
  const std::vector<Component*>& updaters = components.WithUpdate();
  const size_t count = updaters.size();
  for (size_t i = 0; i < count && i < updaters.size(); ++i) {
    Component* c = updaters[i];
    // A component created in this frame has not had its Start yet, so its first Update comes in
    // the next frame.
    if (c->started && c->IsActiveAndEnabled() && !c->gameObject->IsBeingDestroyed()) c->Update();
  }
}

bool Engine::RunFrame() {
  if (quitRequested) return false;
  while (RunFramePart()) continue;
  return !quitRequested;
}

bool Engine::RunFramePart() {
  // A quit only prevents a new frame. One already under way runs through its remaining parts to
  // the drawing.
  if (nextPart == FramePart::UPDATE && quitRequested) return false;
  Engine* outer = currentEngine;
  currentEngine = this;
  // Moved on first, so that a part that throws is not run again.
  const FramePart part = nextPart;
  nextPart = part == FramePart::DRAW ? FramePart::UPDATE : static_cast<FramePart>(static_cast<int>(part) + 1);
  switch (part) {
    case FramePart::UPDATE:
      RunUpdatePart();
      break;
    case FramePart::WAKE:
      // Puts the frame back on this part while objects are left to wake, so the next call goes on
      // here and START waits.
      if (WakeBuiltScene()) nextPart = FramePart::WAKE;
      break;
    case FramePart::START:
      RunStartPart();
      break;
    case FramePart::PREPARE:
      if (RunPreparePart()) nextPart = FramePart::PREPARE;
      break;
    case FramePart::DRAW:
      RunDrawPart();
      break;
  }
  currentEngine = outer;
  return FrameUnderWay();
}

void Engine::RunUpdatePart() {
  // The order matters: the clock moves before anything reads time, input is ready before game code
  // runs, and this frame's destroys are done before a due scene is built.
  frameLoadsScene = false;
  AdvanceClock();
  input.BeginFrame();
  for (auto& s : subsystems) s->BeginFrame();
  StartPendingComponents();
  RunPhysicsSteps();
  RunDueInvokes();
  RunDueRoutines();
  UpdateComponents();
  for (auto& s : subsystems) s->AfterUpdate();
  ApplyDestroys();
  BuildDueScene();
}

void Engine::RunStartPart() {
  // What was created this frame, a freshly loaded scene above all, is drawn as its first frame leaves it.
  StartPendingComponents();
  // Objects destroyed in Awake or Start are gone before the frame is drawn.
  ApplyDestroys();
  store->FlushIfChanged();
}

// Only the first drawing of a new scene is long enough to be worth preparing apart, in slices.
bool Engine::RunPreparePart() {
  if (!frameLoadsScene) return false;
  return SubsystemsWorkLeft(&Subsystem::PrepareRender);
}

bool Engine::HasWorkBetweenFrames() const {
  for (const auto& s : subsystems)
    if (s->HasWorkBetweenFrames()) return true;
  return false;
}

bool Engine::RunWorkBetweenFrames() { return SubsystemsWorkLeft(&Subsystem::WorkBetweenFrames); }

// Every subsystem's share of a work that can be cut, for the part time; true while any has some left.
bool Engine::SubsystemsWorkLeft(bool (Subsystem::*work)(const Deadline&)) {
  // One deadline for all, so the subsystems share the part time instead of each getting the whole
  // of it.
  const Deadline deadline = PartDeadline();
  bool workLeft = false;
  // The call stands left of the `||`, so every subsystem gets its turn even when an earlier one
  // has work left.
  for (auto& s : subsystems) workLeft = (s.get()->*work)(deadline) || workLeft;
  return workLeft;
}

void Engine::RunDrawPart() {
  // Every subsystem has drawn before any of them ends the frame.
  for (auto& s : subsystems) s->Render();
  for (auto& s : subsystems) s->EndFrame();
}

void Engine::RequestQuit(int code) {
  quitRequested = true;
  exitCode = code;
}

// ---------------------------------------------------------------- scenes

void Engine::AddScene(const std::string& name, const std::string& filePath) { sceneList.emplace_back(name, filePath); }

void Engine::LoadScene(int index) {
  if (index < 0 || index >= SceneCount()) {
    LOG_ERROR(LogCategory::Scene, "no scene with index %d", index);
    return;
  }
  // Only noted here: BuildDueScene acts on it at the end of an UPDATE part, and of several
  // requests before that the last one wins.
  pendingSceneIndex = index;
}

void Engine::LoadScene(const std::string& name) {
  for (int i = 0; i < SceneCount(); ++i)
    if (sceneList[i].first == name) return LoadScene(i);
  LOG_ERROR(LogCategory::Scene, "no scene named %s", name.c_str());
}

const std::string& Engine::SceneSection(const std::string& section) const {
  static const std::string none;
  auto it = sceneSections.find(section);
  return it == sceneSections.end() ? none : it->second;
}

void Engine::SetSceneSection(const std::string& section, std::string json) { sceneSections[section] = std::move(json); }

void Engine::UnloadScene() {
  for (auto& s : subsystems) s->BeforeSceneUnload();
  for (auto* root : Roots())
    if (!root->keptOnLoad) Destroy(root);
  // Destroy only marks and queues, so the template list does not change under this loop; the
  // freeing happens in ApplyDestroys.
  for (auto* t : templates) Destroy(t);
  ApplyDestroys();
  sceneSections.clear();
}

void Engine::BuildDueScene() {
  if (pendingSceneIndex < 0) return;
  // Cleared before building, so a scene that fails is not tried again, and a request made by
  // OnDestroy code during the unload is kept for the next frame.
  const int index = std::exchange(pendingSceneIndex, -1);
  frameLoadsScene = true;
  QuitOnSceneError([this, index] { BuildSceneNow(index); });
}

bool Engine::WakeBuiltScene() {
  if (!sceneToWake) return false;
  bool objectsLeft = false;
  QuitOnSceneError(
      [this, &objectsLeft] { objectsLeft = SceneLoader(*this).WakeSome(*sceneToWake, PartDeadline()); });
  // If waking throws a SceneError the flag is still false, so the scene is dropped and not woken
  // again.
  if (!objectsLeft) sceneToWake.reset();
  return objectsLeft;
}

Deadline Engine::PartDeadline() const {
  return partSeconds > 0 ? Deadline::In(partSeconds) : Deadline::Never();
}

// A scene file that cannot be used ends the game; the frame still ends, with whatever the scene has left.
void Engine::QuitOnSceneError(const std::function<void()>& sceneStep) {
  try {
    sceneStep();
  } catch (const SceneError& e) {
    // Other exceptions pass through to the caller.
    LOG_ERROR(LogCategory::Scene, "%s", e.what());
    RequestQuit(1);
  }
}

void Engine::BuildSceneNow(int index) {
  // A scene still waiting to be woken is forgotten first, as the unload is about to free its
  // objects.
  sceneToWake.reset();
  UnloadScene();
  const auto& [name, file] = sceneList.at(index);
  // Set before the scene is built, so code run by its waking already sees the new name and index.
  sceneName = name;
  sceneIndex = index;
  sceneToWake = std::make_unique<UnwokenScene>(SceneLoader(*this).BuildFile(file));
}

void Engine::WakeSceneNow() {
  // Moved out first, so a later WAKE part finds nothing to wake a second time.
  const std::unique_ptr<UnwokenScene> scene = std::move(sceneToWake);
  SceneLoader(*this).Wake(*scene);
}

void Engine::LoadSceneNow(int index) {
  // Goes around QuitOnSceneError, so a SceneError reaches the caller instead of ending the game.
  BuildSceneNow(index);
  WakeSceneNow();
}

void Engine::LoadSceneFromText(const std::string& name, const std::string& json, const std::string& fileLabel) {
  UnloadScene();
  sceneName = name;
  // A scene given as text has no place in the build list.
  sceneIndex = -1;
  SceneLoader(*this).LoadText(json, fileLabel);
}
