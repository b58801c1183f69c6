// ProgressRecord: the private record of every answer and run, kept in zibbit-progress.sqlite in the data folder.
// Answers are queued during a frame and written in one transaction as the frame ends; a record that cannot be
// had (read-only folder, no SQLite in this build) leaves the game playing and records nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/subsystem.h"
#include "run/game_types.h"

class Database;

class ProgressRecord : public Subsystem {
 public:
  static constexpr int SCHEMA_VERSION = 2;  // PRAGMA user_version of the file
  static constexpr int64_t DEFAULT_PLAYER = 1;  // everyone plays as this player until there is a chooser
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

  explicit ProgressRecord(const std::string& dataDir);
  ~ProgressRecord() override;

  bool IsRecording() const;
  // The player whose answers are recorded and shown.
  int64_t PlayerId() const;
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
  // Seconds the last EndFrame spent writing (0 when it had nothing to write), for the benchmark.
  double LastWriteSeconds() const { return lastWriteSeconds; }

 private:
  // One change to write, in the order the game made them: a run's rows come before its answers.
  struct Entry {
    enum class Kind { RUN_START, RUN_CONTINUE, RUN_END, ANSWER } kind = Kind::ANSWER;
    GameMode mode = GameMode::CLASSIC;  // of a run start
    int score = 0;                      // of a run end
    int64_t at = 0;                     // wall clock, milliseconds since 1970
    Answer answer;                      // of an answer
  };
  struct Statements;

  bool CreateSchema();
  bool UpgradeFromVersion1();
  void Queue(Entry entry);
  void WriteQueued();
  bool Write(const Entry& entry);
  bool WriteAnswer(const Answer& answer);

  std::unique_ptr<Database> database;
  std::unique_ptr<Statements> statements;
  std::vector<Entry> queue;
  std::optional<int64_t> currentRun;  // the row of the run being played, once written
  bool dropWarned = false;
  double lastWriteSeconds = 0;
};
