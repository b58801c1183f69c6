// PlayerChooser: the menu's panel of who is playing: up to eight children, each a name and a robot colour,
// with their own scores and record; adding, renaming and removing them waits behind the parents' lock. It also
// carries the player's switches for weak facts. A changed player reloads the game scene, so every view shows
// the coming player's scores and robot.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/ref.h"
#include "progress/player_roster.h"

class CanvasGroup;
class XMLParser;

class PlayerChooser : public Component {
 public:
  static constexpr int ROWS = ProgressRecord::MAX_PLAYERS;
  static constexpr size_t MAX_NAME_BYTES = 48;  // about sixteen letters of any script
  static constexpr const char* TEXT_TITLE = "PlayersTitle";
  static constexpr const char* TEXT_DEFAULT_NAME = "PlayerName";  // "Player {p}"
  static constexpr const char* TEXT_ADD = "AddPlayer";
  static constexpr const char* TEXT_RENAME = "RenamePlayer";
  static constexpr const char* TEXT_REMOVE = "RemovePlayer";
  static constexpr const char* TEXT_COLOUR = "RobotColour";
  static constexpr const char* TEXT_WEAK_FACTS_BACK = "WeakFactsBack";
  static constexpr const char* TEXT_PRACTISE = "PractiseWeakFacts";
  static constexpr const char* TEXT_PARENTS_LOCK = "ParentsLock";
  static constexpr const char* TEXT_CLEAR_RECORD = "ClearRecord";
  static constexpr const char* TEXT_CLEAR_RECORD_SURE = "ClearRecordSure";  // "Sure? Tap again"
  // A cleared record or a removed player cannot come back, so either takes a second tap within this many seconds.
  static constexpr double CLEAR_CONFIRM_SECONDS = 3;

  static void Reflect(TypeBuilder<PlayerChooser>& t) {
    t.Method("ClickPlayersButton", &PlayerChooser::ClickPlayersButton)
        .Method("ClickPlayersBackButton", &PlayerChooser::ClickPlayersBackButton)
        .Method("ClickPlayer", &PlayerChooser::ClickPlayer)
        .Method("ClickAddPlayer", &PlayerChooser::ClickAddPlayer)
        .Method("ClickRenamePlayer", &PlayerChooser::ClickRenamePlayer)
        .Method("ClickRemovePlayer", &PlayerChooser::ClickRemovePlayer)
        .Method("ClickRobotColour", &PlayerChooser::ClickRobotColour)
        .Method("ClickWeakFactsBack", &PlayerChooser::ClickWeakFactsBack)
        .Method("ClickPractiseWeakFacts", &PlayerChooser::ClickPractiseWeakFacts)
        .Method("ClickParentsLock", &PlayerChooser::ClickParentsLock)
        .Method("ClickClearRecord", &PlayerChooser::ClickClearRecord);
  }

  // The roster of the scene's chooser; null in a scene without one.
  static PlayerRoster* SceneRoster();
  // A switch of the player in play; off in a scene without a chooser.
  static bool PlayerSwitchOn(const char* key);

  void Awake() override;
  void Start() override;
  void Update() override;

  void ClickPlayersButton();
  void ClickPlayersBackButton();
  // index: the row, in the order of the players' ids.
  void ClickPlayer(int index);
  void ClickAddPlayer();
  void ClickRenamePlayer();
  void ClickRemovePlayer();
  void ClickRobotColour();
  void ClickWeakFactsBack();
  void ClickPractiseWeakFacts();
  void ClickParentsLock();
  // The player in play's runs and answers go; their scores, name and options stay.
  void ClickClearRecord();

  bool IsOpen() const { return open; }
  bool IsNaming() const { return naming; }
  PlayerRoster& Roster() { return *roster; }
  // The name shown for a player: their own, or "Player 2" in the menu's language while they have none.
  std::string ShownName(const PlayerRoster::Entry& player) const;

 private:
  // What Escape during the naming undoes: the player it added, or the name it started from.
  struct NamingStart {
    int64_t added = 0;         // the player the adding made, 0 for a renaming
    int64_t inPlayBefore = 0;  // who was in play before the adding
    std::string name;          // the stored name before the renaming
  };
  // The player whose record or place a second tap takes, until the moment it no longer does.
  struct SecondTap {
    int64_t player = 0;
    double until = 0;
  };

  // Reads the players afresh (after a change) and shows them.
  void Refresh();
  // The words and names as they stand, each frame the panel is open.
  void WriteTexts();
  void ShowRow(int row, const PlayerRoster::Entry& player);
  void ShowSwitch(const char* path, bool on);
  void SetLabel(const char* path, const std::string& text);
  void SetShown(const char* path, bool shown);
  void TakeTypedName();
  void StopNaming();
  // Escape while a name is typed: never mind, no new player, the name as it was.
  void CancelNaming();
  // The player the second tap of `tap` acts on is still in play, and in time.
  bool Confirming(const SecondTap& tap) const;
  void Arm(SecondTap& tap);
  void PlayClick();

  std::unique_ptr<PlayerRoster> roster;
  std::vector<PlayerRoster::Entry> players;  // as last read
  Ref<CanvasGroup> group;
  Ref<XMLParser> parser;
  bool open = false;
  bool naming = false;       // the player in play's name takes what is typed
  bool changedPlayer = false;  // on leaving, the scene reloads for the coming player
  std::string typedName;
  bool freshName = false;  // the name is still the one the naming started with
  NamingStart namingStart;
  SecondTap clearTap;   // clears the record
  SecondTap removeTap;  // removes the player
};
