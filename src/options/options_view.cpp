// The Options panel: slides in from the menu, one switch a row, every change stored at once.
#include "options/options_view.h"

#include <string>

#include "menus/xml_parser.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/require.h"
#include "platform/store.h"
#include "platform/text.h"
#include "platform/ui_widgets.h"
#include "presentation/sound_manager.h"
#include "progress/parents_lock.h"
#include "progress/player_chooser.h"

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

void SetShown(CanvasGroup& group, bool shown) {
  group.alpha = shown ? 1.0f : 0.0f;
  group.interactable = shown;
  group.blocksRaycasts = shown;
}

}  // namespace

bool OptionsView::IsOn(Option option) {
  const OptionsView* view = Scene::FindObjectOfType<OptionsView>();
  return view && view->options.IsOn(option);
}

void OptionsView::Awake() {
  // A store kept in memory only (no file) keeps the options in memory too.
  if (!Engine::Current().GetStore().Path().empty()) options = PlayerOptions(DataFolder());
  group = Require<CanvasGroup>(*this, "");
  canvasAnimator = RequireIn<Animator>(*this, *RequireFound(*this, "Canvas"), "");
  parser = RequireObjectOfType<XMLParser>(*this, "XMLParser");
  title = Require<Text>(*this, "Title");
  for (int k = 0; k < PlayerOptions::NUMBER_OF_OPTIONS; ++k) {
    rowLabels[k] = Require<Text>(*this, (RowPath(k) + "/Text").c_str());
    rowSwitches[k] = Require<Image>(*this, (RowPath(k) + "/Switch").c_str());
  }
  FindGameParts();
}

void OptionsView::Start() {
  // The options are the player in play's; the chooser knows who that is once every object is awake.
  if (const PlayerRoster* roster = PlayerChooser::SceneRoster(); roster && !Engine::Current().GetStore().Path().empty())
    options = PlayerOptions(DataFolder(), roster->OptionsFileName());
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
  PlayClick();
  ParentsLock::Ask([this] {
    open = true;
    SetShown(*group, true);
    canvasAnimator->SetTrigger("SwitchOptions");
  });
}

void OptionsView::ClickOptionsBackButton() {
  if (!open) return;
  open = false;
  // It slides away in sight and stays drawn off screen, like the robot view; only taps and keys leave it now.
  group->interactable = group->blocksRaycasts = false;
  canvasAnimator->SetTrigger("SwitchOptions");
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
  auto write = [](Text& label, const std::string& value) {
    if (label.text != value) label.text = value;
  };
  write(*title, parser->GameText(TEXT_TITLE));
  for (int k = 0; k < PlayerOptions::NUMBER_OF_OPTIONS; ++k)
    write(*rowLabels[k], parser->GameText(PlayerOptions::Key(*PlayerOptions::FromIndex(k))));
  gentleBadgeText->text = parser->GameText(TEXT_GENTLE_BADGE);
}

void OptionsView::ShowSwitch(Option option) {
  rowSwitches[static_cast<int>(option)]->sprite = {options.IsOn(option) ? SWITCH_ON : SWITCH_OFF};
}

void OptionsView::PlayClick() {
  RequireObjectOfType<SoundManager>(*this, "SoundManager")->PlaySound(SoundType::BUTTON_CLICK);
}
