// The integer key-value file that keeps a child's settings and scores across runs, crashes and second copies.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

// Keys are printable ASCII without spaces or '=' and not starting with '#'; values are 32-bit ints.
// Files beside the store: "<file>.lock" (held while saving), "<file>.bak" (the file as it was before a save
// dropped or changed lines the game could not take in as written) and short-lived "<file>.tmp-<pid>".
class Store {
 public:
  Store() = default;  // in-memory, no file (tests, fallbacks)
  // Loads the file now; a missing file is a fresh install. Bad lines are logged and skipped. A file that
  // exists but cannot be read is never written over: saves fail until it can be read again.
  explicit Store(std::string filePath);

  bool HasKey(const std::string& key) const;
  // Whether the key holds what the file held at the last load or save: false for a key the file lacked (a
  // damaged or deleted file, a fresh install) or held a value the game replaced, and for one set since.
  bool FromFile(const std::string& key) const;
  int GetInt(const std::string& key, int fallback = 0) const;
  // Visible to GetInt at once; reaches the file at the next flush. An invalid key is logged and ignored.
  void SetInt(const std::string& key, int value);
  // For a value from the file that the game cannot use: stored like SetInt, and the file is kept as .bak
  // before the save that replaces the value.
  void ReplaceUnusable(const std::string& key, int value);
  // When another copy of the game saved this key too, a save keeps the higher of the two values.
  void KeepHighest(const std::string& key);
  // Stored like SetInt, and the next save writes it even over a higher value of a KeepHighest key: the value
  // belongs to someone else now (another player's score), not to a second copy's race.
  void SetIntOverHighest(const std::string& key, int value);

  // Writes now if a file is set, merged with what other copies saved meanwhile: a key this store changed
  // since its last load or save keeps its value (one it only added, like a first-run default, yields to a
  // value already saved), every other key takes the file's. False (and a log line) on failure, keeping the
  // values for a retry.
  bool Flush();
  // Called at the end of every frame: writes only when something changed since the last good write.
  void FlushIfChanged();
  // Called after every save, good or failed (each Flush), so that a copy of some keys kept elsewhere follows
  // them without comparing them each frame. Held weakly: it stops being called once its owner lets it go.
  using SaveListener = std::shared_ptr<std::function<void()>>;
  void AddSaveListener(const SaveListener& listener);
  // Called before each save to the file, while the store's values can still be set for the merge (a key set
  // over the highest there wins it). Held weakly, as above.
  void AddBeforeSaveListener(const SaveListener& listener);
  // False while values cannot reach the file: it could not be read, its folder is not writable, or the
  // latest save failed (in a browser: or the browser's storage would not take the data folder). A good save
  // makes it true again.
  bool CanSave() const;

  const std::string& Path() const { return path; }
  // In file order, then new keys in order of first write.
  std::vector<std::pair<std::string, int>> Entries() const { return entries; }

 private:
  using EntryList = std::vector<std::pair<std::string, int>>;

  void Load();
  // Takes the values that are now in the file as the store's own and as the base of the next merge.
  void Adopt(EntryList saved);
  EntryList MergedWith(const EntryList& onDiskNow) const;
  // Says once, in the log, that a save found values that this copy neither read nor wrote.
  void TellOfChangesElsewhere(const EntryList& onDiskNow);
  int MergedValue(const std::string& key, int mine, int theirs) const;
  // Returns 0, or the errno of the step named in *step.
  int SaveMerged(const char** step);
  void ReportSave(int error, const char* step);
  using Listeners = std::vector<std::weak_ptr<std::function<void()>>>;
  static void Tell(Listeners& listeners);

  std::string path;
  EntryList entries;
  std::unordered_map<std::string, size_t> positions;  // key -> index in entries
  std::unordered_map<std::string, int> lastSynced;    // the file's values at the last load or good save
  std::unordered_set<std::string> highestWins;
  std::unordered_set<std::string> overHighest;  // set by SetIntOverHighest since the last save
  bool dirty = false;
  bool saveFailing = false;   // the file cannot be read, the folder is not writable or the latest save failed
  bool backupWanted = false;  // a value from the file was replaced; keep the file before rewriting it
  bool temporariesSwept = false;
  bool changesElsewhereTold = false;
  int lastWriteError = 0;  // errno of the last failed write, 0 after a good one; repeats are not re-warned
  Listeners saveListeners;
  Listeners beforeSaveListeners;
};
