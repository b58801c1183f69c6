// The game's one log: levelled, categorised lines to stderr and to a file in the data folder.
#pragma once

#include <string>

// Levels: Debug = developer detail (off unless asked for); Info = milestones a player would not notice;
// Warning = bad input that was recovered from (the line names the file and what was done); Error = a fault
// that stops a feature or the game.
// A warning or error line is written once per run, however often it recurs (a bad setting met every frame
// would otherwise fill the log). Bytes that are control characters or not UTF-8 are written as \xNN.
enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

namespace Log {

// Once the file would grow past this many bytes it becomes PATH.1 (the one older file kept) and a new one starts.
constexpr long FILE_LIMIT = 1024 * 1024;

void SetMinimumLevel(LogLevel level);
LogLevel MinimumLevel();
// Also append every line to this file; an empty path closes it.
void SetFile(const std::string& path, long limitBytes = FILE_LIMIT);
// Keep the last lines in memory, so tests can check what was reported.
const std::string& Captured();
// Forgets the captured lines and which warnings were already written, so a test sees its own.
void ClearCaptured();

void Write(LogLevel level, const char* category, const char* format, ...) __attribute__((format(printf, 3, 4)));

}  // namespace Log

#define LOG_DEBUG(category, ...) Log::Write(LogLevel::Debug, category, __VA_ARGS__)
#define LOG_INFO(category, ...) Log::Write(LogLevel::Info, category, __VA_ARGS__)
#define LOG_WARNING(category, ...) Log::Write(LogLevel::Warning, category, __VA_ARGS__)
#define LOG_ERROR(category, ...) Log::Write(LogLevel::Error, category, __VA_ARGS__)
