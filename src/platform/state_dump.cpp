// Builds the dump from the same field table the scene loader uses, so every configured field is visible.
#include "platform/state_dump.h"

#include <fstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/renderer.h"
#include "platform/store.h"

using nlohmann::json;

namespace {

// Components that put something on screen; the dump tells whether each is drawn now.
bool IsDrawable(const std::string& type) {
  static const char* const drawables[] = {"SpriteRenderer", "LineRenderer", "ParticleEmitter", "Text", "Image", "RawImage"};
  for (const char* d : drawables)
    if (type == d) return true;
  return false;
}

// Where the frame put the component, for layout checks: window pixels, origin top left.
void AddFootprint(const ScreenGeometry::Footprint& footprint, json& fields) {
  const ScreenRect& r = footprint.rect;
  fields["screenRect"] = {r.x, r.y, r.w, r.h};
  if (footprint.Drawn()) fields["drawOrder"] = footprint.drawOrder;
  if (footprint.hasLine) fields["screenLine"] = footprint.line;
}

// Without a renderer nothing reaches a screen: enabled drawables count as drawn, and there is no geometry.
json ComponentsOf(GameObject& object, const ScreenGeometry* geometry) {
  json out = json::object();
  for (auto& c : object.Components()) {
    if (!c->typeInfo) continue;
    json fields = json::object();
    fields["enabled"] = c->enabled;
    const ScreenGeometry::Footprint* footprint = geometry ? geometry->Of(c.get()) : nullptr;
    if (IsDrawable(c->typeInfo->name) || (footprint && footprint->Drawn()))
      fields["drawn"] = geometry ? footprint && footprint->Drawn() : c->IsActiveAndEnabled();
    if (footprint) AddFootprint(*footprint, fields);
    for (const FieldInfo& field : c->typeInfo->fields)
      if (field.toJson) field.toJson(*c, fields[field.name]);
    std::string key = c->typeInfo->name;
    for (int n = 2; out.contains(key); ++n) key = c->typeInfo->name + "#" + std::to_string(n);
    out[key] = std::move(fields);
  }
  return out;
}

void AddObject(GameObject& object, const ScreenGeometry* geometry, json& list) {
  if (!object.ActiveInHierarchy() || object.IsBeingDestroyed()) return;
  Vector3 p = object.Position();
  Vector3 s = object.LossyScale();
  list.push_back({{"path", object.Path()},
                  {"active", true},
                  {"layer", Engine::Current().LayerName(object.layer)},
                  {"position", {p.x, p.y, p.z}},
                  {"rotation", object.Rotation()},
                  {"scale", {s.x, s.y}},
                  {"components", ComponentsOf(object, geometry)}});
  for (auto* child : object.Children()) AddObject(*child, geometry, list);
}

}  // namespace

std::string DumpState(Engine& engine) {
  const TimeState& t = engine.Time();
  json store = json::object();
  for (auto& [key, value] : engine.GetStore().Entries()) store[key] = value;
  Renderer* renderer = engine.GetSubsystem<Renderer>();
  const ScreenGeometry* geometry = renderer && renderer->Ready() ? &renderer->FrameGeometry() : nullptr;
  json objects = json::array();
  for (auto* root : engine.Roots()) AddObject(*root, geometry, objects);
  json out = {{"scene", engine.SceneName()},     {"frame", t.frameCount},     {"time", t.time},
              {"screen", {engine.ScreenWidth(), engine.ScreenHeight()}},
              {"unscaledTime", t.unscaledTime}, {"timeScale", t.timeScale},  {"fixedDeltaTime", t.fixedDeltaTime},
              {"physicsSteps", t.physicsSteps}, {"store", std::move(store)}, {"objects", std::move(objects)}};
  return out.dump(1);
}

bool WriteStateDump(Engine& engine, const std::string& path) {
  std::ofstream file(path, std::ios::binary);
  file << DumpState(engine) << "\n";
  file.close();  // a full disk may only show here
  if (!file) {
    LOG_ERROR(LogCategory::Dump, "cannot write %s", path.c_str());
    return false;
  }
  return true;
}
