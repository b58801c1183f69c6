// The offer of a new version of the browser build: its text in the chosen language, and only between runs.
#include "shell/update_offer.h"

#include "menus/xml_parser.h"
#include "platform/engine.h"
#include "run/game_manager.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

std::string UpdateOfferText(Engine& engine) {
  const GameManager* game = engine.FindObjectOfType<GameManager>();
  const XMLParser* parser = engine.FindObjectOfType<XMLParser>();
  if (!game || !parser || game->IsGameStarted()) return "";
  return parser->GameText("UpdateReady");
}

#ifdef __EMSCRIPTEN__
// Asked by the page while a new version waits; valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ZibbitUpdateOffer() {
  static std::string text;
  text = Engine::HasCurrent() ? UpdateOfferText(Engine::Current()) : "";
  return text.c_str();
}
#endif
