// The small line on the main menu that tells a child, in their language, that scores cannot be kept here.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"

class Text;
class XMLParser;

class StoreNotice : public Component {
 public:
  static constexpr const char* TEXT_KEY = "StoreNotWritable";

  static void Reflect(TypeBuilder<StoreNotice>&) {}

  void Awake() override;
  // Follows the store every frame: saving can start failing (a full disk) or work again at any time.
  void Update() override;

 private:
  Ref<Text> label;
  Ref<XMLParser> parser;
};
