// The launch's surroundings, asked through SDL and the process environment.
#include "platform/environment.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <SDL2/SDL.h>

#include "platform/log.h"

// Each setenv passes 1 as its last argument, so a value inherited from the shell is replaced.
void PrepareHeadlessEnvironment(const HeadlessOptions& options) {
  // keepDisplay spares only the two SDL variables; the sound driver and the cache folder are set
  // either way.
  if (!options.keepDisplay) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
  }
  setenv("ALSOFT_DRIVERS", options.noSoundBackend ? "none" : "null", 1);
  // Whatever a test or batch run would cache stays out of the user's cache folder.
  setenv("XDG_CACHE_HOME", HEADLESS_CACHE_FOLDER, 1);
}

std::string UserDataFolder() {
  if (char* pref = SDL_GetPrefPath("Zibbit", "zibbit")) {
    std::string dir = pref;
    SDL_free(pref);
    // SDL ends the path with a separator, dropped here so that callers can append "/name".
    if (!dir.empty() && dir.back() == '/') dir.pop_back();
    return dir;
  }
  LOG_WARNING(LogCategory::App,
              "no user data folder (HOME and XDG_DATA_HOME unset); keeping data in the current folder");
  return ".";
}

std::string PreferredLocale() {
  std::string result;
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    // SDL ends the list with an entry whose language is null, so an empty list gives "". One
    // SDL_free releases the whole list.
    if (locales[0].language) result = locales[0].language;
    SDL_free(locales);
  }
  return result;
}

namespace {

// The value of XDG_DOCUMENTS_DIR in a user-dirs.dirs file ("$HOME/Documents" or an absolute path), or "".
std::string DocumentsFromUserDirs(const std::string& home) {
  const char* configHome = getenv("XDG_CONFIG_HOME");
  // An empty XDG_CONFIG_HOME counts as unset.
  const std::string config = configHome && *configHome ? configHome : home + "/.config";
  std::ifstream file(config + "/user-dirs.dirs");
  const std::string key = "XDG_DOCUMENTS_DIR=";
  // If the file cannot be opened, the loop body never runs and the result is "".
  for (std::string line; std::getline(file, line);) {
    if (line.compare(0, key.size(), key) != 0) continue;
    std::string value = line.substr(key.size());
    // Quotes go first so that $HOME stands at the front for the next step: with home "/home/user",
    // "$HOME/Docs" in quotes becomes /home/user/Docs.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (value.compare(0, 5, "$HOME") == 0) value = home + value.substr(5);
    // A relative or empty value is passed over and the search goes on.
    if (!value.empty() && value.front() == '/') return value;
  }
  return "";
}

bool IsFolder(const std::string& path) {
  std::error_code error;
  // The error_code overload returns false for a missing or unreadable path instead of throwing.
  return !path.empty() && std::filesystem::is_directory(path, error);
}

}  // namespace

std::string UserDocumentsFolder(const std::string& fallback) {
  const char* home = getenv("HOME");
  if (home && *home) {
    const std::string named = DocumentsFromUserDirs(home);
    if (IsFolder(named)) return named;
    const std::string plain = std::string(home) + "/Documents";
    if (IsFolder(plain)) return plain;
  }
  return fallback;
}

std::string PathFromHome(const std::string& path) {
  const char* home = getenv("HOME");
  if (!home || !*home) return path;
  std::string folder = home;
  if (folder.back() != '/') folder += '/';
  // The slash added above keeps "/home/user2/a" from matching home "/home/user". The home folder
  // itself, written without a final slash, is returned unchanged.
  return path.compare(0, folder.size(), folder) == 0 ? "~/" + path.substr(folder.size()) : path;
}
