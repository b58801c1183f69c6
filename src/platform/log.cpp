// Formats log lines once and sends them to stderr, the log file and the capture buffer.
#include "platform/log.h"

#include <cstdarg>
#include <cstdio>

namespace Log {
namespace {

LogLevel minimumLevel = LogLevel::Info;
FILE* file = nullptr;
std::string captured;
constexpr size_t CAPTURE_LIMIT = 64 * 1024;

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

}  // namespace

void SetMinimumLevel(LogLevel level) { minimumLevel = level; }
LogLevel MinimumLevel() { return minimumLevel; }

void SetFile(const std::string& path) {
  if (file) fclose(file);
  file = path.empty() ? nullptr : fopen(path.c_str(), "a");
}

const std::string& Captured() { return captured; }
void ClearCaptured() { captured.clear(); }

void Write(LogLevel level, const char* category, const char* format, ...) {
  if (level < minimumLevel) return;
  char message[1024];
  va_list args;
  va_start(args, format);
  vsnprintf(message, sizeof message, format, args);
  va_end(args);
  char line[1200];
  snprintf(line, sizeof line, "[%s] %s: %s\n", LevelName(level), category, message);
  fputs(line, stderr);
  if (file) {
    fputs(line, file);
    fflush(file);
  }
  if (captured.size() > CAPTURE_LIMIT) captured.erase(0, captured.size() / 2);
  captured += line;
}

}  // namespace Log
