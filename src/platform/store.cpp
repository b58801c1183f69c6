// Loads the store forgivingly (a bad line costs only itself) and saves it by atomic replace.
#include "platform/store.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform/log.h"

#ifdef __EMSCRIPTEN__
#include "platform/web_page.h"
#endif

namespace {

constexpr const char* HEADER = "# Zibbit settings and scores\n";
// Ours is well under a kilobyte; anything near this is not our file and must not exhaust memory.
constexpr size_t MAX_FILE_BYTES = 1024 * 1024;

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

// Returns nullptr for a good "key=value" line, otherwise why it was rejected.
const char* ParseEntry(std::string_view line, std::string_view& key, int& value) {
  size_t equals = line.find('=');
  if (equals == std::string_view::npos) return "no '=' in the line";
  key = Trim(line.substr(0, equals));
  if (key.empty()) return "empty key";
  if (!IsValidKey(key)) return "key holds spaces, control or non-ASCII characters";
  if (!ParseInt(Trim(line.substr(equals + 1)), value)) return "value is not a whole 32-bit integer";
  return nullptr;
}

// False when there is nothing to load; a missing file is a fresh install and is not worth a warning.
bool ReadWholeFile(const std::string& path, std::string& content) {
  FILE* file = fopen(path.c_str(), "rb");
  if (!file) {
    if (errno == ENOENT) {
      LOG_INFO("store", "no %s yet; starting with a fresh store", path.c_str());
    } else {
      LOG_WARNING("store", "cannot open %s: %s; starting empty", path.c_str(), strerror(errno));
    }
    return false;
  }
  content.resize(MAX_FILE_BYTES + 1);
  content.resize(fread(content.data(), 1, content.size(), file));
  bool failed = ferror(file);
  int error = errno;
  fclose(file);
  if (failed) {
    LOG_WARNING("store", "cannot read %s: %s; starting empty", path.c_str(), strerror(error));
    return false;
  }
  if (content.size() > MAX_FILE_BYTES) {
    LOG_WARNING("store", "%s is larger than %zu bytes; the rest is ignored", path.c_str(), MAX_FILE_BYTES);
    content.resize(MAX_FILE_BYTES);
  }
  return true;
}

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
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
  std::string temporary = path + ".tmp";
  int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    *step = "creating the .tmp file";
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

}  // namespace

Store::Store(std::string filePath) : path(std::move(filePath)) { Load(); }

bool Store::HasKey(const std::string& key) const { return positions.count(key) != 0; }

int Store::GetInt(const std::string& key, int fallback) const {
  auto found = positions.find(key);
  return found == positions.end() ? fallback : entries[found->second].second;
}

void Store::SetInt(const std::string& key, int value) {
  if (!IsValidKey(key)) {
    LOG_ERROR("store", "refusing to store invalid key \"%s\"", Printable(key).c_str());
    return;
  }
  auto found = positions.find(key);
  if (found == positions.end()) {
    Add(key, value);
  } else if (entries[found->second].second != value) {
    entries[found->second].second = value;
  } else {
    return;
  }
  dirty = true;
}

bool Store::Flush() {
  if (path.empty()) {
    dirty = false;
    return true;
  }
  const char* step = "";
  int error = WriteFileAtomically(path, Serialize(), &step);
  if (error == 0) {
    if (lastWriteError != 0) LOG_INFO("store", "saved %s again", path.c_str());
    dirty = false;
#ifdef __EMSCRIPTEN__
    WebPersistDataFolder();  // in a browser the file is in memory until IndexedDB has a copy
#endif
  } else if (error != lastWriteError) {
    LOG_WARNING("store", "cannot save %s (%s failed): %s; values kept, will retry", path.c_str(), step,
                strerror(error));
  } else {
    LOG_DEBUG("store", "still cannot save %s: %s", path.c_str(), strerror(error));
  }
  lastWriteError = error;
  return error == 0;
}

void Store::FlushIfChanged() {
  if (dirty) Flush();
}

void Store::Load() {
  std::string content;
  if (!ReadWholeFile(path, content)) return;
  std::string_view rest = content;
  for (int lineNumber = 1; !rest.empty(); ++lineNumber) {
    size_t end = rest.find('\n');
    LoadLine(rest.substr(0, end), lineNumber);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
  }
}

void Store::LoadLine(std::string_view line, int lineNumber) {
  std::string_view trimmed = Trim(line);
  if (trimmed.empty() || trimmed.front() == '#') return;
  std::string_view key;
  int value = 0;
  const char* problem = ParseEntry(trimmed, key, value);
  if (problem) {
    LOG_WARNING("store", "%s line %d: %s; line skipped", path.c_str(), lineNumber, problem);
    return;
  }
  std::string name(key);
  if (HasKey(name)) {
    LOG_WARNING("store", "%s line %d: key %s appears again; kept the earlier value %d", path.c_str(),
                lineNumber, name.c_str(), GetInt(name));
    return;
  }
  Add(name, value);
}

void Store::Add(const std::string& key, int value) {
  positions.emplace(key, entries.size());
  entries.emplace_back(key, value);
}

std::string Store::Serialize() const {
  std::string content = HEADER;
  for (const auto& [key, value] : entries) {
    content += key;
    content += '=';
    content += std::to_string(value);
    content += '\n';
  }
  return content;
}
