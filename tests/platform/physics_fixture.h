// Shared set-up of the physics tests: an engine with the physics subsystem, one physics step a frame,
// and a component that writes down every trigger report it hears.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/physics_components.h"
#include "platform/physics_system.h"
#include "platform/registry.h"

class ContactLog : public Component {
 public:
  struct Entry {
    char kind;      // 'E'nter, 'S'tay, e'X'it
    uint64_t step;  // physics steps completed before this report's step
    std::string other;
  };
  static void Reflect(TypeBuilder<ContactLog>&) {}
  void OnTriggerEnter2D(BoxCollider2D& other) override { Note('E', other); }
  void OnTriggerStay2D(BoxCollider2D& other) override { Note('S', other); }
  void OnTriggerExit2D(BoxCollider2D& other) override { Note('X', other); }

  int Count(char kind) const {
    int n = 0;
    for (auto& e : entries) n += e.kind == kind;
    return n;
  }
  // "E S S X" style summary with runs collapsed: "E S*28 X".
  std::string Kinds() const {
    std::string out;
    for (size_t i = 0; i < entries.size();) {
      size_t j = i;
      while (j < entries.size() && entries[j].kind == entries[i].kind) ++j;
      if (!out.empty()) out += ' ';
      out += entries[i].kind;
      if (j - i > 1) out += "*" + std::to_string(j - i);
      i = j;
    }
    return out;
  }

  std::vector<Entry> entries;
  std::function<void(ContactLog&, char)> react;  // runs after each report is written down

 private:
  void Note(char kind, BoxCollider2D& other) {
    entries.push_back({kind, Engine::Current().Time().physicsSteps, other.gameObject->name});
    if (react) react(*this, kind);
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  static constexpr float STEP = 1.0f / 60.0f;

  PhysicsTest() {
    Registry::Get().Add<ContactLog>("TestContactLog");
    engine.AddSubsystem(std::make_unique<PhysicsSystem>(engine));
    // The headless clock runs 1/60 s a frame, so this makes exactly one physics step a frame.
    Time::SetFixedDeltaTime(STEP);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame();
  }

  GameObject* Object(const std::string& name, Vector3 position, GameObject* parent = nullptr) {
    GameObject* o = engine.CreateObject(name, parent);
    o->localPosition = position;
    return o;
  }

  Rigidbody2D* AddBody(GameObject* o, Rigidbody2D::BodyType type = Rigidbody2D::BodyType::Dynamic,
                       float gravityScale = 1) {
    auto* body = o->AddComponent<Rigidbody2D>();
    body->bodyType = type;
    body->gravityScale = gravityScale;
    return body;
  }

  BoxCollider2D* AddBox(GameObject* o, Vector2 size, bool trigger, Vector2 offset = {}) {
    auto* box = o->AddComponent<BoxCollider2D>();
    box->size = size;
    box->offset = offset;
    box->isTrigger = trigger;
    return box;
  }

  Engine engine;
};
