// Builds a scene from a JSON scene file: objects, components and their fields, templates, layers.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/ref.h"
#include "platform/subtree_waking.h"

class Deadline;
class Engine;
class GameObject;

// A scene whose objects are built and their fields filled, none of them woken yet: its top objects, each with
// the file it came from (named when a creation step refuses its data).
struct UnwokenScene {
  struct TopObject {
    ObjectId id;
    std::string file;
  };
  std::vector<TopObject> objects;
  std::string label;  // the scene's file
  // How far its waking has come (see SceneLoader::WakeSome).
  size_t nextObject = 0;
  std::optional<SubtreeWaking> waking;  // of objects[nextObject - 1], while under way
};

class SceneLoader {
 public:
  // Deeper files are refused, since the object tree is walked recursively: levels of objects in objects, and
  // levels of brackets anywhere in the file (each level of objects takes two: its object and its children).
  static constexpr int MAX_OBJECT_DEPTH = 256;
  static constexpr int MAX_JSON_DEPTH = 1024;
  static_assert(MAX_JSON_DEPTH > 2 * MAX_OBJECT_DEPTH + 16, "a scene of the deepest objects must still parse");

  explicit SceneLoader(Engine& engine) : engine(engine) {}
  // Throws SceneError naming the file, the object's path and the field when the file cannot be used.
  void LoadFile(const std::string& path, const std::string& sceneName);
  // A load in two parts, the same as LoadFile: the objects built (its files read, unless prepared), then
  // woken. Between them nothing of the new scene has run. Each throws SceneError as a load does.
  UnwokenScene BuildFile(const std::string& path);
  void Wake(const UnwokenScene& scene);
  // Wake a component at a time, in the same order, until the deadline; true while some are left. Between
  // calls nothing of the scene may run.
  bool WakeSome(UnwokenScene& scene, const Deadline& deadline);
  void LoadText(const std::string& text, const std::string& fileLabel);
  // Builds the objects of a scene file as the last children of `parent` and wakes them, for a part of the scene
  // made only when it is first needed. The file holds "objects" alone; throws SceneError as a load does.
  void LoadChildren(const std::string& path, GameObject& parent);
  // Reads and parses a scene file and the files it includes ahead of its load, which then only builds the
  // objects: a start cut into short steps does this in a step of its own. The next load of the file takes them;
  // false (nothing kept) when a file cannot be read or parsed, which that load then reports.
  static bool Prepare(const std::string& path);
  // True from the start of a load until every creation step of the new scene has run.
  static bool Loading();

 private:
  UnwokenScene Build(const nlohmann::json& root, const std::string& fileLabel, GameObject* parent = nullptr);
  // Destroys what a refused load made.
  void TakeBack(const UnwokenScene& scene);

  Engine& engine;
};
