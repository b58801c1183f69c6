// Shows the notice only while the store cannot save, in the language the menu shows.
#include "menus/store_notice.h"

#include <string>

#include "menus/xml_parser.h"
#include "platform/engine.h"
#include "platform/require.h"
#include "platform/store.h"
#include "platform/text.h"

void StoreNotice::Awake() {
  label = Require<Text>(*this, "");
  parser = RequireObjectOfType<XMLParser>(*this, "XMLParser");
}

void StoreNotice::Update() {
  static const std::string hidden;
  const bool show = !Engine::Current().GetStore().CanSave();
  const std::string& wanted = show ? parser->GameText(TEXT_KEY) : hidden;
  if (label->text != wanted) label->text = wanted;
}
