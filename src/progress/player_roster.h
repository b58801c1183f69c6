// PlayerRoster: the children who play on this device, who of them is in play, and what each keeps of their own.
// The game's store always holds the scores and the robot of the player in play, as it did with one player; each
// player's own copy lives in "zibbit-player-<id>.txt" beside it, kept up to date while they play, and is swapped
// into the store when another child is chosen. The chosen player and the parents' lock are remembered in
// "zibbit-players.txt". Without a record, or with a store that cannot be saved, there is one player only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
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

  // Copies what changed in the store's player keys into the player's own file (call once a frame).
  void KeepInPlayersFile();

  // The player in play's own switches (WeakFactsBack, PractiseWeakFacts), off until switched on.
  bool PlayerSwitch(const char* key) const;
  void SetPlayerSwitch(const char* key, bool on);
  bool ParentsLock() const;
  void SetParentsLock(bool on);

 private:
  std::unique_ptr<Store> OpenPlayerFile(int64_t id) const;
  void OpenInPlay();

  Store& store;
  ProgressRecord* record;
  std::string folder;  // ends in '/'; empty with a store kept in memory
  std::unique_ptr<Store> roster;
  std::unique_ptr<Store> playerFile;  // of the player in play
  // The store's and the player file's revisions when the player file last had the store's keys.
  static constexpr std::pair<uint64_t, uint64_t> NOT_KEPT{UINT64_MAX, UINT64_MAX};
  std::pair<uint64_t, uint64_t> keptAt = NOT_KEPT;
  int64_t inPlay = ProgressRecord::DEFAULT_PLAYER;
};
