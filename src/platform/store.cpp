// Loads the store forgivingly (a bad line costs only itself, and is kept in a .bak before a save drops it)
// and saves it by atomic replace, merged under a lock with whatever another copy of the game saved.
#include "platform/store.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

#include <algorithm>

#ifndef __EMSCRIPTEN__
#include <sys/file.h>
#endif

#include "platform/log.h"

#ifdef __EMSCRIPTEN__
#include "platform/web_page.h"
#endif

namespace {

using EntryList = std::vector<std::pair<std::string, int>>;

constexpr std::string_view HEADER_LINE = "# Zibbit settings and scores";
// Windows editors put one before the first key.
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
// Ours is well under a kilobyte; anything near this is not our file and must not exhaust memory.
constexpr size_t MAX_FILE_BYTES = 1024 * 1024;
// Refused lines named one by one in the log; a file of garbage gets one line for the rest.
constexpr int MAX_LINES_TOLD = 20;

bool IsKeyChar(char c) { return c > ' ' && c < 0x7f && c != '='; }

bool IsValidKey(std::string_view key) {
  if (key.empty() || key.front() == '#') return false;
  for (char c : key) {
    if (!IsKeyChar(c)) return false;
  }
  return true;
}

// For log lines: a key with a line break must not forge a second line.
std::string Printable(std::string text) {
  for (char& c : text) {
    if (c < ' ' || c >= 0x7f) c = '?';
  }
  return text;
}

// Tabs and '\r' go too, so a file saved by a Windows editor still loads.
std::string_view Trim(std::string_view text) {
  constexpr const char* BLANKS = " \t\r";
  size_t first = text.find_first_not_of(BLANKS);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(BLANKS) - first + 1);
}

bool ParseInt(std::string_view text, int& value) {
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc{} && stop == end;
}

// What a person plainly meant by a hand-edited value: "+4321" and "4321 # best" are 4321.
bool ParseValue(std::string_view text, int& value) {
  size_t hash = text.find('#');
  if (hash != std::string_view::npos && hash > 0 && (text[hash - 1] == ' ' || text[hash - 1] == '\t'))
    text = Trim(text.substr(0, hash));
  if (text.size() > 1 && text[0] == '+' && text[1] >= '0' && text[1] <= '9') text.remove_prefix(1);
  return ParseInt(text, value);
}

// Returns nullptr for a good "key=value" line, otherwise why it was rejected.
const char* ParseEntry(std::string_view line, std::string_view& key, int& value) {
  size_t equals = line.find('=');
  if (equals == std::string_view::npos) return "no '=' in the line";
  key = Trim(line.substr(0, equals));
  if (key.empty()) return "empty key";
  if (!IsValidKey(key)) return "key holds spaces, control or non-ASCII characters";
  if (!ParseValue(Trim(line.substr(equals + 1)), value)) return "value is not a whole 32-bit integer";
  return nullptr;
}

std::string EntryLine(const std::string& key, int value) { return key + '=' + std::to_string(value); }

std::string Serialize(const EntryList& entries) {
  std::string content(HEADER_LINE);
  content += '\n';
  for (const auto& [key, value] : entries) content += EntryLine(key, value) + '\n';
  return content;
}

// A file's entries, and whether saving them would drop or change one of its lines.
class ParsedFile {
 public:
  // `report` logs each refused line with the file and its number.
  ParsedFile(std::string_view content, const std::string& path, bool report) : path(path), report(report) {
    if (content.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK) {
      content.remove_prefix(BYTE_ORDER_MARK.size());
      lossy = true;
    }
    for (int lineNumber = 1; !content.empty(); ++lineNumber) {
      size_t end = content.find('\n');
      ReadLine(content.substr(0, end), lineNumber);
      content = end == std::string_view::npos ? std::string_view{} : content.substr(end + 1);
    }
    if (report && refused > MAX_LINES_TOLD)
      LOG_WARNING(LogCategory::Store, "%s: %d more lines skipped the same way", path.c_str(), refused - MAX_LINES_TOLD);
  }

  EntryList entries;
  bool lossy = false;

 private:
  void ReadLine(std::string_view line, int lineNumber) {
    std::string_view trimmed = Trim(line);
    if (trimmed.empty()) return;
    if (trimmed.front() == '#') {
      lossy = lossy || line != HEADER_LINE;
      return;
    }
    std::string_view key;
    int value = 0;
    if (const char* problem = ParseEntry(trimmed, key, value)) {
      Refuse(lineNumber, problem);
      return;
    }
    std::string name(key);
    if (auto earlier = values.find(name); earlier != values.end()) {
      Refuse(lineNumber,
             ("key " + name + " appears again; kept the earlier value " + std::to_string(earlier->second))
                 .c_str());
      return;
    }
    lossy = lossy || line != EntryLine(name, value);
    values.emplace(name, value);
    entries.emplace_back(name, value);
  }

  void Refuse(int lineNumber, const char* problem) {
    lossy = true;
    if (report && ++refused <= MAX_LINES_TOLD)
      LOG_WARNING(LogCategory::Store, "%s line %d: %s; line skipped", path.c_str(), lineNumber, problem);
  }

  std::string path;
  bool report;
  int refused = 0;
  std::unordered_map<std::string, int> values;  // what each key read so far holds, to find a second line
};

enum class FileState { Missing, Read, Unreadable };

struct FileRead {
  FileState state = FileState::Read;
  int error = 0;           // errno when not read
  bool truncated = false;  // longer than MAX_FILE_BYTES: only the start was read
  std::string content;
};

FileRead ReadWholeFile(const std::string& path) {
  FileRead read;
  FILE* file = fopen(path.c_str(), "rb");
  if (!file) {
    read.error = errno;
    read.state = read.error == ENOENT ? FileState::Missing : FileState::Unreadable;
    return read;
  }
  read.content.resize(MAX_FILE_BYTES + 1);
  read.content.resize(fread(read.content.data(), 1, read.content.size(), file));
  bool failed = ferror(file);
  int error = errno;
  fclose(file);
  if (failed) {
    read.state = FileState::Unreadable;
    read.error = error;
    read.content.clear();
  } else if (read.content.size() > MAX_FILE_BYTES) {
    read.truncated = true;
    read.content.resize(MAX_FILE_BYTES);
  }
  return read;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Unique per process, so two copies of the game never write into one temporary file.
std::string TemporaryFor(const std::string& path) { return path + ".tmp-" + std::to_string(getpid()); }

// write() may stop short or be interrupted; a zero-byte write is reported as EIO.
bool WriteAll(int fd, const std::string& content) {
  size_t done = 0;
  while (done < content.size()) {
    ssize_t written = write(fd, content.data() + done, content.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written == 0) errno = EIO;
    if (written <= 0) return false;
    done += static_cast<size_t>(written);
  }
  return true;
}

// Makes the rename itself durable; some file systems cannot sync a folder and say EINVAL.
bool SyncFolderOf(const std::string& path) {
  int fd = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool synced = fsync(fd) == 0 || errno == EINVAL;
  int error = errno;
  close(fd);
  errno = error;
  return synced;
}

// The only platform file calls, so a web build can swap in its own storage. Returns 0, or the errno of
// the step named in *step. A crash at any point leaves the old or the new whole file at path.
int WriteFileAtomically(const std::string& path, const std::string& content, const char** step) {
  std::string temporary = TemporaryFor(path);
  int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    *step = "creating the temporary file";
    return errno;
  }
  int error = 0;
  if (!WriteAll(fd, content)) {
    *step = "write";
    error = errno;
  } else if (fsync(fd) != 0) {
    *step = "fsync";
    error = errno;
  }
  if (close(fd) != 0 && error == 0) {
    *step = "close";
    error = errno;
  }
  if (error == 0 && rename(temporary.c_str(), path.c_str()) != 0) {
    *step = "rename";
    error = errno;
  }
  if (error != 0) {
    unlink(temporary.c_str());
    return error;
  }
  *step = "folder fsync";
  return SyncFolderOf(path) ? 0 : errno;
}

// Temporary files of saves that were killed halfway. Only called under the save lock, when no other
// copy can be writing one.
void RemoveStaleTemporaries(const std::string& path) {
  namespace fs = std::filesystem;
  const std::string prefix = fs::path(path).filename().string() + ".";
  std::error_code error;
  for (fs::directory_iterator it(FolderOf(path), error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) == 0 && name.find(".tmp") != std::string::npos && it->is_regular_file(error))
      fs::remove(it->path(), error);
  }
}

// Keeps the file as it was beside it (the newest such copy only) before a save drops or changes its lines.
int KeepBackup(const std::string& path, const std::string& content, const char** step) {
  const std::string backup = path + ".bak";
  int error = WriteFileAtomically(backup, content, step);
  if (error != 0) {
    *step = "keeping the .bak copy";
    return error;
  }
  LOG_WARNING(LogCategory::Store, "%s held lines the game could not take as written; kept it as it was in %s",
              path.c_str(), backup.c_str());
  return 0;
}

// Held while a save reads, merges and replaces the file, so two copies of the game take turns. Waiting for
// it blocks: the other copy holds it for one save, a few milliseconds, and the kernel frees it if that copy
// dies. (Polling with a time limit starved one copy while the other saved frame after frame.) The browser
// runs one copy only and has no file locks.
class SaveLock {
 public:
  explicit SaveLock(const std::string& lockPath) {
#ifdef __EMSCRIPTEN__
    (void)lockPath;
#else
    fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
      error = errno;
      return;
    }
    int locked;
    do {
      locked = flock(fd, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
      error = errno;
      close(fd);
      fd = -1;
    }
#endif
  }
  ~SaveLock() {
    if (fd >= 0) close(fd);  // releases the lock
  }
  SaveLock(const SaveLock&) = delete;
  SaveLock& operator=(const SaveLock&) = delete;

  int Error() const { return error; }  // 0 while held

 private:
  int fd = -1;
  int error = 0;
};

}  // namespace

Store::Store(std::string filePath) : path(std::move(filePath)) { Load(); }

bool Store::HasKey(const std::string& key) const { return positions.count(key) != 0; }

bool Store::FromFile(const std::string& key) const {
  auto synced = lastSynced.find(key);
  return synced != lastSynced.end() && HasKey(key) && GetInt(key) == synced->second;
}

int Store::GetInt(const std::string& key, int fallback) const {
  auto found = positions.find(key);
  return found == positions.end() ? fallback : entries[found->second].second;
}

void Store::SetInt(const std::string& key, int value) {
  if (!IsValidKey(key)) {
    LOG_ERROR(LogCategory::Store, "refusing to store invalid key \"%s\"", Printable(key).c_str());
    return;
  }
  auto found = positions.find(key);
  if (found == positions.end()) {
    positions.emplace(key, entries.size());
    entries.emplace_back(key, value);
  } else if (entries[found->second].second != value) {
    entries[found->second].second = value;
  } else {
    return;
  }
  dirty = true;
}

void Store::ReplaceUnusable(const std::string& key, int value) {
  SetInt(key, value);
  backupWanted = backupWanted || HasKey(key);
}

void Store::KeepHighest(const std::string& key) { highestWins.insert(key); }

void Store::SetIntOverHighest(const std::string& key, int value) {
  SetInt(key, value);
  if (HasKey(key)) overHighest.insert(key);
}

bool Store::CanSave() const {
#ifdef __EMSCRIPTEN__
  if (!WebDataFolderKept()) return false;  // the file is written, but only into the page's memory
#endif
  return !saveFailing;
}

bool Store::Flush() {
  if (path.empty()) {
    dirty = false;
    Tell(saveListeners);
    return true;
  }
  Tell(beforeSaveListeners);
  const char* step = "";
  int error = SaveMerged(&step);
  ReportSave(error, step);
  saveFailing = error != 0;
  lastWriteError = error;
  Tell(saveListeners);
  return error == 0;
}

void Store::FlushIfChanged() {
  if (dirty) Flush();
}

void Store::AddSaveListener(const SaveListener& listener) { saveListeners.push_back(listener); }

void Store::AddBeforeSaveListener(const SaveListener& listener) { beforeSaveListeners.push_back(listener); }

void Store::Tell(Listeners& listeners) {
  listeners.erase(std::remove_if(listeners.begin(), listeners.end(),
                                 [](const std::weak_ptr<std::function<void()>>& l) { return l.expired(); }),
                  listeners.end());
  const Listeners listening = listeners;  // a listener may add another while they are told
  for (const std::weak_ptr<std::function<void()>>& weak : listening)
    if (const SaveListener listener = weak.lock()) (*listener)();
}

void Store::ReportSave(int error, const char* step) {
  if (error == 0) {
    if (lastWriteError != 0) LOG_INFO(LogCategory::Store, "saved %s again", path.c_str());
#ifdef __EMSCRIPTEN__
    WebPersistDataFolder();  // in a browser the file is in memory until IndexedDB has a copy
#endif
  } else if (error != lastWriteError) {
    LOG_WARNING(LogCategory::Store, "cannot save %s (%s failed): %s; values kept, will retry", path.c_str(), step,
                strerror(error));
  } else {
    LOG_DEBUG(LogCategory::Store, "still cannot save %s: %s", path.c_str(), strerror(error));
  }
}

int Store::SaveMerged(const char** step) {
  SaveLock lock(path + ".lock");
  if (lock.Error() != 0) {
    *step = "locking the store";
    return lock.Error();
  }
  FileRead disk = ReadWholeFile(path);
  if (disk.state == FileState::Unreadable) {  // never write over what could not be read
    *step = "reading the file first";
    return disk.error;
  }
  ParsedFile parsed(disk.content, path, false);
  if (disk.state == FileState::Read && (parsed.lossy || disk.truncated || backupWanted)) {
    if (int error = KeepBackup(path, disk.content, step)) return error;
  }
  backupWanted = false;
  TellOfChangesElsewhere(parsed.entries);
  if (!temporariesSwept) RemoveStaleTemporaries(path);
  temporariesSwept = true;
  EntryList merged = MergedWith(parsed.entries);
  int error = WriteFileAtomically(path, Serialize(merged), step);
  if (error == 0) Adopt(std::move(merged));
  return error;
}

Store::EntryList Store::MergedWith(const EntryList& onDiskNow) const {
  EntryList merged;
  std::unordered_set<std::string> onDisk;
  for (const auto& [key, theirs] : onDiskNow) {
    onDisk.insert(key);
    auto mine = positions.find(key);
    merged.emplace_back(
        key, mine == positions.end() ? theirs : MergedValue(key, entries[mine->second].second, theirs));
  }
  for (const auto& entry : entries) {
    if (!onDisk.count(entry.first)) merged.push_back(entry);
  }
  return merged;
}

void Store::TellOfChangesElsewhere(const EntryList& onDiskNow) {
  if (changesElsewhereTold) return;
  for (const auto& [key, value] : onDiskNow) {
    auto synced = lastSynced.find(key);
    if (synced != lastSynced.end() && synced->second == value) continue;
    changesElsewhereTold = true;
    LOG_WARNING(LogCategory::Store,
                "%s was saved by another copy of the game (or edited) since this copy read it (%s first); "
                "the changes of both are kept",
                path.c_str(), Printable(key).c_str());
    return;
  }
}

int Store::MergedValue(const std::string& key, int mine, int theirs) const {
  if (overHighest.count(key)) return mine;
  auto synced = lastSynced.find(key);
  const bool addedHere = synced == lastSynced.end();
  if (!addedHere && synced->second == mine) return theirs;  // not changed here
  if (highestWins.count(key)) return std::max(mine, theirs);
  return addedHere ? theirs : mine;
}

void Store::Adopt(EntryList saved) {
  entries = std::move(saved);
  positions.clear();
  lastSynced.clear();
  for (size_t i = 0; i < entries.size(); ++i) {
    positions.emplace(entries[i].first, i);
    lastSynced.emplace(entries[i].first, entries[i].second);
  }
  overHighest.clear();
  dirty = false;
}

void Store::Load() {
  FileRead read = ReadWholeFile(path);
  if (read.state == FileState::Missing) {
    LOG_INFO(LogCategory::Store, "no %s yet; starting with a fresh store", path.c_str());
  } else if (read.state == FileState::Unreadable) {
    saveFailing = true;
    LOG_WARNING(LogCategory::Store,
                "cannot read %s: %s; it is left as it is, and nothing is saved while it cannot be read",
                path.c_str(), strerror(read.error));
  } else {
    if (read.truncated)
      LOG_WARNING(LogCategory::Store, "%s is larger than %zu bytes; the rest is ignored", path.c_str(), MAX_FILE_BYTES);
    Adopt(ParsedFile(read.content, path, true).entries);
  }
  if (access(FolderOf(path).c_str(), W_OK) != 0) {
    saveFailing = true;
    LOG_WARNING(LogCategory::Store, "cannot save into the folder of %s: %s", path.c_str(), strerror(errno));
  }
}
