// Keyframed state machine. Controller JSON:
// {"default": "Idle",
//  "states": {"Idle": {"duration": 1, "loop": true,
//                      "tracks": [{"path": "Head", "property": "position", "keys": [[0, x, y], [1, x, y]]}]}},
//  "transitions": [{"from": "Any", "to": "Game", "trigger": "SwitchToGame"},
//                  {"from": "Idle", "to": "Seated", "integer": "GameMode", "equals": 1},
//                  {"from": "Intro", "to": "Idle", "atEnd": true}]}
// Properties: position, scale (x, y), rotation (degrees), alpha (widget group, picture or label), drawn (0/1),
// anchors (min x, min y, max x, max y of a UI rectangle).
#include "platform/animator.h"

#include <memory>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/sprite_renderer.h"
#include "platform/text.h"
#include "platform/ui_widgets.h"

using nlohmann::json;

struct Animator::Impl {
  struct Track {
    std::string path;
    std::string property;
    std::vector<std::vector<float>> keys;  // time, then values
  };
  struct State {
    float duration = 0;
    bool loop = false;
    std::vector<Track> tracks;
  };
  struct Transition {
    std::string from, to, trigger, integer;
    int equals = 0;
    bool atEnd = false;
    // Leaves from the "Any" state; worked out once, since every animator looks at every transition a frame.
    bool fromAny = false;
  };
  std::string defaultState;
  std::map<std::string, State> states;
  std::vector<Transition> transitions;
};

namespace {

std::vector<float> Sample(const std::vector<std::vector<float>>& keys, float t) {
  if (keys.empty()) return {};
  if (t <= keys.front()[0]) return {keys.front().begin() + 1, keys.front().end()};
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t > keys[i][0]) continue;
    const auto& a = keys[i - 1];
    const auto& b = keys[i];
    float span = b[0] - a[0];
    float f = span > 0 ? (t - a[0]) / span : 1;
    f = f * f * (3 - 2 * f);  // ease in and out, so panels glide rather than jerk
    std::vector<float> out;
    for (size_t k = 1; k < a.size() && k < b.size(); ++k) out.push_back(Lerp(a[k], b[k], f));
    return out;
  }
  return {keys.back().begin() + 1, keys.back().end()};
}

void SetAlpha(GameObject& target, float alpha) {
  if (auto* g = target.GetComponent<CanvasGroup>()) g->alpha = alpha;
  else if (auto* s = target.GetComponent<SpriteRenderer>()) s->color.a = alpha;
  else if (auto* i = target.GetComponent<Image>()) i->color.a = alpha;
  else if (auto* r = target.GetComponent<RawImage>()) r->color.a = alpha;
  else if (auto* x = target.GetComponent<Text>()) x->color.a = alpha;
}

void SetDrawn(GameObject& target, bool drawn) {
  if (auto* s = target.GetComponent<SpriteRenderer>()) s->enabled = drawn;
  else if (auto* i = target.GetComponent<Image>()) i->enabled = drawn;
  else if (auto* x = target.GetComponent<Text>()) x->enabled = drawn;
}

void Apply(GameObject& target, const std::string& property, const std::vector<float>& v) {
  if (v.empty()) return;
  if (property == "position" && v.size() >= 2) {
    target.localPosition.x = v[0];
    target.localPosition.y = v[1];
  } else if (property == "scale" && v.size() >= 2) {
    target.localScale.x = v[0];
    target.localScale.y = v[1];
  } else if (property == "rotation") {
    target.localRotation = v[0];
  } else if (property == "alpha") {
    SetAlpha(target, v[0]);
  } else if (property == "drawn") {
    SetDrawn(target, v[0] >= 0.5f);
  } else if (property == "anchors" && v.size() >= 4) {
    // In fractions of the parent: a panel slid by one whole width leaves the screen whatever its shape.
    if (auto* r = target.GetComponent<RectTransform>()) {
      r->anchorMin = {v[0], v[1]};
      r->anchorMax = {v[2], v[3]};
    }
  }
}

}  // namespace

void Animator::Reflect(TypeBuilder<Animator>& t) {
  t.JsonField("controller", &Animator::controller)
      .Field("currentState", &Animator::currentState)
      .Field("restAfterIdle", &Animator::restAfterIdle);
}

namespace {
// Reads a controller document; throws json errors on a malformed one.
void ReadController(const json& doc, Animator::Impl& impl) {
  impl.defaultState = doc.value("default", "");
  const json states = doc.value("states", json::object());
  for (const auto& [name, s] : states.items()) {
    Animator::Impl::State state{s.value("duration", 0.0f), s.value("loop", false), {}};
    const json tracks = s.value("tracks", json::array());
    for (const auto& t : tracks) {
      Animator::Impl::Track track{t.value("path", ""), t.value("property", ""), {}};
      const json keys = t.value("keys", json::array());
      for (const auto& k : keys) track.keys.push_back(k.get<std::vector<float>>());
      state.tracks.push_back(std::move(track));
    }
    impl.states[name] = std::move(state);
  }
  const json transitions = doc.value("transitions", json::array());
  for (const auto& t : transitions) {
    impl.transitions.push_back({t.value("from", "Any"), t.value("to", ""), t.value("trigger", ""),
                                t.value("integer", ""), t.value("equals", 0), t.value("atEnd", false)});
    impl.transitions.back().fromAny = impl.transitions.back().from == "Any";
  }
}
}  // namespace

namespace {

// Reads and checks a controller document into `out`: empty when it can be used, else what is wrong with it.
std::string ReadCheckedController(const std::string& text, Animator::Impl& out) {
  try {
    json doc = json::parse(text);
    if (!doc.is_object()) return "the controller is not a JSON object";
    ReadController(doc, out);
    for (const auto& tr : out.transitions)
      if (!out.states.count(tr.to)) return "a transition goes to the unknown state \"" + tr.to + "\"";
  } catch (const json::exception& e) {
    return e.what();
  }
  return "";
}

// Boxes and their animators are made all through a run: each good controller is read once and then shared.
std::shared_ptr<const Animator::Impl> SharedController(const std::string& text) {
  static std::unordered_map<std::string, std::shared_ptr<const Animator::Impl>> read;
  const auto found = read.find(text);
  if (found != read.end()) return found->second;
  auto made = std::make_shared<Animator::Impl>();
  if (!ReadCheckedController(text, *made).empty()) return nullptr;
  return read.emplace(text, std::move(made)).first->second;
}

}  // namespace

std::string Animator::ControllerError() const {
  if (controller.empty()) return "";
  Impl probe;
  return ReadCheckedController(controller, probe);
}

void Animator::Awake() {
  impl = controller.empty() ? std::make_shared<const Impl>() : SharedController(controller);
  if (!impl) {
    impl = std::make_shared<const Impl>();
    LOG_ERROR(LogCategory::Animation, "%s: Animator.controller: %s; the animation is off",
              gameObject->Path().c_str(), ControllerError().c_str());
    return;
  }
  if (currentState.empty()) currentState = impl->defaultState;
}

void Animator::Play(const std::string& state) {
  currentState = state;
  stateTime = 0;
}

// Lets the time run to the end of the current loop, then holds it there (where the loop starts again).
bool Animator::Rests(float step) {
  if (restAfterIdle <= 0) return false;
  const Input& input = Engine::Current().GetInput();
  const bool touched = input.PointerDown() || input.PointerHeld() || !input.KeysDown().empty();
  idleTime = touched ? 0 : idleTime + Time::UnscaledDeltaTime();
  auto current = impl->states.find(currentState);
  if (idleTime < restAfterIdle || current == impl->states.end() || !current->second.loop) return false;
  const float duration = current->second.duration;
  if (duration <= 0) return false;
  const float loopEnd = std::ceil(stateTime / duration) * duration;
  if (stateTime + step < loopEnd) return false;
  stateTime = loopEnd;
  return true;
}

void Animator::Update() {
  if (!impl) return;
  const float step = Time::DeltaTime() * speed;
  if (!Rests(step)) stateTime += step;
  auto current = impl->states.find(currentState);
  bool atEnd = current != impl->states.end() && !current->second.loop && stateTime >= current->second.duration;
  for (const auto& tr : impl->transitions) {
    if (!tr.fromAny && tr.from != currentState) continue;
    if (tr.fromAny && tr.to == currentState) continue;
    bool fire = (!tr.trigger.empty() && triggers.count(tr.trigger)) ||
                (!tr.integer.empty() && GetInteger(tr.integer) == tr.equals) || (tr.atEnd && atEnd);
    if (!fire) continue;
    if (!tr.trigger.empty()) triggers.erase(tr.trigger);
    Play(tr.to);
    current = impl->states.find(currentState);
    break;
  }
  if (current == impl->states.end()) return;
  const Impl::State& state = current->second;
  float t = state.loop && state.duration > 0 ? std::fmod(stateTime, state.duration) : stateTime;
  for (const auto& track : state.tracks) {
    GameObject* target = track.path.empty() ? gameObject : gameObject->FindChild(track.path);
    if (target) Apply(*target, track.property, Sample(track.keys, t));
  }
}
