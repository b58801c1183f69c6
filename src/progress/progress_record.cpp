// The record's schema, its queue and the one transaction a frame that writes it.
#include "progress/progress_record.h"

#include <algorithm>
#include <chrono>
#include <functional>

#include "platform/database.h"
#include "platform/log.h"
#include "progress/fact.h"
#include "progress/mastery_map.h"

namespace {

constexpr LogCategory LOG = LogCategory::Progress;

// Version 1 (version 2 adds FACT_COLUMNS and FACT_INDEXES). Times are wall-clock milliseconds since 1970; answer_seconds is game time.
constexpr const char* SCHEMA = R"(
CREATE TABLE players (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  created_at INTEGER NOT NULL
);
CREATE TABLE runs (
  id INTEGER PRIMARY KEY,
  player_id INTEGER NOT NULL REFERENCES players(id),
  started_at INTEGER NOT NULL,
  ended_at INTEGER,
  mode TEXT NOT NULL,
  score INTEGER NOT NULL DEFAULT 0,
  continued INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE answers (
  id INTEGER PRIMARY KEY,
  player_id INTEGER NOT NULL REFERENCES players(id),
  run_id INTEGER REFERENCES runs(id),
  answered_at INTEGER NOT NULL,
  mode TEXT NOT NULL,
  operation TEXT NOT NULL,
  left_operand INTEGER NOT NULL,
  right_operand INTEGER NOT NULL,
  result INTEGER NOT NULL,
  hidden_term TEXT NOT NULL,
  shown_result INTEGER,
  difficulty INTEGER NOT NULL,
  expected_answer INTEGER NOT NULL,
  given_answer INTEGER,
  correct INTEGER NOT NULL,
  helped INTEGER NOT NULL,
  answer_seconds REAL NOT NULL
);
CREATE INDEX answers_by_player ON answers(player_id, operation);
)";

// Version 2: the fact each answer practises (a division as the product it undoes), so the mastery map counts
// answers per fact from an index that holds all it reads, instead of working the fact out of every row.
constexpr const char* FACT_COLUMNS = R"(
ALTER TABLE answers ADD COLUMN fact_left INTEGER NOT NULL DEFAULT 0;
ALTER TABLE answers ADD COLUMN fact_right INTEGER NOT NULL DEFAULT 0;
UPDATE answers SET
  fact_left = CASE operation WHEN 'division' THEN right_operand ELSE left_operand END,
  fact_right = CASE operation WHEN 'division' THEN result ELSE right_operand END;
)";
constexpr const char* FACT_INDEXES = R"(
CREATE INDEX answers_by_fact
  ON answers(player_id, operation, fact_left, fact_right, id, helped, correct, answer_seconds);
CREATE INDEX answers_by_time ON answers(player_id, answered_at, helped, correct, answer_seconds, operation);
)";

// The columns each table has had since version 1; version 2 adds FACT_COLUMNS' two to answers.
struct TableShape {
  const char* table;
  std::vector<std::string> columns;
};
const std::vector<TableShape>& VersionOneShape() {
  static const std::vector<TableShape> shape = {
      {"players", {"id", "name", "created_at"}},
      {"runs", {"id", "player_id", "started_at", "ended_at", "mode", "score", "continued"}},
      {"answers",
       {"id", "player_id", "run_id", "answered_at", "mode", "operation", "left_operand", "right_operand", "result",
        "hidden_term", "shown_result", "difficulty", "expected_answer", "given_answer", "correct", "helped",
        "answer_seconds"}}};
  return shape;
}

// What a file lacks of the record's shape for its version ("" when it has it all): a new file holds no
// table, one of version 1 or 2 every table with every column the game reads and writes.
std::string MissingShape(Database& file) {
  const int version = file.UserVersion();
  if (version == 0) return file.HasNoTables() ? "" : "tables but no version";
  for (TableShape table : VersionOneShape()) {
    if (version >= 2 && std::string(table.table) == "answers")
      table.columns.insert(table.columns.end(), {"fact_left", "fact_right"});
    const std::vector<std::string> has = file.Columns(table.table);
    if (has.empty()) return std::string("no table ") + table.table;
    for (const std::string& column : table.columns)
      if (std::find(has.begin(), has.end(), column) == has.end())
        return std::string("no column ") + table.table + "." + column;
  }
  return "";
}

int64_t WallClockMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

const char* ModeName(GameMode mode) {
  switch (mode) {
    case GameMode::CLASSIC: return "classic";
    case GameMode::MULTIPLE_CHOICE: return "multiple_choice";
    case GameMode::TRUE_FALSE: break;
  }
  return "true_false";
}

// The fact of an answer row whose columns 0..3 are operation, left, right and result; none for an unknown name.
std::optional<Fact> FactOfRow(const Database::Statement& row) {
  const std::optional<CalculationType> operation = OperationOfRecordName(row.TextAt(0));
  if (!operation) return std::nullopt;
  return FactOf(*operation, static_cast<int>(row.Int(1)), static_cast<int>(row.Int(2)), static_cast<int>(row.Int(3)));
}

const char* HiddenTermName(const AskedQuestion& question) {
  if (question.mode == GameMode::TRUE_FALSE) return "none";
  switch (question.hidden) {
    case QuestionType::LEFT_HAND: return "left";
    case QuestionType::RIGHT_HAND: return "right";
    case QuestionType::RESULT: break;
  }
  return "result";
}

std::optional<int64_t> Given(const std::optional<int>& given) {
  if (given) return *given;
  return std::nullopt;
}

}  // namespace

struct ProgressRecord::Statements {
  Database::Statement startRun, continueRun, endRun, scoreRun, insertAnswer;
};

ProgressRecord::ProgressRecord(const std::string& dataDir) : ProgressRecord(OpenFile(dataDir)) {}

std::unique_ptr<Database> ProgressRecord::OpenFile(const std::string& dataDir) {
  auto file = std::make_unique<Database>();
  if (!file->Open(dataDir + "/" + FILE_NAME, SCHEMA_VERSION)) return nullptr;
  // A file of another shape (hand-made, another program's, damaged in its tables) would take no answer: it is
  // kept beside the new one, never written into.
  const std::string missing = MissingShape(*file);
  if (missing.empty()) return file;
  LOG_WARNING(LOG, "%s is not a record of answers as this game keeps it (%s)", file->Path().c_str(), missing.c_str());
  if (!file->StartAfresh("unknown", SCHEMA_VERSION)) return nullptr;
  return file;
}

ProgressRecord::ProgressRecord(std::unique_ptr<Database> file) : database(std::move(file)) {
  if (!database || !CreateSchema()) {
    LOG_WARNING(LOG, "answers are not recorded in this launch");
    database.reset();
    return;
  }
  statements = std::make_unique<Statements>();
  Database& db = *database;
  statements->startRun = db.Prepare("INSERT INTO runs(player_id, started_at, mode) VALUES(?, ?, ?)");
  statements->continueRun = db.Prepare("UPDATE runs SET continued = 1 WHERE id = ?");
  statements->endRun = db.Prepare("UPDATE runs SET ended_at = ?, score = ? WHERE id = ?");
  statements->scoreRun = db.Prepare("UPDATE runs SET score = ? WHERE id = ?");
  statements->insertAnswer = db.Prepare(
      "INSERT INTO answers(player_id, run_id, answered_at, mode, operation, left_operand, right_operand, result,"
      " hidden_term, shown_result, difficulty, expected_answer, given_answer, correct, helped, answer_seconds,"
      " fact_left, fact_right) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  // How many it holds already: a browser's reload shows in this line whether the record came back from its storage.
  // The newest answer's number is read from the table's key alone, where counting the rows would read them all at
  // every launch; it is every answer ever recorded, less those cleared from the end.
  Database::Statement newest = db.Prepare("SELECT max(id) FROM answers");
  LOG_INFO(LOG, "recording answers in %s (%lld recorded before)", database->Path().c_str(),
           newest.Step() ? static_cast<long long>(newest.Int(0)) : 0LL);
}

// Whatever the last frame queued is still written: a clean quit loses no answer.
ProgressRecord::~ProgressRecord() { WriteQueued(); }

void ProgressRecord::Close() {
  WriteQueued();
  statements.reset();
  database.reset();
}

bool ProgressRecord::IsRecording() const { return database != nullptr; }

std::string ProgressRecord::FilePath() const { return database ? database->Path() : std::string(); }

bool ProgressRecord::CreateSchema() {
  Database& db = *database;
  const int version = db.UserVersion();
  if (version == SCHEMA_VERSION) return true;
  if (version == 1) return UpgradeFromVersion1();
  // A new file: the tables, the default player and the version, all or nothing.
  if (!db.BeginAtLaunch()) return false;
  // Another copy of the game, started at the same moment, may have set the file up while this one waited.
  if (db.UserVersion() == SCHEMA_VERSION) return db.Commit();
  const std::string player =
      "INSERT INTO players(id, name, created_at) VALUES(" + std::to_string(DEFAULT_PLAYER) + ", '" + DEFAULT_PLAYER_NAME + "', " +
      std::to_string(WallClockMs()) + ");";
  if (db.Execute(SCHEMA) && db.Execute(FACT_COLUMNS) && db.Execute(FACT_INDEXES) && db.Execute(player.c_str()) &&
      db.SetUserVersion(SCHEMA_VERSION) && db.Commit())
    return true;
  db.Rollback();
  return false;
}

// Every row stays; each answer gains its fact. All or nothing, so a failed upgrade leaves version 1 as it was.
bool ProgressRecord::UpgradeFromVersion1() {
  Database& db = *database;
  if (!db.Begin()) return false;
  if (db.Execute(FACT_COLUMNS) && db.Execute(FACT_INDEXES) && db.SetUserVersion(SCHEMA_VERSION) && db.Commit()) {
    LOG_INFO(LOG, "the record of answers was brought up to version %d", SCHEMA_VERSION);
    return true;
  }
  db.Rollback();
  return false;
}

void ProgressRecord::Queue(Entry entry) {
  if (!database) return;
  entry.player = player;
  if (queue.size() >= MAX_QUEUED_ANSWERS) {
    if (!dropWarned) LOG_WARNING(LOG, "%s stays locked; the oldest waiting answers are dropped", FILE_NAME);
    dropWarned = true;
    queue.erase(queue.begin());
  }
  entry.at = WallClockMs();
  queue.push_back(std::move(entry));
}

void ProgressRecord::RunStarted(GameMode mode) {
  Entry entry;
  entry.kind = Entry::Kind::RUN_START;
  entry.mode = mode;
  Queue(std::move(entry));
}

void ProgressRecord::RunContinued() {
  Entry entry;
  entry.kind = Entry::Kind::RUN_CONTINUE;
  Queue(std::move(entry));
}

void ProgressRecord::RunEnded(int score) {
  Entry entry;
  entry.kind = Entry::Kind::RUN_END;
  entry.score = score;
  Queue(std::move(entry));
}

void ProgressRecord::AnswerJudged(const AskedQuestion& question, std::optional<int> given, bool correct,
                                  bool helped, double gameTime, int score) {
  Entry entry;
  entry.answer = {question, given, correct, helped, gameTime - question.askedAt, 0, score};
  Queue(std::move(entry));
}

void ProgressRecord::EndFrame() {
  lastWriteSeconds = 0;
  if (queue.empty()) return;
  const auto start = std::chrono::steady_clock::now();
  WriteQueued();
  lastWriteSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void ProgressRecord::WriteQueued() {
  if (!database || queue.empty()) return;
  // Busy past the short timeout: the queue waits for the next frame rather than stalling this one.
  if (!database->Begin()) return;
  const std::optional<int64_t> runBefore = currentRun;
  for (const Entry& entry : queue) {
    if (!Write(entry)) {
      database->Rollback();
      currentRun = runBefore;
      return;
    }
  }
  if (!database->Commit()) {
    database->Rollback();
    currentRun = runBefore;
    return;
  }
  queue.clear();
  dropWarned = false;
}

bool ProgressRecord::Write(const Entry& entry) {
  Statements& s = *statements;
  switch (entry.kind) {
    case Entry::Kind::RUN_START:
      if (!s.startRun.Bind(1, entry.player).Bind(2, entry.at).Bind(3, std::string(ModeName(entry.mode))).Run())
        return false;
      currentRun = database->LastInsertId();
      return true;
    case Entry::Kind::RUN_CONTINUE:
      return !currentRun || s.continueRun.Bind(1, *currentRun).Run();
    case Entry::Kind::RUN_END: {
      if (!currentRun) return true;
      const int64_t run = *currentRun;
      currentRun.reset();
      return s.endRun.Bind(1, entry.at).Bind(2, static_cast<int64_t>(entry.score)).Bind(3, run).Run();
    }
    case Entry::Kind::ANSWER: break;
  }
  Answer answer = entry.answer;
  answer.answeredAt = entry.at;
  return WriteAnswer(answer, entry.player);
}

bool ProgressRecord::WriteAnswer(const Answer& answer, int64_t answeredBy) {
  Statements& s = *statements;
  const AskedQuestion& q = answer.question;
  std::optional<int64_t> shown;
  if (q.mode == GameMode::TRUE_FALSE) shown = q.shownResult;
  std::optional<int64_t> run = currentRun;
  const Fact fact = FactOf(q.operation, q.left, q.right, q.result);
  const bool inserted = s.insertAnswer.Bind(1, answeredBy)
                            .Bind(2, run)
                            .Bind(3, answer.answeredAt)
                            .Bind(4, std::string(ModeName(q.mode)))
                            .Bind(5, std::string(OperationRecordName(q.operation)))
                            .Bind(6, static_cast<int64_t>(q.left))
                            .Bind(7, static_cast<int64_t>(q.right))
                            .Bind(8, static_cast<int64_t>(q.result))
                            .Bind(9, std::string(HiddenTermName(q)))
                            .Bind(10, shown)
                            .Bind(11, static_cast<int64_t>(q.difficulty))
                            .Bind(12, static_cast<int64_t>(q.answer))
                            .Bind(13, Given(answer.given))
                            .Bind(14, static_cast<int64_t>(answer.correct))
                            .Bind(15, static_cast<int64_t>(answer.helped))
                            .Bind(16, answer.answerSeconds)
                            .Bind(17, static_cast<int64_t>(fact.left))
                            .Bind(18, static_cast<int64_t>(fact.right))
                            .Run();
  // The run's score as it stands, so a launch that ends mid-run still leaves it.
  if (!inserted || !run) return inserted;
  return s.scoreRun.Bind(1, static_cast<int64_t>(answer.scoreAfter)).Bind(2, *run).Run();
}

std::vector<ProgressRecord::Player> ProgressRecord::Players() {
  std::vector<Player> players;
  if (database) {
    Database::Statement row = database->Prepare("SELECT id, name FROM players ORDER BY id");
    while (row.Step()) players.push_back({row.Int(0), row.TextAt(1)});
  }
  if (players.empty()) players.push_back({DEFAULT_PLAYER, DEFAULT_PLAYER_NAME});
  return players;
}

bool ProgressRecord::ChangePlayers(const std::vector<const char*>& statementsInOrder,
                                   const std::function<void(Database::Statement&)>& bind) {
  if (!database) return false;
  WriteQueued();  // what a run queued reaches the file before its players change
  if (!database->Begin()) return false;
  for (const char* sql : statementsInOrder) {
    Database::Statement change = database->Prepare(sql);
    if (change) bind(change);
    if (!change || !change.Run()) {
      database->Rollback();
      return false;
    }
  }
  if (database->Commit()) return true;
  database->Rollback();
  return false;
}

std::optional<int64_t> ProgressRecord::AddPlayer(const std::string& name) {
  if (name.empty() || Players().size() >= static_cast<size_t>(MAX_PLAYERS)) return std::nullopt;
  const int64_t now = WallClockMs();
  if (!ChangePlayers({"INSERT INTO players(name, created_at) VALUES(?, ?)"},
                     [&](Database::Statement& s) { s.Bind(1, name).Bind(2, now); }))
    return std::nullopt;
  return database->LastInsertId();
}

bool ProgressRecord::RenamePlayer(int64_t id, const std::string& name) {
  return !name.empty() && ChangePlayers({"UPDATE players SET name = ? WHERE id = ?"},
                                        [&](Database::Statement& s) { s.Bind(1, name).Bind(2, id); });
}

bool ProgressRecord::RemovePlayer(int64_t id) {
  if (id == DEFAULT_PLAYER) return false;
  if (!ChangePlayers({"DELETE FROM answers WHERE player_id = ?", "DELETE FROM runs WHERE player_id = ?",
                      "DELETE FROM players WHERE id = ?"},
                     [id](Database::Statement& s) { s.Bind(1, id); }))
    return false;
  if (player == id) player = DEFAULT_PLAYER;
  return true;
}

bool ProgressRecord::ClearRecord(int64_t id) {
  if (!ChangePlayers({"DELETE FROM answers WHERE player_id = ?", "DELETE FROM runs WHERE player_id = ?"},
                     [id](Database::Statement& s) { s.Bind(1, id); })) {
    LOG_WARNING(LOG, "the record of player %lld could not be cleared", static_cast<long long>(id));
    return false;
  }
  if (player == id) currentRun.reset();  // its row has gone
  LOG_INFO(LOG, "the record of player %lld was cleared", static_cast<long long>(id));
  return true;
}

bool ProgressRecord::ChoosePlayer(int64_t id) {
  const std::vector<Player> players = Players();
  if (std::none_of(players.begin(), players.end(), [id](const Player& p) { return p.id == id; })) {
    LOG_WARNING(LOG, "there is no player %lld; player %lld stays in play", static_cast<long long>(id),
                static_cast<long long>(player));
    return false;
  }
  player = id;
  playerChosen = true;
  return true;
}

std::vector<Fact> ProgressRecord::FactsMissedInLastRun() {
  std::vector<Fact> facts;
  if (!database) return facts;
  WriteQueued();
  Database::Statement row = database->Prepare(
      "SELECT operation, left_operand, right_operand, result FROM answers WHERE correct = 0"
      " AND run_id = (SELECT MAX(id) FROM runs WHERE player_id = ?) ORDER BY id");
  row.Bind(1, player);
  while (row.Step()) {
    const std::optional<Fact> fact = FactOfRow(row);
    if (fact && std::find(facts.begin(), facts.end(), *fact) == facts.end()) facts.push_back(*fact);
  }
  return facts;
}

std::vector<ProgressRecord::FactHistory> ProgressRecord::FactHistories() {
  std::vector<FactHistory> histories;
  if (!database) return histories;
  WriteQueued();
  Database::Statement row = database->Prepare(
      "SELECT operation, left_operand, right_operand, result, correct, answer_seconds FROM answers"
      " WHERE player_id = ? ORDER BY id DESC");
  row.Bind(1, player);
  while (row.Step()) {
    const std::optional<Fact> fact = FactOfRow(row);
    if (!fact) continue;
    auto known = std::find_if(histories.begin(), histories.end(), [&](const FactHistory& h) { return h.fact == *fact; });
    if (known == histories.end()) known = histories.insert(histories.end(), FactHistory{*fact, {}});
    known->newestFirst.push_back({row.Int(4) != 0, row.Real(5)});
  }
  return histories;
}
