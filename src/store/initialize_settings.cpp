// GameManager's first-run set-up: every missing key gets its default, hand-edited values outside what the
// game can use go back to theirs, high scores are guarded against a second copy's save, then the language
// tables are loaded.
#include "menus/xml_parser.h"
#include "platform/engine.h"
#include "platform/require.h"
#include "platform/store.h"
#include "run/game_manager.h"
#include "store/settings_keys.h"

void GameManager::InitializeSettings() {
  parser = RequireObjectOfType<XMLParser>(*this, "XMLParser");
  Store& store = Engine::Current().GetStore();
  int languageDefault = static_cast<int>(XMLParser::learnLanguage(XMLParser::SystemLanguage()));
  WriteFirstRunDefaults(store, languageDefault);
  ResetOutOfRangeValues(store, languageDefault);
  ProtectHighScores(store);
  parser->ParseXML();
}
