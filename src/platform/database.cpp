// The SQLite helper: opening with recovery, statements, transactions. Every failure is logged under "database".
#include "platform/database.h"

#ifdef ZIBBIT_NO_SQLITE
#include "platform/database_none.inc"
#else
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/log.h"
#ifdef __EMSCRIPTEN__
#include "platform/web_page.h"
#endif

namespace {

constexpr LogCategory LOG = LogCategory::Database;
constexpr int MAX_ASIDE_NAMES = 100;  // "file.corrupt", "file.corrupt-1", … before giving up on a name

bool Exists(const std::string& file) {
  std::error_code ec;
  return std::filesystem::exists(file, ec);
}

// A free name beside the file for a copy set aside for `reason`; empty when there is none.
std::string AsideName(const std::string& path, const char* reason) {
  const std::string base = path + "." + reason;
  for (int n = 0; n < MAX_ASIDE_NAMES; ++n) {
    std::string name = n == 0 ? base : base + "-" + std::to_string(n);
    if (!Exists(name)) return name;
  }
  return "";
}

}  // namespace

// ---------------------------------------------------------------- statements

Database::Statement::Statement(Statement&& other) noexcept : statement(other.statement) { other.statement = nullptr; }

Database::Statement& Database::Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    sqlite3_finalize(statement);
    statement = other.statement;
    other.statement = nullptr;
  }
  return *this;
}

Database::Statement::~Statement() { sqlite3_finalize(statement); }

Database::Statement& Database::Statement::Bind(int index, int64_t value) {
  sqlite3_bind_int64(statement, index, value);
  return *this;
}

Database::Statement& Database::Statement::Bind(int index, double value) {
  sqlite3_bind_double(statement, index, value);
  return *this;
}

Database::Statement& Database::Statement::Bind(int index, const std::string& value) {
  sqlite3_bind_text(statement, index, value.c_str(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  return *this;
}

Database::Statement& Database::Statement::Bind(int index, std::optional<int64_t> value) {
  if (value) return Bind(index, *value);
  sqlite3_bind_null(statement, index);
  return *this;
}

bool Database::Statement::Step() {
  if (!statement) return false;
  const int rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE)
    LOG_WARNING(LOG, "a statement failed: %s", sqlite3_errmsg(sqlite3_db_handle(statement)));
  return false;
}

bool Database::Statement::Run() {
  if (!statement) return false;
  const int rc = sqlite3_step(statement);
  if (rc != SQLITE_DONE && rc != SQLITE_ROW)
    LOG_WARNING(LOG, "a statement failed: %s", sqlite3_errmsg(sqlite3_db_handle(statement)));
  Reset();
  return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

void Database::Statement::Reset() {
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
}

bool Database::Statement::IsNull(int column) const { return sqlite3_column_type(statement, column) == SQLITE_NULL; }
int64_t Database::Statement::Int(int column) const { return sqlite3_column_int64(statement, column); }
double Database::Statement::Real(int column) const { return sqlite3_column_double(statement, column); }

std::string Database::Statement::TextAt(int column) const {
  const unsigned char* text = sqlite3_column_text(statement, column);
  return text ? reinterpret_cast<const char*>(text) : "";
}

// ---------------------------------------------------------------- the file

Database::~Database() { Close(); }

void Database::Close() {
  // Statements the caller still holds keep the handle alive until they go (sqlite3_close_v2).
  if (db) sqlite3_close_v2(db);
  db = nullptr;
}

bool Database::OpenFile(int flags) {
  Close();
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    LOG_WARNING(LOG, "cannot open %s: %s", path.c_str(), db ? sqlite3_errmsg(db) : "out of memory");
    Close();
    return false;
  }
  sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
  return true;
}

bool Database::OpenForReading(const std::string& file) {
  path = file;
  if (!Exists(file)) {
    LOG_WARNING(LOG, "there is no %s to read", file.c_str());
    return false;
  }
  return OpenFile(SQLITE_OPEN_READONLY);
}

bool Database::Open(const std::string& file, int newestVersion) {
  path = file;
  // At most two tries: the file found, then a new one in its place after it was moved aside.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const char* reason = "unopenable";
    if (OpenFile(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) {
      sqlite3_busy_timeout(db, LAUNCH_TIMEOUT_MS);
      const Check check = Inspect(newestVersion);
      sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
      if (check == Check::GOOD) return true;
      if (check == Check::LOCKED) break;  // another copy of the game is writing: its file is sound
      reason = check == Check::NEWER ? "newer" : "corrupt";
    }
    Close();
    if (attempt == 0 && !Exists(path)) break;  // nothing to move: the folder itself refuses a new file
    if (attempt == 1 || !MoveAside(reason)) break;
  }
  LOG_ERROR(LOG, "no database at %s; the game goes on without it", path.c_str());
  return false;
}

// A copy of the game started at the same moment may be switching a new file to WAL: SQLite then answers
// busy at once, without its busy handler, so the switch is tried again for as long as a launch may wait.
bool Database::SwitchToWal() {
  constexpr int PAUSE_MS = 10;
  for (int waited = 0;; waited += PAUSE_MS) {
    Statement mode = Prepare("PRAGMA journal_mode=WAL");
    const int rc = mode ? sqlite3_step(mode.statement) : sqlite3_errcode(db);
    if (rc == SQLITE_ROW) return mode.TextAt(0) == "wal";
    if (rc != SQLITE_BUSY || waited >= LAUNCH_TIMEOUT_MS) {
      if (mode) LOG_WARNING(LOG, "a statement failed: %s", sqlite3_errmsg(db));
      return false;
    }
    sqlite3_sleep(PAUSE_MS);
  }
}

Database::Check Database::Inspect(int newestVersion) {
  if (sqlite3_db_readonly(db, "main") == 1) {
    LOG_WARNING(LOG, "%s can only be read", path.c_str());
    return Check::BAD;
  }
  // The journal mode is the first read of the file: a file that is no database fails here.
  if (!SwitchToWal()) {
    if (sqlite3_errcode(db) == SQLITE_BUSY) {
      LOG_WARNING(LOG, "%s is locked by another program", path.c_str());
      return Check::LOCKED;
    }
    LOG_WARNING(LOG, "%s refuses WAL mode", path.c_str());
    return Check::BAD;
  }
  Statement check = Prepare("PRAGMA quick_check");
  if (!check.Step() || check.TextAt(0) != "ok") {
    LOG_WARNING(LOG, "%s failed its integrity check: %s", path.c_str(), check ? check.TextAt(0).c_str() : "");
    return Check::BAD;
  }
  const int version = UserVersion();
  if (version > newestVersion) {
    LOG_WARNING(LOG, "%s comes from a newer game (version %d, this game knows %d)", path.c_str(), version,
                newestVersion);
    return Check::NEWER;
  }
  // NORMAL in WAL mode: a killed process loses nothing committed; only a power cut may lose the last frames.
  return Execute("PRAGMA synchronous=NORMAL") ? Check::GOOD : Check::BAD;
}

bool Database::MoveAside(const char* reason) {
  const std::string aside = AsideName(path, reason);
  std::error_code ec;
  if (aside.empty()) {
    ec = std::make_error_code(std::errc::file_exists);
  } else {
    std::filesystem::rename(path, aside, ec);
  }
  if (ec) {
    LOG_ERROR(LOG, "cannot move %s aside: %s", path.c_str(), ec.message().c_str());
    return false;
  }
  // The journal belongs to the old file: it goes with it, or a new file would replay it.
  std::error_code ignored;
  if (Exists(path + "-wal")) std::filesystem::rename(path + "-wal", aside + "-wal", ignored);
  std::filesystem::remove(path + "-shm", ignored);
  LOG_WARNING(LOG, "moved %s (%s) aside to %s and started a new one", path.c_str(), reason, aside.c_str());
  return true;
}

// ---------------------------------------------------------------- statements on the open file

bool Database::Execute(const char* sql) {
  if (!db) return false;
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) == SQLITE_OK) return true;
  LOG_WARNING(LOG, "%s: %s", path.c_str(), error ? error : sqlite3_errmsg(db));
  sqlite3_free(error);
  return false;
}

Database::Statement Database::Prepare(const char* sql) {
  sqlite3_stmt* statement = nullptr;
  if (!db) return Statement();
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
    LOG_WARNING(LOG, "%s: cannot prepare a statement: %s", path.c_str(), sqlite3_errmsg(db));
    sqlite3_finalize(statement);
    return Statement();
  }
  return Statement(statement);
}

bool Database::Begin() { return Execute("BEGIN IMMEDIATE"); }
bool Database::BeginAtLaunch() {
  sqlite3_busy_timeout(db, LAUNCH_TIMEOUT_MS);
  const bool begun = Begin();
  sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
  return begun;
}
bool Database::Commit() {
  if (!Execute("COMMIT")) return false;
#ifdef __EMSCRIPTEN__
  WebPersistDataFolder();  // in a browser the file is in memory until IndexedDB has a copy
#endif
  return true;
}

void Database::Rollback() {
  if (db && !sqlite3_get_autocommit(db)) Execute("ROLLBACK");
}

int64_t Database::LastInsertId() const { return db ? sqlite3_last_insert_rowid(db) : 0; }

int Database::UserVersion() {
  Statement version = Prepare("PRAGMA user_version");
  return version.Step() ? static_cast<int>(version.Int(0)) : 0;
}

std::vector<std::string> Database::Columns(const std::string& table) {
  std::vector<std::string> names;
  Statement column = Prepare("SELECT name FROM pragma_table_info(?)");
  column.Bind(1, table);
  while (column.Step()) names.push_back(column.TextAt(0));
  return names;
}

bool Database::HasNoTables() {
  Statement count = Prepare("SELECT count(*) FROM sqlite_master WHERE type = 'table'");
  return count.Step() && count.Int(0) == 0;
}

bool Database::StartAfresh(const char* reason, int newestVersion) {
  Close();
  return MoveAside(reason) && Open(path, newestVersion);
}

bool Database::SetUserVersion(int version) {
  return Execute(("PRAGMA user_version=" + std::to_string(version)).c_str());
}

#endif  // ZIBBIT_NO_SQLITE
