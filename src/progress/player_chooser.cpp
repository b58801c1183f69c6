// The chooser panel: one row a player, the buttons of the player in play, the typed name and the switches.
#include "progress/player_chooser.h"

#include "menus/xml_parser.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/store.h"
#include "platform/text.h"
#include "platform/ui_system.h"
#include "platform/ui_widgets.h"
#include "presentation/sound_manager.h"
#include "progress/parents_lock.h"
#include "run/game_manager.h"
#include "platform/require.h"
#include "store/settings_keys.h"

namespace {

constexpr const char* SWITCH_ON = "switch_on";
constexpr const char* SWITCH_OFF = "switch_off";
constexpr const char* CARET = "|";
constexpr Color IN_PLAY_COLOUR{1, 0.82f, 0.25f, 1};
constexpr Color WAITING_COLOUR{1, 1, 1, 1};

std::string RowPath(int row) { return "Player-" + std::to_string(row); }

// "Player {p}" with the number in its place.
std::string NumberedName(const std::string& pattern, size_t number) {
  std::string name = pattern;
  const size_t at = name.find("{p}");
  // A pattern without the mark still gets its number, at the end: "Player" and 2 make "Player 2".
  if (at == std::string::npos) return name + " " + std::to_string(number);
  return name.replace(at, 3, std::to_string(number));
}

std::string RobotHead(int colour) { return "robot_head#" + std::to_string(colour); }

// Drops the last whole character of UTF-8 text.
void DropLastCharacter(std::string& text) {
  // For "é", bytes C3 A9, the first pass removes A9, a continuation byte, and goes on; the second
  // removes C3 and stops.
  while (!text.empty()) {
    const unsigned char last = static_cast<unsigned char>(text.back());
    text.pop_back();
    if ((last & 0xC0) != 0x80) return;  // not a continuation byte: the character's first byte
  }
}

}  // namespace

// The chooser owns the roster, so the pointer is good only as long as that chooser lives; fetch it
// again after a scene load. It is also null before Awake has built the roster.
PlayerRoster* PlayerChooser::SceneRoster() {
  PlayerChooser* chooser = Scene::FindObjectOfType<PlayerChooser>();
  return chooser && chooser->roster ? chooser->roster.get() : nullptr;
}

bool PlayerChooser::PlayerSwitchOn(const char* key) {
  const PlayerRoster* roster = SceneRoster();
  return roster && roster->PlayerSwitch(key);
}

void PlayerChooser::Awake() {
  roster = std::make_unique<PlayerRoster>(Engine::Current().GetStore(),
                                          Engine::Current().GetSubsystem<ProgressRecord>());
  group = GetComponent<CanvasGroup>();
}

void PlayerChooser::Start() {
  parser = Scene::FindObjectOfType<XMLParser>();
  if (!parser) LOG_ERROR(LogCategory::Menu, "%s needs an XMLParser in the scene", gameObject->Path().c_str());
  Refresh();
}

void PlayerChooser::Update() {
  if (!open) return;
  if (naming) {
    // Space and Enter are the name's while it is typed, not the button the keyboard's focus stood on.
    if (UiSystem* ui = Engine::Current().GetSubsystem<UiSystem>()) ui->DropFocus();
    // Escape ends the typing only; a second one leaves the chooser.
    if (Engine::Current().GetInput().BackKeyDown()) {
      // The return matters: naming is false after this, and the same key press would otherwise
      // reach the check below and close the panel too.
      CancelNaming();
      return;
    }
    TakeTypedName();
  }
  // The language can change on the menu at any time, and the name as it is typed; the labels follow.
  WriteTexts();
  const ParentsLock* lock = Scene::FindObjectOfType<ParentsLock>();
  if (Engine::Current().GetInput().BackKeyDown() && !(lock && lock->IsAsking())) ClickPlayersBackButton();
}

void PlayerChooser::ClickPlayersButton() {
  if (open) return;
  open = true;
  if (CanvasGroup* panel = group.get()) panel->alpha = 1, panel->interactable = panel->blocksRaycasts = true;
  Refresh();
  PlayClick();
}

void PlayerChooser::ClickPlayersBackButton() {
  if (!open) return;
  // This comes before the reload, so the panel does not close with naming still set. The typed
  // name needs no saving here, since TakeTypedName stores each change as it is made.
  StopNaming();
  open = false;
  if (CanvasGroup* panel = group.get()) panel->alpha = 0, panel->interactable = panel->blocksRaycasts = false;
  PlayClick();
  // Every view reads the coming player's scores and robot afresh.
  if (changedPlayer) Engine::Current().LoadScene("Game");
  changedPlayer = false;
}

// The row is looked up in the list as last read, which StopNaming may just have refreshed.
void PlayerChooser::ClickPlayer(int index) {
  StopNaming();
  if (index < 0 || index >= static_cast<int>(players.size())) {
    LOG_WARNING(LogCategory::Menu, "no player in row %d", index);
    return;
  }
  const int64_t before = roster->InPlay();
  // Choose also returns true for the player already in play, so the ids are compared to avoid a
  // needless reload.
  if (roster->Choose(players[static_cast<size_t>(index)].id) && roster->InPlay() != before) changedPlayer = true;
  Refresh();
  PlayClick();
}

void PlayerChooser::ClickAddPlayer() {
  StopNaming();
  // With the lock on, this body runs only once the question is answered, while the click below
  // sounds at once. It uses this, so the chooser must still exist by then.
  ParentsLock::Ask([this] {
    const size_t count = roster->Players().size();
    // With two players there already, the new one is suggested as "Player 3" in colour 2, wrapped
    // round by the number of colour sets.
    const std::string name = NumberedName(parser ? parser->GameText(TEXT_DEFAULT_NAME) : "Player {p}", count + 1);
    const int colour = static_cast<int>(count) % GameManager::NUMBER_OF_ROBOT_COLOR_SETS;
    const int64_t inPlayBefore = roster->InPlay();
    const int64_t added = roster->Add(name, colour);
    if (added == 0) {
      LOG_WARNING(LogCategory::Menu, "no player could be added");
      return;
    }
    // Add has already tried to put the new player in play, so the id from before it is kept for
    // CancelNaming to go back to.
    namingStart = {added, inPlayBefore, ""};
    changedPlayer = true;
    naming = true;
    freshName = true;
    typedName = name;
    Refresh();
  });
  PlayClick();
}

void PlayerChooser::ClickRenamePlayer() {
  // A second press of the button ends the typing and keeps what was typed.
  if (naming) {
    StopNaming();
    return;
  }
  ParentsLock::Ask([this] {
    // The shown name is what gets edited, but the stored one is what Escape restores: for an
    // unnamed first player these differ, as the shown one follows the menu's language. The zero id
    // marks a renaming rather than an adding.
    for (const PlayerRoster::Entry& player : roster->Players())
      if (player.id == roster->InPlay()) typedName = ShownName(player), namingStart = {0, 0, player.name};
    naming = true;
    freshName = true;
    Refresh();
  });
  PlayClick();
}

void PlayerChooser::ClickRemovePlayer() {
  StopNaming();
  // The lock is asked before the first tap arms, not before the second removes, so the confirming
  // time starts only once the question is answered.
  if (Confirming(removeTap)) {
    removeTap = {};
    if (roster->Remove(roster->InPlay())) changedPlayer = true;
    Refresh();
  } else {
    ParentsLock::Ask([this] { Arm(removeTap); });
  }
  WriteTexts();
  PlayClick();
}

void PlayerChooser::ClickRobotColour() {
  StopNaming();
  Store& store = Engine::Current().GetStore();
  // The next colour is counted from the head in the store, and the last one wraps round to 0.
  // SetRobotColour then writes the choice to both the player's file and the store.
  const int colour = (store.GetInt(StoreKey::CHOSEN_HEAD) + 1) % GameManager::NUMBER_OF_ROBOT_COLOR_SETS;
  roster->SetRobotColour(colour);
  changedPlayer = true;
  Refresh();
  PlayClick();
}

void PlayerChooser::ClickWeakFactsBack() {
  roster->SetPlayerSwitch(PlayerRoster::KEY_WEAK_FACTS_BACK, !roster->PlayerSwitch(PlayerRoster::KEY_WEAK_FACTS_BACK));
  Refresh();
  PlayClick();
}

void PlayerChooser::ClickPractiseWeakFacts() {
  roster->SetPlayerSwitch(PlayerRoster::KEY_PRACTISE_WEAK_FACTS,
                          !roster->PlayerSwitch(PlayerRoster::KEY_PRACTISE_WEAK_FACTS));
  Refresh();
  PlayClick();
}

void PlayerChooser::ClickParentsLock() {
  // Anyone may lock; only a grown-up may open the lock for good.
  if (!roster->ParentsLock())
    roster->SetParentsLock(true);
  else
    ParentsLock::Ask([this] { roster->SetParentsLock(false); });
  Refresh();
  PlayClick();
}

void PlayerChooser::ClickClearRecord() {
  StopNaming();
  // This works in the same two steps as the removal, with a tap of its own, so arming one button
  // does not confirm the other. The scores stay, so no reload is asked for.
  if (Confirming(clearTap)) {
    clearTap = {};
    if (ProgressRecord* record = Engine::Current().GetSubsystem<ProgressRecord>())
      record->ClearRecord(roster->InPlay());
  } else {
    ParentsLock::Ask([this] { Arm(clearTap); });
  }
  WriteTexts();
  PlayClick();
}

bool PlayerChooser::Confirming(const SecondTap& tap) const {
  // A zero player means nothing is armed. Changing the player in play ends the confirmation as
  // well as time does: armed at 10.0, it holds for that player until just before 13.0.
  return tap.player != 0 && tap.player == roster->InPlay() && Engine::Current().Time().unscaledTime < tap.until;
}

void PlayerChooser::Arm(SecondTap& tap) {
  tap = {roster->InPlay(), Engine::Current().Time().unscaledTime + CLEAR_CONFIRM_SECONDS};
}

std::string PlayerChooser::ShownName(const PlayerRoster::Entry& player) const {
  // Only the first player under the untouched default name gets a translated one; a name that has
  // been changed is shown as stored.
  if (player.id != ProgressRecord::DEFAULT_PLAYER || player.name != ProgressRecord::DEFAULT_PLAYER_NAME)
    return player.name;
  return parser ? NumberedName(parser->GameText(TEXT_DEFAULT_NAME), 1) : player.name;
}

void PlayerChooser::TakeTypedName() {
  Input& input = Engine::Current().GetInput();
  const bool typing = !input.TypedText().empty() || input.KeyDown("Backspace");
  // The name as it stood is a suggestion: the first key typed starts the child's own.
  std::string name = typing && freshName ? input.TypedText() : typedName + input.TypedText();
  if (typing) freshName = false;
  // A name over the byte limit is refused whole, together with all the text typed this frame, so
  // no character is cut in half.
  if (name.size() > MAX_NAME_BYTES) name = typedName;
  if (input.KeyDown("Backspace")) DropLastCharacter(name);
  if (name != typedName) {
    typedName = name;
    // An emptied name is not kept: the player keeps the last one until something is typed.
    if (!name.empty() && roster->Rename(roster->InPlay(), name)) changedPlayer = true;
  }
  if (input.KeyDown("Return") || input.KeyDown("Keypad Enter")) StopNaming();
}

// Nothing is stored here. If the name was emptied, the refresh brings back the last one that was
// kept.
void PlayerChooser::StopNaming() {
  if (!naming) return;
  naming = false;
  Refresh();  // the name as the record now has it
}

void PlayerChooser::CancelNaming() {
  naming = false;
  if (namingStart.added != 0) {
    // The child who was in play comes back first, so the removal does not hand the turn to the first player.
    if (roster->Choose(namingStart.inPlayBefore)) roster->Remove(namingStart.added);
  } else if (!namingStart.name.empty()) {
    roster->Rename(roster->InPlay(), namingStart.name);
  }
  Refresh();
  PlayClick();
}

void PlayerChooser::Refresh() {
  // Reading the roster opens the file of each player not in play, so this belongs after a change
  // and not in every frame; WriteTexts works from the copy.
  players = roster->Players();
  for (int row = 0; row < ROWS; ++row) SetShown(RowPath(row).c_str(), row < static_cast<int>(players.size()));
  SetShown("AddButton", roster->CanAdd());
  // The default player cannot be removed, which PlayerRoster::Remove enforces too.
  SetShown("RemoveButton", roster->AllowsSeveral() && roster->InPlay() != ProgressRecord::DEFAULT_PLAYER);
  SetShown("RenameButton", roster->AllowsSeveral());
  const ProgressRecord* record = Engine::Current().GetSubsystem<ProgressRecord>();
  SetShown("ClearButton", record && record->IsRecording());
  ShowSwitch("WeakFactsRow/Switch", roster->PlayerSwitch(PlayerRoster::KEY_WEAK_FACTS_BACK));
  ShowSwitch("PractiseRow/Switch", roster->PlayerSwitch(PlayerRoster::KEY_PRACTISE_WEAK_FACTS));
  ShowSwitch("LockRow/Switch", roster->ParentsLock());
  // The menu's button shows whose turn it is: their robot's head in their colour.
  if (GameObject* icon = Scene::Find("Canvas/MenuPanel/PlayersButton/Icon"))
    for (const PlayerRoster::Entry& player : players)
      if (player.id == roster->InPlay())
        if (auto* head = icon->GetComponent<Image>()) head->sprite = {RobotHead(player.robotColour)};
  WriteTexts();
}

void PlayerChooser::WriteTexts() {
  // The rows come before the parser check because stored names can be shown without it; only the
  // fixed labels are left as they are.
  for (size_t row = 0; row < players.size() && row < static_cast<size_t>(ROWS); ++row)
    ShowRow(static_cast<int>(row), players[row]);
  const XMLParser* texts = parser.get();
  if (!texts) return;
  SetLabel("Title", texts->GameText(TEXT_TITLE));
  SetLabel("AddButton/Text", texts->GameText(TEXT_ADD));
  SetLabel("RenameButton/Text", texts->GameText(TEXT_RENAME));
  // As this is worked out anew each frame while the panel is open, the button returns to its usual
  // words by itself once the confirming time runs out.
  SetLabel("RemoveButton/Text", texts->GameText(Confirming(removeTap) ? TEXT_CLEAR_RECORD_SURE : TEXT_REMOVE));
  SetLabel("ColourButton/Text", texts->GameText(TEXT_COLOUR));
  SetLabel("WeakFactsRow/Text", texts->GameText(TEXT_WEAK_FACTS_BACK));
  SetLabel("PractiseRow/Text", texts->GameText(TEXT_PRACTISE));
  SetLabel("LockRow/Text", texts->GameText(TEXT_PARENTS_LOCK));
  SetLabel("ClearButton/Text", texts->GameText(Confirming(clearTap) ? TEXT_CLEAR_RECORD_SURE : TEXT_CLEAR_RECORD));
}

void PlayerChooser::ShowRow(int row, const PlayerRoster::Entry& player) {
  const std::string path = RowPath(row);
  const bool inPlay = player.id == roster->InPlay();
  if (auto* card = Require<Image>(*this, path.c_str())) card->color = inPlay ? IN_PLAY_COLOUR : WAITING_COLOUR;
  if (auto* head = Require<Image>(*this, (path + "/RobotHead").c_str()))
    head->sprite = {RobotHead(player.robotColour)};
  // The row being typed shows the raw text, so an emptied name appears as the caret alone although
  // the roster still holds the last one.
  SetLabel((path + "/Name").c_str(), inPlay && naming ? typedName + CARET : ShownName(player));
}

void PlayerChooser::ShowSwitch(const char* path, bool on) {
  if (auto* image = Require<Image>(*this, path)) image->sprite = {on ? SWITCH_ON : SWITCH_OFF};
}

// This runs for each label in every frame the panel is open, so the text is assigned only when it
// differs.
void PlayerChooser::SetLabel(const char* path, const std::string& text) {
  if (auto* label = Require<Text>(*this, path))
    if (label->text != text) label->text = text;
}

void PlayerChooser::SetShown(const char* path, bool shown) {
  // SetActive is called only on a real change, so a refresh leaves children already in the right
  // state alone.
  if (GameObject* child = RequireChild(*this, path))
    if (child->ActiveSelf() != shown) child->SetActive(shown);
}

void PlayerChooser::PlayClick() {
  if (auto* sounds = Scene::FindObjectOfType<SoundManager>()) sounds->PlaySound(SoundType::BUTTON_CLICK);
}
