// GameManager: owns a run and the menus around it. Its operations are split by concern over run/*.cpp,
// menus/*.cpp and store/*.cpp, all under this one header.
#pragma once

#include "platform/component.h"

class XMLParser;

class GameManager : public Component {
 public:
  static void Reflect(TypeBuilder<GameManager>& t);

  void Awake() override;

  // First-run set-up of the store, then the language tables.
  void InitializeSettings();

  Ref<XMLParser> parser;
};
