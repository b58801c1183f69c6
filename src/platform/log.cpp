// Formats log lines once and sends them to stderr, the log file and the capture buffer.
#include "platform/log.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <functional>
#include <unordered_set>

namespace Log {
namespace {

LogLevel minimumLevel = LogLevel::Info;
std::string captured;
constexpr size_t CAPTURE_LIMIT = 64 * 1024;

struct LogFile {
  FILE* handle = nullptr;
  std::string path;
  long bytes = 0;  // the file's size, kept so that no write has to ask for it
  long limit = FILE_LIMIT;
};
LogFile file;

// Hashes of the warning and error lines written this run; a flood of different ones starts it afresh.
std::unordered_set<size_t> said;
constexpr size_t SAID_LIMIT = 4096;

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

// The well-formed UTF-8 sequences by their first byte, and the range their second byte must fall in.
struct Utf8Lead {
  unsigned char first, last;
  size_t length;
  unsigned char low, high;
};
constexpr Utf8Lead UTF8_LEADS[] = {
    {0xC2, 0xC2, 2, 0xA0, 0xBF},  // from U+00A0: the C1 controls act on terminals as ESC does
    {0xC3, 0xDF, 2, 0x80, 0xBF},
    {0xE0, 0xE0, 3, 0xA0, 0xBF},  // no overlong forms
    {0xE1, 0xEC, 3, 0x80, 0xBF},
    {0xED, 0xED, 3, 0x80, 0x9F},  // no UTF-16 surrogates
    {0xEE, 0xEF, 3, 0x80, 0xBF},
    {0xF0, 0xF0, 4, 0x90, 0xBF},
    {0xF1, 0xF3, 4, 0x80, 0xBF},
    {0xF4, 0xF4, 4, 0x80, 0x8F},  // nothing past U+10FFFF
};

// The length of the printable character at text[0], or 0 for a control or a byte that is not UTF-8.
size_t PrintableCharacterLength(const unsigned char* text) {
  if (text[0] >= 0x20 && text[0] < 0x7F) return 1;
  for (const Utf8Lead& lead : UTF8_LEADS) {
    if (text[0] < lead.first || text[0] > lead.last) continue;
    if (text[1] < lead.low || text[1] > lead.high) return 0;
    for (size_t i = 2; i < lead.length; ++i)
      if ((text[i] & 0xC0) != 0x80) return 0;  // the terminating zero stops a cut-off character here
    return lead.length;
  }
  return 0;
}

std::string Escaped(const char* text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  std::string out;
  for (size_t i = 0; bytes[i] != 0;) {
    const size_t length = PrintableCharacterLength(bytes + i);
    if (length > 0) {
      out.append(text + i, length);
      i += length;
      continue;
    }
    char escape[5];
    snprintf(escape, sizeof escape, "\\x%02X", bytes[i]);
    out += escape;
    ++i;
  }
  return out;
}

bool FirstTimeSaid(const std::string& line) {
  if (said.size() >= SAID_LIMIT) said.clear();
  return said.insert(std::hash<std::string>{}(line)).second;
}

void OpenFile(const char* mode) {
  file.handle = fopen(file.path.c_str(), mode);
  file.bytes = 0;
  if (file.handle && fseek(file.handle, 0, SEEK_END) == 0) file.bytes = ftell(file.handle);
}

// The old file is kept as PATH.1; if it cannot be moved aside, the log starts afresh all the same.
void Rotate() {
  fclose(file.handle);
  const bool moved = std::rename(file.path.c_str(), (file.path + ".1").c_str()) == 0;
  OpenFile(moved ? "a" : "w");
}

void WriteToFile(const std::string& line) {
  if (!file.handle) return;
  if (file.bytes > 0 && file.bytes + static_cast<long>(line.size()) > file.limit) Rotate();
  if (!file.handle) return;
  fputs(line.c_str(), file.handle);
  fflush(file.handle);
  file.bytes += static_cast<long>(line.size());
}

}  // namespace

}  // namespace Log

const char* LogCategoryName(LogCategory category) {
  switch (category) {
    case LogCategory::Engine: return "engine";
    case LogCategory::Scene: return "scene";
    case LogCategory::Physics: return "physics";
    case LogCategory::Window: return "window";
    case LogCategory::Render: return "render";
    case LogCategory::Sprite: return "sprite";
    case LogCategory::Text: return "text";
    case LogCategory::Ui: return "ui";
    case LogCategory::Animation: return "animation";
    case LogCategory::Audio: return "audio";
    case LogCategory::Store: return "store";
    case LogCategory::Dump: return "dump";
    case LogCategory::Web: return "web";
    case LogCategory::Database: return "database";
    case LogCategory::Speech: return "speech";
    case LogCategory::App: return "app";
    case LogCategory::Language: return "language";
    case LogCategory::Menu: return "menu";
    case LogCategory::Run: return "run";
    case LogCategory::Questions: return "questions";
    case LogCategory::Robot: return "robot";
    case LogCategory::Presentation: return "presentation";
    case LogCategory::Analytics: return "analytics";
    case LogCategory::Leaderboard: return "leaderboard";
    case LogCategory::Progress: return "progress";
  }
  return "?";
}

namespace Log {

void SetMinimumLevel(LogLevel level) { minimumLevel = level; }
LogLevel MinimumLevel() { return minimumLevel; }

void SetFile(const std::string& path, long limitBytes) {
  if (file.handle) fclose(file.handle);
  file = {nullptr, path, 0, limitBytes};
  if (path.empty()) return;
  OpenFile("a");
  // Said on the terminal, so whoever looks for the file learns why it is not there.
  if (!file.handle)
    LOG_WARNING(LogCategory::App, "cannot write the log file %s: %s; the log goes to the terminal only",
                path.c_str(), std::strerror(errno));
}

const std::string& Captured() { return captured; }
void ClearCaptured() {
  captured.clear();
  said.clear();
}

void Write(LogLevel level, LogCategory category, const char* format, ...) {
  if (level < minimumLevel) return;
  char message[1024];
  va_list args;
  va_start(args, format);
  vsnprintf(message, sizeof message, format, args);
  va_end(args);
  const std::string line =
      std::string("[") + LevelName(level) + "] " + LogCategoryName(category) + ": " + Escaped(message) + "\n";
  if (level >= LogLevel::Warning && !FirstTimeSaid(line)) return;
  fputs(line.c_str(), stderr);
  WriteToFile(line);
  if (captured.size() > CAPTURE_LIMIT) captured.erase(0, captured.size() / 2);
  captured += line;
}

}  // namespace Log
