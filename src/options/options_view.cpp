// The Options panel: slides in from the menu, one switch a row, every change stored at once.
#include "options/options_view.h"

#include <string>

#include "menus/xml_parser.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/store.h"
#include "platform/text.h"
#include "platform/ui_widgets.h"
#include "presentation/sound_manager.h"
#include "run/scene_lookup.h"

namespace {

constexpr const char* SWITCH_ON = "switch_on";
constexpr const char* SWITCH_OFF = "switch_off";

// The folder of the game's store, where the options file lives beside it.
std::string DataFolder() {
  const std::string& storePath = Engine::Current().GetStore().Path();
  const size_t slash = storePath.find_last_of('/');
  return slash == std::string::npos ? std::string() : storePath.substr(0, slash + 1);
}

std::string RowPath(int index) { return "Row-" + std::to_string(index); }

void SetShown(CanvasGroup* group, bool shown) {
  if (!group) return;
  group->alpha = shown ? 1.0f : 0.0f;
  group->interactable = shown;
  group->blocksRaycasts = shown;
}

void SlideCanvas() {
  if (GameObject* canvas = Scene::Find("Canvas"))
    if (auto* animator = canvas->GetComponent<Animator>()) animator->SetTrigger("SwitchOptions");
}

}  // namespace

bool OptionsView::IsOn(Option option) {
  const OptionsView* view = Scene::FindObjectOfType<OptionsView>();
  return view && view->options.IsOn(option);
}

void OptionsView::Awake() {
  // A store kept in memory only (no file) keeps the options in memory too.
  if (!Engine::Current().GetStore().Path().empty()) options = PlayerOptions(DataFolder());
  group = GetComponent<CanvasGroup>();
}

void OptionsView::Start() {
  parser = Scene::FindObjectOfType<XMLParser>();
  if (!parser) LOG_ERROR(LogCategory::Menu, "%s needs an XMLParser in the scene", gameObject->Path().c_str());
  WriteTexts();
  for (int k = 0; k < PlayerOptions::NUMBER_OF_OPTIONS; ++k) ShowSwitch(*PlayerOptions::FromIndex(k));
  ApplyAll();
}

void OptionsView::Update() {
  // The language can change on the menu at any time; the labels follow.
  const XMLParser* texts = parser.get();
  if (texts && static_cast<int>(texts->loadedLanguage) != textsLanguage) {
    WriteTexts();
    textsLanguage = static_cast<int>(texts->loadedLanguage);
  }
  if (open && Engine::Current().GetInput().BackKeyDown()) ClickOptionsBackButton();
  UpdateGentleStart();
}

void OptionsView::ClickOptionsButton() {
  if (open) return;
  open = true;
  SetShown(group.get(), true);
  SlideCanvas();
  PlayClick();
}

void OptionsView::ClickOptionsBackButton() {
  if (!open) return;
  open = false;
  // It slides away in sight and stays drawn off screen, like the robot view; only taps and keys leave it now.
  if (CanvasGroup* panel = group.get()) panel->interactable = panel->blocksRaycasts = false;
  SlideCanvas();
  PlayClick();
}

void OptionsView::ClickOption(int index) {
  const Option* option = PlayerOptions::FromIndex(index);
  if (!option) {
    LOG_WARNING(LogCategory::Menu, "no option %d", index);
    return;
  }
  options.Set(*option, !options.IsOn(*option));
  ShowSwitch(*option);
  Apply(*option);
  PlayClick();
}

void OptionsView::WriteTexts() {
  const XMLParser* texts = parser.get();
  if (!texts) return;
  auto write = [this](const std::string& path, const std::string& value) {
    if (auto* label = ChildComponent<Text>(gameObject, path.c_str()))
      if (label->text != value) label->text = value;
  };
  write("Title", texts->GameText(TEXT_TITLE));
  for (int k = 0; k < PlayerOptions::NUMBER_OF_OPTIONS; ++k)
    write(RowPath(k) + "/Text", texts->GameText(PlayerOptions::Key(*PlayerOptions::FromIndex(k))));
  if (GameObject* badge = Scene::Find("Canvas/GamePanel/GentleStart/Text"))
    if (auto* label = badge->GetComponent<Text>()) label->text = texts->GameText(TEXT_GENTLE_BADGE);
}

void OptionsView::ShowSwitch(Option option) {
  const std::string path = RowPath(static_cast<int>(option)) + "/Switch";
  if (auto* image = ChildComponent<Image>(gameObject, path.c_str())) image->sprite = {options.IsOn(option) ? SWITCH_ON : SWITCH_OFF};
}

void OptionsView::PlayClick() {
  if (auto* sounds = Scene::FindObjectOfType<SoundManager>()) sounds->PlaySound(SoundType::BUTTON_CLICK);
}
