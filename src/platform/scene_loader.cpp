// Scene files are read in two passes: make every object and component, then fill fields, so a reference
// may point anywhere in the file. Nothing is woken until the whole scene stands.
#include "platform/scene_loader.h"

#include <fstream>
#include <map>
#include <memory>

#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/component.h"
#include "platform/deadline.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/resources.h"

using nlohmann::json;

namespace {

// Whether some bracket of the JSON text opens inside `limit` others; brackets in strings do not count.
bool NestsDeeperThan(const std::string& text, int limit) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;  // the escaped character cannot end the string
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

int loadsUnderWay = 0;  // a load can start another (a creation step that loads at once), hence a count

struct LoadUnderWay {
  LoadUnderWay() { ++loadsUnderWay; }
  ~LoadUnderWay() { --loadsUnderWay; }
  LoadUnderWay(const LoadUnderWay&) = delete;
  LoadUnderWay& operator=(const LoadUnderWay&) = delete;
};

// Scene files read and parsed ahead of their load by SceneLoader::Prepare, by path; a load takes its files out.
std::map<std::string, std::unique_ptr<json>> preparedDocuments;

std::unique_ptr<json> TakePrepared(const std::string& path) {
  auto found = preparedDocuments.find(path);
  if (found == preparedDocuments.end()) return nullptr;
  std::unique_ptr<json> document = std::move(found->second);
  preparedDocuments.erase(found);
  return document;
}

struct PendingFields {
  Component* component;
  const json* entry;
  std::string objectPath;
  std::string file;
};

class Builder {
 public:
  // With a parent, the file's objects become its children and the file may hold nothing else.
  Builder(Engine& engine, std::string file, GameObject* parent)
      : engine(engine), file(std::move(file)), parent(parent) {}

  [[noreturn]] void Fail(const std::string& objectPath, const std::string& field, const std::string& problem) const {
    std::string where = file;
    if (!objectPath.empty()) where += ": " + objectPath;
    if (!field.empty()) where += ": " + field;
    throw SceneError(where + ": " + problem);
  }

  // The top objects made, in the file's order, for their waking. A refused file leaves nothing behind: objects
  // already made would otherwise stay in a scene that is half built.
  UnwokenScene Build(const json& root) {
    try {
      return BuildAll(root);
    } catch (const SceneError&) {
      for (auto& [object, from] : made) engine.Destroy(object);
      throw;
    }
  }

 private:
  UnwokenScene BuildAll(const json& root) {
    const LoadUnderWay loading;
    MakeAll(root, file);
    for (auto& p : pending) FillFields(p);
    UnwokenScene scene;
    for (auto& [object, from] : made) scene.objects.push_back({object->Id(), from});
    return scene;
  }

  // A file may include others ("include": ["scenes/game_ui.json"]); their objects come first, in order.
  void MakeAll(const json& root, const std::string& label) {
    if (!root.is_object()) Fail("", "", "the file must hold one JSON object");
    for (auto& [key, value] : root.items())
      if (key != "objects" && key != "templates" && key != "layers" && key != "physics" && key != "include")
        Fail("", key, "unknown section");
      else if (parent && key != "objects")
        Fail("", key, "a part of a scene holds objects only");
    if (root.contains("layers")) ReadLayers(root["layers"]);
    if (root.contains("physics")) engine.SetSceneSection("physics", root["physics"].dump());
    for (auto& entry : Section(root, "objects")) made.emplace_back(MakeObject(entry, parent, ""), label);
    for (auto& entry : Section(root, "templates")) engine.MarkTemplate(*MakeObject(entry, nullptr, "#"));
    if (root.contains("include")) Include(root["include"], label);
  }

  void Include(const json& list, const std::string& label) {
    if (!list.is_array()) Fail("", "include", "expected an array of scene file names");
    if (++includeDepth > 8) Fail("", "include", "files include each other in a circle");
    for (auto& name : list) {
      if (!name.is_string()) Fail("", "include", "expected an array of scene file names");
      std::string path = name.get<std::string>();
      std::unique_ptr<json> document = TakePrepared(path);
      if (!document) {
        std::string text;
        if (!Resources::ReadText(path, text)) Fail("", "include", "cannot read " + path);
        document = std::make_unique<json>(ParseJson(text, path));
      }
      std::string saved = file;
      file = path;
      // Kept alive until the fields are filled, which read the specs by pointer.
      documents.push_back(std::move(document));
      MakeAll(*documents.back(), path);
      file = saved;
    }
    (void)label;
    --includeDepth;
  }

 public:
  static json ParseJson(const std::string& text, const std::string& label) {
    // The parser keeps its own stack, but reading and printing the values recurses: stop early. Counted before
    // parsing, since a parser that calls back at every value takes a quarter longer over the scenes.
    if (NestsDeeperThan(text, SceneLoader::MAX_JSON_DEPTH))
      throw SceneError(label + ": brackets nested more than " + std::to_string(SceneLoader::MAX_JSON_DEPTH) +
                       " levels deep (objects may nest " + std::to_string(SceneLoader::MAX_OBJECT_DEPTH) +
                       " levels deep)");
    try {
      return json::parse(text);
    } catch (const json::exception& e) {  // parse_error, and out_of_range for a number such as 1e999
      throw SceneError(label + ": not valid JSON (" + e.what() + ")");
    }
  }

  const json& Section(const json& root, const char* name) {
    static const json empty = json::array();
    if (!root.contains(name)) return empty;
    if (!root[name].is_array()) Fail("", name, "expected an array of objects");
    return root[name];
  }

  void ReadLayers(const json& layers) {
    std::vector<std::string> names;
    if (!layers.is_array()) Fail("", "layers", "expected an array of names");
    for (auto& l : layers) {
      if (!l.is_string()) Fail("", "layers", "expected an array of names");
      names.push_back(l.get<std::string>());
    }
    engine.SetLayers(names);
  }

  // depth: 0 for a root object, 1 for its children, and so on.
  GameObject* MakeObject(const json& entry, GameObject* parent, const std::string& prefix, int depth = 0) {
    if (depth >= SceneLoader::MAX_OBJECT_DEPTH)
      Fail(Abbreviated(parent->Path()), "children",
           "objects nested more than " + std::to_string(SceneLoader::MAX_OBJECT_DEPTH) + " levels deep");
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string())
      Fail(parent ? parent->Path() : "", "name", "every object needs a name");
    std::string path = prefix + (parent ? parent->Path() + "/" : "") + entry["name"].get<std::string>();
    GameObject* object = engine.CreateObject(entry["name"].get<std::string>(), parent);
    for (auto& [key, value] : entry.items()) ReadObjectProperty(*object, path, key, value);
    if (entry.contains("components")) {
      if (!entry["components"].is_array()) Fail(path, "components", "expected an array");
      for (auto& c : entry["components"]) MakeComponent(*object, path, c);
    }
    if (entry.contains("children")) {
      if (!entry["children"].is_array()) Fail(path, "children", "expected an array");
      for (auto& child : entry["children"]) MakeObject(child, object, prefix, depth + 1);
    }
    return object;
  }

  // A deep object's path with the middle left out, so the error still fits on a log line.
  static std::string Abbreviated(const std::string& path) {
    const size_t firstSlash = path.find('/');
    const size_t lastSlash = path.rfind('/');
    if (firstSlash == lastSlash) return path;
    return path.substr(0, firstSlash) + "/.../" + path.substr(lastSlash + 1);
  }

  void ReadObjectProperty(GameObject& object, const std::string& path, const std::string& key, const json& value) {
    if (key == "name" || key == "components" || key == "children") return;
    float v[3] = {0, 0, 0};
    std::string error;
    if (key == "position") {
      error = ReadVector(value, v);
      object.localPosition = {v[0], v[1], v[2]};
    } else if (key == "scale") {
      v[2] = 1;
      error = ReadVector(value, v);
      object.localScale = {v[0], v[1], v[2]};
    } else if (key == "rotation") {
      if (!value.is_number()) error = "expected degrees";
      else object.localRotation = value.get<float>();
    } else if (key == "active") {
      if (!value.is_boolean()) error = "expected true or false";
      else object.SetActive(value.get<bool>());
    } else if (key == "layer") {
      int layer = value.is_string() ? engine.LayerFromName(value.get<std::string>()) : -1;
      if (layer < 0) error = "unknown layer " + value.dump();
      object.layer = layer;
    } else {
      error = "unknown object property";
    }
    if (!error.empty()) Fail(path, key, error);
  }

  static std::string ReadVector(const json& value, float* v) {
    if (!value.is_array() || value.size() < 2 || value.size() > 3) return "expected [x, y] or [x, y, z]";
    for (size_t i = 0; i < value.size(); ++i) {
      if (!value[i].is_number()) return "expected numbers";
      v[i] = value[i].get<float>();
    }
    return "";
  }

  void MakeComponent(GameObject& object, const std::string& path, const json& entry) {
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
      Fail(path, "components", "every component needs a \"type\"");
    std::string typeName = entry["type"].get<std::string>();
    const TypeInfo* type = Registry::Get().Find(typeName);
    if (!type) Fail(path, "type", "unknown component \"" + typeName + "\"");
    Component* component = object.AddComponent(*type);
    pending.push_back({component, &entry, path, file});
  }

  void FillFields(const PendingFields& p) {
    file = p.file;
    const TypeInfo& type = *p.component->typeInfo;
    for (auto& [key, value] : p.entry->items()) {
      if (key == "type") continue;
      std::string where = type.name + "." + key;
      if (key == "enabled") {
        if (!value.is_boolean()) Fail(p.objectPath, where, "expected true or false");
        p.component->enabled = value.get<bool>();
        continue;
      }
      const FieldInfo* field = type.FindField(key);
      if (!field) Fail(p.objectPath, where, "unknown field");
      std::string error = field->fromJson(*p.component, value, [this](const std::string& r) { return Resolve(r); });
      if (!error.empty()) Fail(p.objectPath, where, error);
    }
  }

  GameObject* Resolve(const std::string& reference) const {
    if (reference.empty()) return nullptr;
    if (reference[0] == '#') {
      // "#Template" or "#Template/Child/Path" inside a template.
      size_t slash = reference.find('/');
      GameObject* t = engine.FindTemplate(reference.substr(1, slash == std::string::npos ? std::string::npos : slash - 1));
      return t && slash != std::string::npos ? t->FindChild(reference.substr(slash + 1)) : t;
    }
    size_t slash = reference.find('/');
    std::string rootName = reference.substr(0, slash);
    for (auto* root : engine.Roots()) {
      if (root->name != rootName) continue;
      if (slash == std::string::npos) return root;
      if (auto* found = root->FindChild(reference.substr(slash + 1))) return found;
    }
    return FindAnywhere(reference);
  }

  GameObject* FindAnywhere(const std::string& name) const {
    std::vector<GameObject*> stack = engine.Roots();
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      if (o->name == name) return o;
      for (auto* c : o->Children()) stack.push_back(c);
    }
    return nullptr;
  }

  Engine& engine;
  std::string file;
  std::vector<PendingFields> pending;
  GameObject* parent;
  std::vector<std::pair<GameObject*, std::string>> made;  // top objects and the file each came from
  std::vector<std::unique_ptr<json>> documents;
  int includeDepth = 0;
};

}  // namespace

bool SceneLoader::Loading() { return loadsUnderWay > 0; }

namespace {

// The file and, depth first, the files it includes (as deep as a load follows them).
void PrepareFile(const std::string& path, int depth) {
  constexpr int MAX_INCLUDE_DEPTH = 8;
  if (depth > MAX_INCLUDE_DEPTH) return;
  std::string text;
  if (!Resources::ReadText(path, text)) throw SceneError(path + ": cannot read the scene file");
  auto document = std::make_unique<json>(Builder::ParseJson(text, path));
  if (document->is_object() && document->contains("include") && (*document)["include"].is_array())
    for (const json& name : (*document)["include"])
      if (name.is_string()) PrepareFile(name.get<std::string>(), depth + 1);
  preparedDocuments[path] = std::move(document);
}

}  // namespace

bool SceneLoader::Prepare(const std::string& path) {
  try {
    PrepareFile(path, 0);
    return true;
  } catch (const SceneError&) {
    preparedDocuments.clear();  // the load itself reads the files again and says what is wrong
    return false;
  }
}

void SceneLoader::LoadFile(const std::string& path, const std::string& sceneName) {
  (void)sceneName;
  Wake(BuildFile(path));
}

UnwokenScene SceneLoader::BuildFile(const std::string& path) {
  if (std::unique_ptr<json> prepared = TakePrepared(path)) return Build(*prepared, path);
  std::string text;
  if (!Resources::ReadText(path, text)) throw SceneError(path + ": cannot read the scene file");
  return Build(Builder::ParseJson(text, path), path);
}

void SceneLoader::LoadText(const std::string& text, const std::string& fileLabel) {
  Wake(Build(Builder::ParseJson(text, fileLabel), fileLabel));
}

void SceneLoader::LoadChildren(const std::string& path, GameObject& parent) {
  std::string text;
  if (!Resources::ReadText(path, text)) throw SceneError(path + ": cannot read the scene file");
  Wake(Build(Builder::ParseJson(text, path), path, &parent));
}

UnwokenScene SceneLoader::Build(const json& root, const std::string& fileLabel, GameObject* parent) {
  UnwokenScene scene = Builder(engine, fileLabel, parent).Build(root);
  scene.label = fileLabel;
  return scene;
}

void SceneLoader::Wake(const UnwokenScene& scene) {
  UnwokenScene whole = scene;
  WakeSome(whole, Deadline::Never());
}

bool SceneLoader::WakeSome(UnwokenScene& scene, const Deadline& deadline) {
  const LoadUnderWay loading;
  for (bool begun = false;; begun = true) {
    if (!scene.waking) {
      if (scene.nextObject == scene.objects.size()) break;
      if (begun && deadline.Passed()) return true;
      GameObject* object = engine.Resolve(scene.objects[scene.nextObject++].id);
      if (!object) continue;  // freed by an earlier object's creation step
      scene.waking.emplace(*object);
    }
    // A component's creation step may refuse its data (a zero-size collider): name the file it came from. The
    // refused scene leaves nothing behind: objects whose creation step already ran would otherwise start next to
    // one whose creation step was cut short.
    try {
      if (engine.WakeSome(*scene.waking, deadline)) return true;
    } catch (const SceneError& e) {
      TakeBack(scene);
      throw SceneError(scene.objects[scene.nextObject - 1].file + ": " + e.what());
    }
    scene.waking.reset();
  }
  LOG_DEBUG(LogCategory::Scene, "loaded %s (%zu objects)", scene.label.c_str(), engine.ObjectCount());
  return false;
}

void SceneLoader::TakeBack(const UnwokenScene& scene) {
  for (const UnwokenScene::TopObject& top : scene.objects)
    if (GameObject* object = engine.Resolve(top.id)) engine.Destroy(object);
}
