// The integer key-value file that keeps a child's settings and scores across runs and crashes.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// Keys are printable ASCII without spaces or '=' and not starting with '#'; values are 32-bit ints.
class Store {
 public:
  Store() = default;  // in-memory, no file (tests, fallbacks)
  // Loads the file now; a missing file is a fresh install. Bad lines are logged and skipped.
  explicit Store(std::string filePath);

  bool HasKey(const std::string& key) const;
  int GetInt(const std::string& key, int fallback = 0) const;
  // Visible to GetInt at once; reaches the file at the next flush. An invalid key is logged and ignored.
  void SetInt(const std::string& key, int value);

  // Writes now if a file is set; false (and a log line) on failure, keeping the values for a retry.
  bool Flush();
  // Called at the end of every frame: writes only when something changed since the last good write.
  void FlushIfChanged();

  const std::string& Path() const { return path; }
  // In file order, then new keys in order of first write.
  std::vector<std::pair<std::string, int>> Entries() const { return entries; }

 private:
  void Load();
  void LoadLine(std::string_view line, int lineNumber);
  void Add(const std::string& key, int value);
  std::string Serialize() const;

  std::string path;
  std::vector<std::pair<std::string, int>> entries;
  std::unordered_map<std::string, size_t> positions;  // key -> index in entries
  bool dirty = false;
  int lastWriteError = 0;  // errno of the last failed write, 0 after a good one; repeats are not re-warned
};
