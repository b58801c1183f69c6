// Shows the notice only while the store cannot save, in the language the menu shows.
#include "menus/store_notice.h"

#include <string>

#include "menus/xml_parser.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/store.h"
#include "platform/text.h"

void StoreNotice::Start() {
  label = GetComponent<Text>();
  parser = Scene::FindObjectOfType<XMLParser>();
  if (!label || !parser)
    LOG_ERROR(LogCategory::Menu, "%s needs a Text beside it and an XMLParser in the scene", gameObject->Path().c_str());
}

void StoreNotice::Update() {
  static const std::string hidden;
  Text* text = label.get();
  const XMLParser* texts = parser.get();
  if (!text || !texts) return;
  const bool show = !Engine::Current().GetStore().CanSave();
  const std::string& wanted = show ? texts->GameText(TEXT_KEY) : hidden;
  if (text->text != wanted) text->text = wanted;
}
