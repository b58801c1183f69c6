// GameManager's registration and its creation step.
#include "run/game_manager.h"

#include "menus/xml_parser.h"

void GameManager::Reflect(TypeBuilder<GameManager>& t) {
  t.Field("parser", &GameManager::parser);
}

void GameManager::Awake() { InitializeSettings(); }
