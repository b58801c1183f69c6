// What a launch asks of its surroundings before the engine starts: headless drivers, the user's data folder
// and the preferred language.
#pragma once

#include <string>

struct HeadlessOptions {
  // Leaves the display alone, for benchmarks that open a real window beside their headless frames.
  bool keepDisplay = false;
  // No sound backend at all rather than OpenAL's null device, which costs more to open than a scene load.
  bool noSoundBackend = false;
};

// Where headless launches keep what they cache.
constexpr const char* HEADLESS_CACHE_FOLDER = "/tmp/zibbit-headless-cache";

// No display, software drawing and no sound card, and a cache folder of its own. Must run before SDL or OpenAL first look at their drivers:
// OpenAL reads its choice once.
void PrepareHeadlessEnvironment(const HeadlessOptions& options = {});

// The game's folder in the user's data folder (made if missing, no trailing '/'); the current folder, logged,
// when the system gives none.
std::string UserDataFolder();

// The device's preferred language as a locale string such as "pt_BR" (LANGUAGE and LANG on Linux), or "".
std::string PreferredLocale();

// Where a report for grown-ups is saved: the user's documents folder as XDG names it (XDG_DOCUMENTS_DIR in
// ~/.config/user-dirs.dirs), else ~/Documents when it exists, else `fallback` (the game's data folder).
std::string UserDocumentsFolder(const std::string& fallback);

// `path` with the user's home folder written as "~" ("~/Documents/zibbit-report.html"), as a terminal and a
// file manager's path bar show it; a path outside the home folder is returned as it is.
std::string PathFromHome(const std::string& path);
