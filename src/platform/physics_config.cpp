// Reads a scene's "physics" section: gravity and the layer pairs that never touch.
#include "platform/physics_system.h"

#include <cmath>

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

// Turns the JSON text of the physics section into a Config, answering with an empty string on
// success or a message that names the faulty entry. ParseConfig resets the output, then hands each
// key to its reader, which checks the shape before converting. The first problem ends the parse
// and can leave the output half filled, so a caller must look at the answer before using it.
int LayerIndex(const std::vector<std::string>& layers, const std::string& name) {
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i] == name) return static_cast<int>(i);
  return -1;
}

std::string ReadGravity(const json& value, Vector2& gravity) {
  if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
    return "gravity: expected [x, y]";
  gravity = {value[0].get<float>(), value[1].get<float>()};
  if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y)) return "gravity: expected finite numbers";
  return "";
}

std::string ReadIgnored(const json& value, const std::vector<std::string>& layers, PhysicsSystem::Config& out) {
  static const char* SHAPE = "ignore: expected pairs of layer names, e.g. [[\"Robot\", \"Box\"]]";
  if (!value.is_array()) return SHAPE;
  for (const json& pair : value) {
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) return SHAPE;
    int index[2];
    for (int side = 0; side < 2; ++side) {
      std::string name = pair[side].get<std::string>();
      index[side] = LayerIndex(layers, name);
      if (index[side] < 0) return "ignore: unknown layer \"" + name + "\"";
    }
    // Both orders are stored, so a lookup works whichever layer comes first: with 4 layers, the
    // pair (1, 3) sets cells 7 and 13.
    out.ignored[static_cast<size_t>(index[0] * out.layerCount + index[1])] = true;
    out.ignored[static_cast<size_t>(index[1] * out.layerCount + index[0])] = true;
  }
  return "";
}

}  // namespace

std::string PhysicsSystem::ParseConfig(const std::string& text, const std::vector<std::string>& layers, Config& out) {
  out = Config{};
  out.layerCount = static_cast<int>(layers.size());
  out.ignored.assign(layers.size() * layers.size(), false);
  // An absent section is valid: default gravity, and no pair ignored.
  if (text.empty()) return "";
  // The last argument turns exceptions off; malformed text comes back as a discarded value
  // instead.
  json section = json::parse(text, nullptr, false);
  if (section.is_discarded() || !section.is_object()) return "expected an object";
  for (auto& [key, value] : section.items()) {
    std::string problem;
    if (key == "gravity") {
      problem = ReadGravity(value, out.gravity);
    } else if (key == "ignore") {
      problem = ReadIgnored(value, layers, out);
    } else {
      problem = "unknown entry \"" + key + "\"";
    }
    if (!problem.empty()) return problem;
  }
  return "";
}
