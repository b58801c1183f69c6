// Language files: any bytes as the English or the chosen language's file load without a crash; with the real
// English file underneath no label is ever empty, and a file read twice gives what it gives once.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sys/stat.h>

#include "fuzz_support.h"
#include "menus/xml_parser.h"
#include "platform/engine.h"
#include "platform/resources.h"
#include "platform/store.h"
#include "shell/component_registration.h"
#include "store/settings_keys.h"

namespace {

constexpr int GERMAN = static_cast<int>(XMLParser::Language::GERMAN);

struct Tables {
  std::array<std::string, XMLParser::NUMBER_OF_MENU_ELEMENTS> menu;
  std::array<std::string, XMLParser::NUMBER_OF_HINTS> hints;
  bool operator==(const Tables&) const = default;
};

// One resource root per case: the real English file under the input, or the input in both places.
struct Roots {
  std::string realEnglish = Fuzz::ScratchFolder() + "/real";
  std::string inputOnly = Fuzz::ScratchFolder() + "/input";
};

void MakeLangFolder(const std::string& root) {
  mkdir(root.c_str(), 0755);
  mkdir((root + "/lang").c_str(), 0755);
}

Tables Parse(Engine& engine, const std::string& root, int language) {
  Resources::SetRoot(root);
  engine.GetStore().SetInt(StoreKey::LANGUAGE, language);
  auto* parser = engine.CreateObject("XMLParser")->AddComponent<XMLParser>();
  parser->ParseXML();
  Tables tables{parser->GetMenuElements(), parser->GetHints()};
  engine.Destroy(parser->gameObject);
  return tables;
}

bool AnyEmpty(const Tables& tables) {
  for (const auto& text : tables.menu)
    if (text.empty()) return true;
  for (const auto& text : tables.hints)
    if (text.empty()) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Fuzz::Prepare();
  RegisterAllComponents();
  Roots roots;
  MakeLangFolder(roots.realEnglish);
  MakeLangFolder(roots.inputOnly);
  std::string english = Fuzz::ReadFile(std::string(ZIBBIT_RESOURCE_DIR) + "/lang/ENG.xml");
  Fuzz::Check(!english.empty(), "the real English file is missing");
  Fuzz::WriteFile(roots.realEnglish + "/lang/ENG.xml", reinterpret_cast<const uint8_t*>(english.data()), english.size());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Roots roots;
  Fuzz::WriteFile(roots.realEnglish + "/lang/GER.xml", data, size);
  Fuzz::WriteFile(roots.inputOnly + "/lang/ENG.xml", data, size);
  Fuzz::WriteFile(roots.inputOnly + "/lang/GER.xml", data, size);

  Engine engine;
  engine.SetStore(std::make_unique<Store>());
  Fuzz::Check(!AnyEmpty(Parse(engine, roots.realEnglish, GERMAN)), "a label is empty over the real English file");
  Fuzz::Check(Parse(engine, roots.inputOnly, GERMAN) == Parse(engine, roots.inputOnly, 0),
              "the same file as English and as the chosen language gave other tables than English alone");
  return 0;
}
