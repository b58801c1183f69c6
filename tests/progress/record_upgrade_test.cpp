// A record written by the first version of the game is upgraded in place: every row stays, each answer gains
// its fact, and the map reads it.

#include <gtest/gtest.h>

#include "platform/database.h"
#include "progress/mastery_map.h"
#include "progress/progress_record.h"
#include "progress/record_test_support.h"
#include "support/temp_folder.h"

namespace {

// Writes a version 1 record by hand from SQL, lets ProgressRecord open and upgrade it, and reads
// the result back through plain queries, the mastery map and the record_test helpers. The steps
// share only the file, and each closes its connection before the next one opens. The schema here
// is a fixed picture of the old layout, so it must not follow later schema changes.
constexpr const char* VERSION_1 = R"(
CREATE TABLE players (id INTEGER PRIMARY KEY, name TEXT NOT NULL, created_at INTEGER NOT NULL);
CREATE TABLE runs (id INTEGER PRIMARY KEY, player_id INTEGER NOT NULL REFERENCES players(id),
  started_at INTEGER NOT NULL, ended_at INTEGER, mode TEXT NOT NULL, score INTEGER NOT NULL DEFAULT 0,
  continued INTEGER NOT NULL DEFAULT 0);
CREATE TABLE answers (id INTEGER PRIMARY KEY, player_id INTEGER NOT NULL REFERENCES players(id),
  run_id INTEGER REFERENCES runs(id), answered_at INTEGER NOT NULL, mode TEXT NOT NULL, operation TEXT NOT NULL,
  left_operand INTEGER NOT NULL, right_operand INTEGER NOT NULL, result INTEGER NOT NULL, hidden_term TEXT NOT NULL,
  shown_result INTEGER, difficulty INTEGER NOT NULL, expected_answer INTEGER NOT NULL, given_answer INTEGER,
  correct INTEGER NOT NULL, helped INTEGER NOT NULL, answer_seconds REAL NOT NULL);
CREATE INDEX answers_by_player ON answers(player_id, operation);
INSERT INTO players VALUES (1, 'Player', 1000);
INSERT INTO runs VALUES (1, 1, 1000, 2000, 'classic', 120, 0);
INSERT INTO answers VALUES (1, 1, 1, 1100, 'classic', 'division', 56, 8, 7, 'result', NULL, 5, 7, 7, 1, 0, 2.5);
INSERT INTO answers VALUES (2, 1, 1, 1200, 'classic', 'multiplication', 6, 7, 42, 'left', NULL, 5, 6, 5, 0, 0, 3);
PRAGMA user_version = 1;
)";

TEST(RecordUpgradeTest, AVersion1RecordKeepsEveryRowAndGainsItsFacts) {
  const TempFolder temp("upgrade");
  const std::string dir = temp.Path();
  const std::string file = dir + "/" + ProgressRecord::FILE_NAME;
  {
    Database old;
    ASSERT_TRUE(old.Open(file, 1));
    ASSERT_TRUE(old.Execute(VERSION_1));
  }
  { ProgressRecord upgraded(dir); }
  {
    Database db;
    ASSERT_TRUE(db.OpenForReading(file));
    EXPECT_EQ(db.UserVersion(), ProgressRecord::SCHEMA_VERSION);
    // VERSION_1 has neither column, so these values come from the upgrade, worked out from each
    // old row.
    Database::Statement facts = db.Prepare("SELECT fact_left, fact_right FROM answers ORDER BY id");
    ASSERT_TRUE(facts.Step());
    EXPECT_EQ(facts.Int(0), 8) << "56 / 8 = 7 is the 8 times table's 7";
    EXPECT_EQ(facts.Int(1), 7);
    ASSERT_TRUE(facts.Step());
    // 6 x 7 = 42 keeps its own operands; neither the hidden left term nor the wrong answer 5
    // changes the fact.
    EXPECT_EQ(facts.Int(0), 6);
    EXPECT_EQ(facts.Int(1), 7);
    // The old schema has only answers_by_player, so a count of 1 means the upgrade made this
    // index.
    Database::Statement index =
        db.Prepare("SELECT COUNT(*) FROM sqlite_master WHERE name = 'answers_by_fact'");
    ASSERT_TRUE(index.Step());
    EXPECT_EQ(index.Int(0), 1);
    const MasteryMap map = MasteryMap::Load(db, ProgressRecord::DEFAULT_PLAYER, {0, 0});
    // Cell indices lie one below the fact's numbers: 8 and 7 are found at 7 and 6. The 1 is the
    // old row's right answer.
    EXPECT_EQ(map.Cell(CalculationType::DIVISION, 7, 6).right, 1);
  }
  const std::vector<record_test::AnswerRow> rows = record_test::Answers(file);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].given, 5);
  EXPECT_DOUBLE_EQ(rows[0].seconds, 2.5);
  ASSERT_EQ(record_test::Runs(file).size(), 1u);
  EXPECT_EQ(record_test::Runs(file)[0].score, 120);
  // The upgraded file takes new answers beside the old ones.
  {
    ProgressRecord record(dir);
    AskedQuestion q;
    q.operation = CalculationType::MULTIPLICATION;
    q.left = 3, q.right = 4, q.result = 12, q.answer = 12;
    // No EndFrame or Close follows: the answer must reach the file when the record is destroyed at
    // the end of this block.
    record.AnswerJudged(q, 12, true, false, 1, 0);
  }
  EXPECT_EQ(record_test::Answers(file).size(), 3u);
}

}  // namespace
