// ProgressRecord: the private record of every answer and run, kept in zibbit-progress.sqlite in the data folder.
// Answers are queued during a frame and written in one transaction as the frame ends; a record that cannot be
// had (read-only folder, no SQLite in this build) leaves the game playing and records nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/database.h"
#include "platform/subsystem.h"
#include "progress/fact.h"
#include "progress/mastery_rules.h"
#include "run/game_types.h"

class ProgressRecord : public Subsystem {
 public:
  static constexpr int SCHEMA_VERSION = 2;  // PRAGMA user_version of the file
  static constexpr int64_t DEFAULT_PLAYER = 1;  // who plays until a child is chosen; never removed
  static constexpr const char* DEFAULT_PLAYER_NAME = "Player";  // the default player's, until renamed
  static constexpr int MAX_PLAYERS = 8;
  // Answers waiting while another program holds the file; past this the oldest are dropped (logged once).
  static constexpr size_t MAX_QUEUED_ANSWERS = 10000;
  static constexpr const char* FILE_NAME = "zibbit-progress.sqlite";

  struct Answer {
    AskedQuestion question;
    std::optional<int> given;  // none when a classic box fell past unanswered, or the continue answered it
    bool correct = false;
    bool helped = false;       // answered by the continue, not by the player
    double answerSeconds = 0;  // game time from the question's appearance to its answer
    int64_t answeredAt = 0;    // wall clock, milliseconds since 1970 (may run backwards with the clock)
    int scoreAfter = 0;        // the run's score once this answer counted
  };

  struct Player {
    int64_t id = 0;
    std::string name;
  };
  // Every answer the player in play gave to one fact, newest first.
  struct FactHistory {
    Fact fact;
    std::vector<FactOutcome> newestFirst;
  };

  explicit ProgressRecord(const std::string& dataDir);
  // The same record made in two steps, for a start cut into short tasks: the data folder's file opened
  // (null, logged, when it cannot be had), then the record made on it: its tables (on a first launch) and
  // statements.
  static std::unique_ptr<Database> OpenFile(const std::string& dataDir);
  explicit ProgressRecord(std::unique_ptr<Database> file);
  ~ProgressRecord() override;

  bool IsRecording() const;

  // --- players: the runs and answers from now on are the chosen player's ---
  int64_t PlayerId() const { return player; }
  // By id; the default player alone when nothing is recorded.
  std::vector<Player> Players();
  // The new player's id; none at MAX_PLAYERS, for an empty name, or when the record cannot be written.
  std::optional<int64_t> AddPlayer(const std::string& name);
  bool RenamePlayer(int64_t id, const std::string& name);
  // Every run and answer of the player goes with it; the default player cannot be removed.
  bool RemovePlayer(int64_t id);
  // Every run and answer of the player goes, the player stays (the default player too); false when nothing
  // could be deleted.
  bool ClearRecord(int64_t id);
  // False (and the player in play stays) for an id that is not in the list.
  bool ChoosePlayer(int64_t id);
  // Whether a player was chosen since the record was opened: the launch's child, kept across scene loads.
  bool PlayerChosen() const { return playerChosen; }

  // --- what the player in play knows ---
  // The facts answered wrong or let fall past in the player's latest run, oldest first, each once.
  std::vector<Fact> FactsMissedInLastRun();
  // Every fact the player has answered, in no particular order.
  std::vector<FactHistory> FactHistories();
  // The record's file, for readers beside the writer (the Progress view, the reports); "" when not recording.
  std::string FilePath() const;
  void RunStarted(GameMode mode);
  void RunContinued();
  void RunEnded(int score);
  // `gameTime` is now, in game seconds; the score is the run's after this answer.
  void AnswerJudged(const AskedQuestion& question, std::optional<int> given, bool correct, bool helped,
                    double gameTime, int score);

  // Writes what this frame queued, in one transaction.
  void EndFrame() override;
  // Writes what is queued and closes the file; nothing is recorded after.
  void Close();
  // Seconds the last EndFrame spent writing (0 when it had nothing to write), for the benchmark.
  double LastWriteSeconds() const { return lastWriteSeconds; }

 private:
  // One change to write, in the order the game made them: a run's rows come before its answers.
  struct Entry {
    enum class Kind { RUN_START, RUN_CONTINUE, RUN_END, ANSWER } kind = Kind::ANSWER;
    GameMode mode = GameMode::CLASSIC;  // of a run start
    int score = 0;                      // of a run end
    int64_t at = 0;                     // wall clock, milliseconds since 1970
    int64_t player = DEFAULT_PLAYER;    // who was in play when it was queued
    Answer answer;                      // of an answer
  };
  struct Statements;

  bool CreateSchema();
  bool UpgradeFromVersion1();
  void Queue(Entry entry);
  void WriteQueued();
  bool Write(const Entry& entry);
  bool WriteAnswer(const Answer& answer, int64_t answeredBy);
  // Runs each statement, its values bound by `bind`, all in one transaction, after what the frames queued.
  bool ChangePlayers(const std::vector<const char*>& statementsInOrder,
                     const std::function<void(Database::Statement&)>& bind);

  std::unique_ptr<Database> database;
  std::unique_ptr<Statements> statements;
  std::vector<Entry> queue;
  std::optional<int64_t> currentRun;  // the row of the run being played, once written
  int64_t player = DEFAULT_PLAYER;
  bool playerChosen = false;
  bool dropWarned = false;
  double lastWriteSeconds = 0;
};
