// Swapping the store's per-player keys between the store and each player's own file.
#include "progress/player_roster.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "options/player_options.h"
#include "platform/log.h"
#include "platform/store.h"
#include "store/settings_keys.h"

namespace {

constexpr LogCategory LOG = LogCategory::Progress;

const std::vector<const char*>& RobotKeys() {
  using namespace StoreKey;
  static const std::vector<const char*> keys = {CHOSEN_HEAD, CHOSEN_TORSO, CHOSEN_ARM1,
                                                CHOSEN_ARM2, CHOSEN_ARM3,  CHOSEN_ARM4};
  return keys;
}

std::string OptionsFileOf(int64_t player) {
  if (player == ProgressRecord::DEFAULT_PLAYER) return PlayerOptions::FILE_NAME;
  return "zibbit-options-" + std::to_string(player) + ".txt";
}

std::string FolderOf(const Store& store) {
  const std::string& path = store.Path();
  const size_t slash = path.find_last_of('/');
  if (path.empty()) return {};
  return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

}  // namespace

const std::vector<const char*>& PlayerRoster::PlayerKeys() {
  using namespace StoreKey;
  static const std::vector<const char*> keys = {
      LAST_SCORE_CLASSIC, LAST_SCORE_MULTIPLE_CHOICE, LAST_SCORE_TRUE_FALSE, HIGH_SCORE_CLASSIC,
      HIGH_SCORE_MULTIPLE_CHOICE, HIGH_SCORE_TRUE_FALSE, CHOSEN_HEAD, CHOSEN_TORSO, CHOSEN_ARM1, CHOSEN_ARM2,
      CHOSEN_ARM3, CHOSEN_ARM4};
  return keys;
}

std::string PlayerRoster::PlayerFileName(int64_t id) { return "zibbit-player-" + std::to_string(id) + ".txt"; }

std::string PlayerRoster::OptionsFileName() const { return OptionsFileOf(inPlay); }

PlayerRoster::PlayerRoster(Store& store, ProgressRecord* record)
    : store(store), record(record), folder(FolderOf(store)) {
  roster = folder.empty() ? std::make_unique<Store>() : std::make_unique<Store>(folder + ROSTER_FILE);
  // The file names whose keys the store's file holds, which another copy of the game may have changed since this
  // launch chose its child: a scene loaded again keeps the launch's child in play.
  const bool launchChose = record && record->PlayerChosen();
  const int64_t chosen = launchChose ? record->PlayerId()
                                     : roster->GetInt(KEY_CHOSEN, static_cast<int>(ProgressRecord::DEFAULT_PLAYER));
  if (AllowsSeveral() && record->ChoosePlayer(chosen)) inPlay = chosen;
  if (record) record->ChoosePlayer(inPlay);
  OpenInPlay();
  SettleWhoseKeysTheStoreHolds(chosen, launchChose);
  if (!launchChose) TakeBackLostScores();
  KeepInPlayersFile();  // the file starts level with the store, and follows it at each save from here on
  keepPlayersFile = std::make_shared<std::function<void()>>([this] {
    RememberStoreTakenBack();
    KeepInPlayersFile();
  });
  store.AddSaveListener(keepPlayersFile);
  holdStore = std::make_shared<std::function<void()>>([this] { HoldStoreForInPlay(); });
  store.AddBeforeSaveListener(holdStore);
}

PlayerRoster::~PlayerRoster() = default;

// The players' file named `chosen` as the one whose keys the store holds; `inPlay` plays now.
void PlayerRoster::SettleWhoseKeysTheStoreHolds(int64_t chosen, bool launchChose) {
  if (chosen != inPlay && !launchChose && roster->HasKey(KEY_CHOSEN)) {
    LOG_WARNING(LOG, "%s names player %lld, who cannot play in this launch; player %lld plays", roster->Path().c_str(),
                static_cast<long long>(chosen), static_cast<long long>(inPlay));
    roster->ReplaceUnusable(KEY_CHOSEN, static_cast<int>(inPlay));  // the file is kept as .bak before it changes
  }
  // The record no longer knows the remembered player (begun anew, none this launch, or a hand-edited name): the
  // store holds their keys, which their own file has too, and the player now in play's come back from theirs. A
  // player with no file of their own yet (the one child from before there were players) keeps the store's.
  if (chosen != inPlay && !folder.empty()) {
    if (playerFile->Entries().empty())
      RememberInPlay();
    else
      TakeInPlayersKeys();
  } else if (!launchChose && StoreHoldsAnotherChild()) {
    LOG_WARNING(LOG, "%s names player %lld, but %s holds another child's scores; player %lld's come back from %s",
                roster->Path().c_str(), static_cast<long long>(inPlay), store.Path().c_str(),
                static_cast<long long>(inPlay), playerFile->Path().c_str());
    TakeInPlayersKeys();
  }
}

bool PlayerRoster::AllowsSeveral() const {
  return record && record->IsRecording() && !folder.empty() && store.CanSave() && roster->CanSave();
}

std::unique_ptr<Store> PlayerRoster::OpenPlayerFile(int64_t id) const {
  if (folder.empty()) return std::make_unique<Store>();
  return std::make_unique<Store>(folder + PlayerFileName(id));
}

void PlayerRoster::OpenInPlay() {
  // Without the players' file nobody knows whose keys the store holds: no child's own file is written with them.
  if (roster->CanSave()) {
    playerFile = OpenPlayerFile(inPlay);
    return;
  }
  if (!folder.empty())
    LOG_WARNING(LOG, "the players' own files are left as they are while %s cannot be used", roster->Path().c_str());
  playerFile = std::make_unique<Store>();
}

std::vector<PlayerRoster::Entry> PlayerRoster::Players() const {
  std::vector<Entry> entries;
  if (!AllowsSeveral()) {
    entries.push_back({ProgressRecord::DEFAULT_PLAYER, ProgressRecord::DEFAULT_PLAYER_NAME,
                       store.GetInt(StoreKey::CHOSEN_HEAD)});
    return entries;
  }
  for (const ProgressRecord::Player& player : record->Players()) {
    const int colour = player.id == inPlay ? playerFile->GetInt(KEY_ROBOT_COLOUR, store.GetInt(StoreKey::CHOSEN_HEAD))
                                           : OpenPlayerFile(player.id)->GetInt(KEY_ROBOT_COLOUR, 0);
    entries.push_back({player.id, player.name, colour});
  }
  return entries;
}

void PlayerRoster::KeepInPlayersFile() {
  for (const char* key : PlayerKeys())
    if (store.HasKey(key) && (!playerFile->HasKey(key) || playerFile->GetInt(key) != store.GetInt(key)))
      playerFile->SetInt(key, store.GetInt(key));
  playerFile->FlushIfChanged();
}

void PlayerRoster::HoldStoreForInPlay() {
  if (folder.empty()) return;
  // Read only when there (a first launch has none yet), so a save logs no fresh store of its own.
  const std::string path = folder + ROSTER_FILE;
  std::error_code missing;
  const int64_t chosenOnDisk = std::filesystem::exists(path, missing)
                                   ? Store(path).GetInt(KEY_CHOSEN, static_cast<int>(ProgressRecord::DEFAULT_PLAYER))
                                   : ProgressRecord::DEFAULT_PLAYER;
  takingStoreBack = chosenOnDisk != inPlay;
  if (!takingStoreBack) return;
  for (const char* key : PlayerKeys())
    if (store.HasKey(key)) store.SetIntOverHighest(key, store.GetInt(key));
}

void PlayerRoster::RememberStoreTakenBack() {
  if (!takingStoreBack || !store.CanSave()) return;
  takingStoreBack = false;
  roster->SetIntOverHighest(KEY_CHOSEN, static_cast<int>(inPlay));
  roster->Flush();
}

bool PlayerRoster::Choose(int64_t id) {
  if (id == inPlay) return true;
  if (!AllowsSeveral()) return false;
  // The store holds the only copy of the leaving player's scores until their file has them, and the coming
  // player's scores are only in theirs: with either file unusable the swap would lose a score.
  KeepInPlayersFile();
  std::unique_ptr<Store> coming = OpenPlayerFile(id);
  if (!playerFile->CanSave() || !coming->CanSave()) {
    LOG_WARNING(LOG, "player %lld stays in play: %s cannot be used now", static_cast<long long>(inPlay),
                (playerFile->CanSave() ? coming : playerFile)->Path().c_str());
    return false;
  }
  if (!record->ChoosePlayer(id)) return false;
  inPlay = id;
  playerFile = std::move(coming);
  TakeInPlayersKeys();
  LOG_INFO(LOG, "player %lld is in play", static_cast<long long>(id));
  return true;
}

bool PlayerRoster::StoreHoldsAnotherChild() const {
  using namespace StoreKey;
  for (const char* key : {HIGH_SCORE_CLASSIC, HIGH_SCORE_MULTIPLE_CHOICE, HIGH_SCORE_TRUE_FALSE})
    if (store.FromFile(key) && playerFile->HasKey(key) && playerFile->GetInt(key) > store.GetInt(key)) return true;
  return false;
}

void PlayerRoster::TakeBackLostScores() {
  for (const char* key : PlayerKeys()) {
    const bool robotKey = std::any_of(RobotKeys().begin(), RobotKeys().end(),
                                      [key](const char* robot) { return std::string(robot) == key; });
    if (robotKey || store.FromFile(key) || !playerFile->HasKey(key) || playerFile->GetInt(key) == store.GetInt(key))
      continue;
    LOG_WARNING(LOG, "%s had no usable %s; %d taken back from %s", store.Path().c_str(), key, playerFile->GetInt(key),
                playerFile->Path().c_str());
    store.SetInt(key, playerFile->GetInt(key));
  }
}

void PlayerRoster::TakeInPlayersKeys() {
  // A new player's keys are the first-run defaults; none of the leaving player's scores stays with them.
  for (const SettingKey& key : SettingKeys())
    for (const char* own : PlayerKeys())
      if (std::string(own) == key.name) store.SetIntOverHighest(own, playerFile->GetInt(own, key.firstRunDefault));
  // Whose keys the store's file holds is remembered only once they are in it.
  if (store.Flush()) RememberInPlay();
}

void PlayerRoster::RememberInPlay() {
  // A save of the store that took its file over from another child has remembered it already.
  roster->SetInt(KEY_CHOSEN, static_cast<int>(inPlay));
  roster->FlushIfChanged();
}

int64_t PlayerRoster::Add(const std::string& name, int robotColour) {
  if (!CanAdd()) return 0;
  const std::optional<int64_t> id = record->AddPlayer(name);
  if (!id) return 0;
  std::unique_ptr<Store> file = OpenPlayerFile(*id);
  file->SetInt(KEY_ROBOT_COLOUR, robotColour);
  for (const char* organ : RobotKeys()) file->SetInt(organ, robotColour);
  file->Flush();
  Choose(*id);
  return *id;
}

bool PlayerRoster::Rename(int64_t id, const std::string& name) { return AllowsSeveral() && record->RenamePlayer(id, name); }

bool PlayerRoster::Remove(int64_t id) {
  if (!AllowsSeveral() || id == ProgressRecord::DEFAULT_PLAYER) return false;
  if (id == inPlay && !Choose(ProgressRecord::DEFAULT_PLAYER)) return false;
  if (!record->RemovePlayer(id)) return false;
  std::remove((folder + PlayerFileName(id)).c_str());
  std::remove((folder + OptionsFileOf(id)).c_str());
  return true;
}

void PlayerRoster::SetRobotColour(int colour) {
  playerFile->SetInt(KEY_ROBOT_COLOUR, colour);
  playerFile->Flush();
  for (const char* organ : RobotKeys()) store.SetInt(organ, colour);
}

bool PlayerRoster::PlayerSwitch(const char* key) const { return playerFile->GetInt(key, 0) == 1; }

void PlayerRoster::SetPlayerSwitch(const char* key, bool on) {
  playerFile->SetInt(key, on ? 1 : 0);
  playerFile->Flush();
}

bool PlayerRoster::ParentsLock() const { return roster->GetInt(KEY_PARENTS_LOCK, 0) == 1; }

void PlayerRoster::SetParentsLock(bool on) {
  roster->SetInt(KEY_PARENTS_LOCK, on ? 1 : 0);
  roster->Flush();
}
