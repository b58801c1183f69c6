// A tiny UI scene built in code for the UI tests: one scaled canvas, buttons that report which one was clicked.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/renderer.h"
#include "platform/ui_system.h"
#include "platform/ui_widgets.h"
#include "support/owned_subsystem.h"

// What the test widgets call: buttons log their argument, sliders count their change calls.
class TestUiCounter : public Component {
 public:
  static void Reflect(TypeBuilder<TestUiCounter>& t) {
    t.Method("ClickSomething", &TestUiCounter::ClickSomething).Method("SliderMoved", &TestUiCounter::SliderMoved);
  }
  void ClickSomething(int id) { clicks.push_back(id); }
  void SliderMoved() { ++sliderCalls; }

  std::vector<int> clicks;
  int sliderCalls = 0;
};

// Public, so parameter tables can spoil a scene through plain functions.
class UiTest : public testing::Test {
 public:
  static constexpr Vector2 BUTTON_SIZE{540, 160};

  UiTest() {
    Registry::Get().Add<TestUiCounter>("TestUiCounter");
    counter = engine.CreateObject("Counter")->AddComponent<TestUiCounter>();
    ui = AddOwnedSubsystem<UiSystem>(engine, engine);
    canvas = MakeCanvas("Canvas", 0);
  }

  GameObject* MakeCanvas(const char* name, int sortingOrder) {
    GameObject* root = engine.CreateObject(name);
    root->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    root->AddComponent<CanvasScaler>();  // 1080 x 1920, matched by width
    return root;
  }

  GameObject* AddRect(GameObject* parent, const char* name, Vector2 size, Vector2 position = {0, 0}) {
    GameObject* object = engine.CreateObject(name, parent);
    object->AddComponent<RectTransform>()->sizeDelta = size;
    object->localPosition = {position.x, position.y, 0};
    return object;
  }

  Button* AddButton(GameObject* parent, const char* name, int id, Vector2 position = {0, 0}) {
    GameObject* object = AddRect(parent, name, BUTTON_SIZE, position);
    object->AddComponent<Image>();
    Button* button = object->AddComponent<Button>();
    button->target = counter->gameObject;
    button->method = "ClickSomething";
    button->argument = id;
    return button;
  }

  CanvasGroup* AddGroup(GameObject* object, float alpha, bool interactable, bool blocksRaycasts) {
    CanvasGroup* group = object->AddComponent<CanvasGroup>();
    group->alpha = alpha;
    group->interactable = interactable;
    group->blocksRaycasts = blocksRaycasts;
    return group;
  }

  // The object's rectangle as the renderer sees it (pixels, origin top left).
  ScreenRect RectOf(const GameObject* object) {
    ScreenRect rect{-1, -1, -1, -1};
    EXPECT_TRUE(ui->ScreenRectOf(*object, rect)) << object->name << " is not laid out";
    return rect;
  }

  // Its centre as input sees it (pixels, origin bottom left).
  Vector2 PointerAt(const GameObject* object) {
    const ScreenRect r = RectOf(object);
    return {r.x + r.w / 2, static_cast<float>(engine.ScreenHeight()) - (r.y + r.h / 2)};
  }

  // A finger down for one frame and up the next; returns whether the UI took the press.
  bool Tap(Vector2 pixel) {
    engine.GetInput().QueuePointerDown(pixel.x, pixel.y);
    engine.RunFrame();
    const bool overUi = engine.GetInput().pointerOverUi;
    engine.GetInput().QueuePointerUp(pixel.x, pixel.y);
    engine.RunFrame();
    return overUi;
  }

  Engine engine;
  TestUiCounter* counter = nullptr;
  UiSystem* ui = nullptr;
  GameObject* canvas = nullptr;
};
