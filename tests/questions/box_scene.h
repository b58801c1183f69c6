// A small game scene for question box tests: the real box templates and the labels and robot a box looks up.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/text.h"
#include "questions/question_platform.h"

namespace box_scene {

// The boxes alone, with the labels and the robot a box looks up; the real game scene stands in for a run.
inline const char* SceneText() {
  return R"({
  "layers": ["Default", "Robot", "Box", "UI", "Ignore"],
  "include": ["scenes/game_boxes.json"],
  "objects": [
    {"name": "Robot", "position": [0, 5, 0], "layer": "Robot"},
    {"name": "Canvas", "children": [{"name": "GamePanel", "children": [
      {"name": "AnswerText", "components": [{"type": "Text"}]},
      {"name": "Choice-1", "children": [{"name": "Text", "components": [{"type": "Text"}]}]},
      {"name": "Choice-2", "children": [{"name": "Text", "components": [{"type": "Text"}]}]},
      {"name": "Choice-3", "children": [{"name": "Text", "components": [{"type": "Text"}]}]},
      {"name": "Choice-4", "children": [{"name": "Text", "components": [{"type": "Text"}]}]}]}]},
    {"name": "Laser", "position": [0, 2, 0], "children": [
      {"name": "QuestionText", "components": [{"type": "Text"}]}]}
  ]
})";
}
constexpr const char* RUN_SCENE = R"({"include": ["scenes/game.json"]})";

inline const char* TemplateName(CalculationType operation, GameMode mode) {
  if (mode == GameMode::MULTIPLE_CHOICE) return "BoxMultipleChoice";
  if (mode == GameMode::TRUE_FALSE) return "BoxTrueFalse";
  switch (operation) {
    case CalculationType::SUMMATION: return "BoxSummation";
    case CalculationType::SUBTRACTION: return "BoxSubtraction";
    case CalculationType::MULTIPLICATION: return "BoxMultiplication";
    case CalculationType::DIVISION: break;
  }
  return "BoxDivision";
}

// For test names: "Sum", "Difference", "Product", "Quotient".
inline std::string OperationName(CalculationType operation) {
  static const char* const names[] = {"Sum", "Difference", "Product", "Quotient"};
  return names[static_cast<int>(operation)];
}

// "left sign right = result", every term known.
struct Equation {
  long left = 0;
  std::string sign;
  long right = 0;
  long result = 0;
};

// Reads an equation label; a "?" is read as `hidden`.
inline Equation Parse(const std::string& label, int hidden) {
  std::istringstream in(label);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  EXPECT_EQ(words.size(), 5u) << "label: " << label;
  EXPECT_EQ(words.size() > 3 ? words[3] : "", "=") << "label: " << label;
  if (words.size() != 5) return {};
  auto number = [&](const std::string& w) { return w == "?" ? hidden : std::stol(w); };
  return {number(words[0]), words[1], number(words[2]), number(words[4])};
}

inline int QuestionMarks(const std::string& label) {
  int n = 0;
  for (char c : label) n += c == '?';
  return n;
}

class BoxScene : public testing::Test {
 protected:
  void SetUp() override {
    engine.LoadSceneFromText("Game", WithManager() ? RUN_SCENE : SceneText(), "box test scene");
    const std::string choicePanel =
        WithManager() ? "Canvas/GamePanel/MultipleChoiceMode" : "Canvas/GamePanel";
    for (int k = 0; k < 4; ++k)
      choices[k] = Label(choicePanel + "/Choice-" + std::to_string(k + 1) + "/Text");
  }

  // With the real game scene and its GameManager, which the boxes then belong to.
  virtual bool WithManager() const { return false; }

  Text* Label(const std::string& path) const {
    GameObject* o = engine.Find(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? o->GetComponent<Text>() : nullptr;
  }

  // A box made from its real template, as the game spawns one, set up with the given question.
  QuestionPlatform* Spawn(CalculationType operation, int difficulty, GameMode mode = GameMode::CLASSIC,
                          Vector3 position = {5, 9.72f, 0}, GameHost* manager = nullptr) {
    GameObject* t = engine.FindTemplate(TemplateName(operation, mode));
    EXPECT_NE(t, nullptr);
    auto* box = engine.Instantiate(*t, position, 0)->GetComponent<QuestionPlatform>();
    if (!manager)
      for (int k = 0; k < 4; ++k) box->choiceButtonTexts[k] = choices[k];
    box->Initialize(difficulty, operation, manager, mode);
    return box;
  }

  static std::string Shown(const QuestionPlatform& box) { return box.text ? box.text->text : "<no label>"; }

  Engine engine;
  std::array<Text*, 4> choices{};
};

}  // namespace box_scene
