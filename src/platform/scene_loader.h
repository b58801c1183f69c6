// Builds a scene from a JSON scene file: objects, components and their fields, templates, layers.
#pragma once

#include <string>

class Engine;

class SceneLoader {
 public:
  explicit SceneLoader(Engine& engine) : engine(engine) {}
  // Throws SceneError naming the file, the object's path and the field when the file cannot be used.
  void LoadFile(const std::string& path, const std::string& sceneName);
  void LoadText(const std::string& text, const std::string& fileLabel);

 private:
  Engine& engine;
};
