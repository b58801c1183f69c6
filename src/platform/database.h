// A thin SQLite helper: a file that opens or is replaced, prepared statements, and one transaction at a time.
// It knows no table of the game; its callers bring their own schema.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class Database {
 public:
  // A prepared statement; bind from 1, step, read columns from 0. Move-only; finalized on destruction.
  class Statement {
   public:
    Statement() = default;
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    explicit operator bool() const { return statement != nullptr; }
    Statement& Bind(int index, int64_t value);
    Statement& Bind(int index, double value);
    Statement& Bind(int index, const std::string& value);
    Statement& Bind(int index, std::optional<int64_t> value);  // empty binds NULL
    // True while a row is ready; false at the end or on an error (logged).
    bool Step();
    // Step once and reset the bindings for the next use; false on an error.
    bool Run();
    void Reset();
    bool IsNull(int column) const;
    int64_t Int(int column) const;
    double Real(int column) const;
    std::string TextAt(int column) const;

   private:
    friend class Database;
    explicit Statement(sqlite3_stmt* prepared) : statement(prepared) {}
    sqlite3_stmt* statement = nullptr;
  };

  Database() = default;
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  ~Database();

  // Opens or creates `path` for writing, in WAL mode with a short busy timeout. A file that is corrupt, cannot
  // be opened for writing, or carries a user_version above `newestVersion` is moved aside (with a log line) and a
  // new one started in its place. False when no database could be had at all (e.g. a read-only folder).
  bool Open(const std::string& path, int newestVersion);
  // Opens an existing file only to read it; nothing is moved or changed.
  bool OpenForReading(const std::string& path);
  void Close();
  bool IsOpen() const { return db != nullptr; }
  const std::string& Path() const { return path; }

  // A statement of no results, or several separated by ';'. False (logged) on an error.
  bool Execute(const char* sql);
  Statement Prepare(const char* sql);  // empty (logged) on an error

  // BEGIN IMMEDIATE: false when another copy of the game holds the write lock past the busy timeout.
  bool Begin();
  // The same, waiting as long as a launch may for another copy that is setting the file up.
  bool BeginAtLaunch();
  bool Commit();
  void Rollback();

  int64_t LastInsertId() const;
  int UserVersion();
  bool SetUserVersion(int version);
  // The names of a table's columns in order; empty when the file has no such table.
  std::vector<std::string> Columns(const std::string& table);
  // Whether the file holds no table at all (a file just made).
  bool HasNoTables();
  // For a file that opened but is not what its caller keeps (another shape): moved aside for `reason`, with a
  // log line, and a new one opened in its place as Open does. False when no new file could be had.
  bool StartAfresh(const char* reason, int newestVersion);

  // What the log and the busy timeout use: a frame never waits on another writer longer than this.
  static constexpr int BUSY_TIMEOUT_MS = 5;
  // Opening waits this long for another copy of the game started at the same moment: it holds the file for
  // the few milliseconds its first set-up takes, and without the wait one of the two would record nothing.
  static constexpr int LAUNCH_TIMEOUT_MS = 2000;

 private:
  enum class Check { GOOD, BAD, NEWER, LOCKED };
  bool OpenFile(int flags);
  Check Inspect(int newestVersion);
  bool SwitchToWal();
  bool MoveAside(const char* reason);

  sqlite3* db = nullptr;
  std::string path;
};
