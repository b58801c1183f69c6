// The game's one log: levelled, categorised lines to stderr and to a file in the data folder.
#pragma once

#include <string>

// Levels: Debug = developer detail (off unless asked for); Info = milestones a player would not notice;
// Warning = bad input that was recovered from (the line names the file and what was done); Error = a fault
// that stops a feature or the game.
// A warning or error line is written once per run, however often it recurs (a bad setting met every frame
// would otherwise fill the log). Bytes that are control characters or not UTF-8 are written as \xNN.
enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

// Where a line comes from, printed as its one short name (in quotes below). The engine's parts come first, then
// the game's folders; a new kind of line joins the category it belongs to rather than starting a near-twin.
enum class LogCategory {
  Engine,        // "engine": objects, components, delayed calls and time
  Scene,         // "scene": scene files, loading and the names the game looks up in them
  Physics,       // "physics": bodies, colliders, joints and layers
  Window,        // "window": the window, the display and full screen
  Render,        // "render": the renderer's choice, drawing and screenshots
  Sprite,        // "sprite": pictures and their colour sets
  Text,          // "text": fonts and drawn text
  Ui,            // "ui": widgets and canvas layout
  Animation,     // "animation": animators and their controllers
  Audio,         // "audio": the sound device, clips and the game's choice of sounds
  Store,         // "store": the settings and scores file
  Dump,          // "dump": state dumps
  Web,           // "web": the browser's loop
  Database,      // "database": the SQLite files the engine opens, checks and moves aside
  Speech,        // "speech": text to speech and its voices
  App,           // "app": the launch, the data folder and the final save
  Language,      // "language": language files and the game's texts
  Menu,          // "menu": menu settings and customization
  Run,           // "run": the game manager, scoring and continues
  Questions,     // "questions": question platforms and the arithmetic
  Robot,         // "robot": the robot, its parts and its laser
  Presentation,  // "presentation": floating texts and the blur ghost
  Analytics,     // "analytics": the local analytics log
  Leaderboard,   // "leaderboard": the local leaderboard
  Progress,      // "progress": the record of every answer and its reports
};

// The category's printed name.
const char* LogCategoryName(LogCategory category);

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

void Write(LogLevel level, LogCategory category, const char* format, ...) __attribute__((format(printf, 3, 4)));

}  // namespace Log

#define LOG_DEBUG(category, ...) Log::Write(LogLevel::Debug, category, __VA_ARGS__)
#define LOG_INFO(category, ...) Log::Write(LogLevel::Info, category, __VA_ARGS__)
#define LOG_WARNING(category, ...) Log::Write(LogLevel::Warning, category, __VA_ARGS__)
#define LOG_ERROR(category, ...) Log::Write(LogLevel::Error, category, __VA_ARGS__)
