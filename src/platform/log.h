// The game's one log: levelled, categorised lines to stderr and to a file in the data folder.
#pragma once

#include <string>

// Levels: Debug = developer detail (off unless asked for); Info = milestones a player would not notice;
// Warning = bad input that was recovered from (the line names the file and what was done); Error = a fault
// that stops a feature or the game.
enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

namespace Log {

void SetMinimumLevel(LogLevel level);
LogLevel MinimumLevel();
// Also append every line to this file; an empty path closes it.
void SetFile(const std::string& path);
// Keep the last lines in memory, so tests can check what was reported.
const std::string& Captured();
void ClearCaptured();

void Write(LogLevel level, const char* category, const char* format, ...) __attribute__((format(printf, 3, 4)));

}  // namespace Log

#define LOG_DEBUG(category, ...) Log::Write(LogLevel::Debug, category, __VA_ARGS__)
#define LOG_INFO(category, ...) Log::Write(LogLevel::Info, category, __VA_ARGS__)
#define LOG_WARNING(category, ...) Log::Write(LogLevel::Warning, category, __VA_ARGS__)
#define LOG_ERROR(category, ...) Log::Write(LogLevel::Error, category, __VA_ARGS__)
