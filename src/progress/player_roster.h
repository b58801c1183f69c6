// PlayerRoster: the children who play on this device, who of them is in play, and what each keeps of their own.
// The game's store always holds the scores and the robot of the player in play, as it did with one player; each
// player's own copy lives in "zibbit-player-<id>.txt" beside it, kept up to date while they play, and is swapped
// into the store when another child is chosen. The chosen player and the parents' lock are remembered in
// "zibbit-players.txt". Without a record, or with a store that cannot be saved, there is one player only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "progress/progress_record.h"

class Store;

class PlayerRoster {
 public:
  static constexpr const char* ROSTER_FILE = "zibbit-players.txt";
  static constexpr const char* KEY_CHOSEN = "Chosen";
  static constexpr const char* KEY_PARENTS_LOCK = "ParentsLock";
  // Each player's own settings, beside the copies of the store's keys.
  static constexpr const char* KEY_ROBOT_COLOUR = "RobotColour";
  static constexpr const char* KEY_WEAK_FACTS_BACK = "WeakFactsBack";
  static constexpr const char* KEY_PRACTISE_WEAK_FACTS = "PractiseWeakFacts";

  struct Entry {
    int64_t id = 0;
    std::string name;
    int robotColour = 0;  // a colour set of the robot's customization
  };

  // `record` may be null (no record in this launch). Tells the record who is in play.
  PlayerRoster(Store& store, ProgressRecord* record);
  ~PlayerRoster();

  // The store's keys that each player has their own of: the scores and the robot's colours.
  static const std::vector<const char*>& PlayerKeys();
  static std::string PlayerFileName(int64_t id);
  // The options file of the player in play: the default player keeps the one from before there were players.
  std::string OptionsFileName() const;

  bool AllowsSeveral() const;
  bool CanAdd() const { return AllowsSeveral() && Players().size() < static_cast<size_t>(ProgressRecord::MAX_PLAYERS); }
  std::vector<Entry> Players() const;
  int64_t InPlay() const { return inPlay; }

  // Keeps the leaving player's keys and puts the coming player's into the store; false for an unknown player.
  bool Choose(int64_t id);
  // A new player whose robot wears `robotColour` all over, chosen at once; 0 when none can be added.
  int64_t Add(const std::string& name, int robotColour);
  bool Rename(int64_t id, const std::string& name);
  // The player in play leaves first for the default player; their own file goes with them.
  bool Remove(int64_t id);

  // The player in play's robot wears `colour` (a colour set) all over.
  void SetRobotColour(int colour);

  // The player in play's own switches (WeakFactsBack, PractiseWeakFacts), off until switched on.
  bool PlayerSwitch(const char* key) const;
  void SetPlayerSwitch(const char* key, bool on);
  bool ParentsLock() const;
  void SetParentsLock(bool on);

 private:
  std::unique_ptr<Store> OpenPlayerFile(int64_t id) const;
  // Copies what changed in the store's player keys into the player's own file; runs at each save of the store.
  void KeepInPlayersFile();
  void OpenInPlay();
  void SettleWhoseKeysTheStoreHolds(int64_t chosen, bool launchChose);
  // Puts the player in play's own keys into the store and remembers them as chosen.
  void TakeInPlayersKeys();
  // The player's own copy of a high score never runs ahead of the store's while the store holds their keys: when
  // it does, the players' file names the wrong child (edited by hand, or a launch stopped mid-switch).
  bool StoreHoldsAnotherChild() const;
  // Scores the store's file lost (damaged, deleted) come back from the player in play's own copy of them.
  void TakeBackLostScores();
  // The players' file names the player in play as the one whose keys the store's file holds.
  void RememberInPlay();
  // Before a save of the store: when another copy of the game has put another child's keys in the store's
  // file since, this copy's child's keys win the merge, so neither child takes the other's scores.
  void HoldStoreForInPlay();
  // After a save that took the store's file back for the player in play: the file says so again.
  void RememberStoreTakenBack();

  Store& store;
  ProgressRecord* record;
  std::string folder;  // ends in '/'; empty with a store kept in memory
  std::unique_ptr<Store> roster;
  std::unique_ptr<Store> playerFile;  // of the player in play
  int64_t inPlay = ProgressRecord::DEFAULT_PLAYER;
  std::shared_ptr<std::function<void()>> keepPlayersFile;  // the store's save listener, for as long as we live
  std::shared_ptr<std::function<void()>> holdStore;        // and its listener before each save
  bool takingStoreBack = false;  // the save under way writes over another child's keys
};
