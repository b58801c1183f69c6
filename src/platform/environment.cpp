// The launch's surroundings, asked through SDL and the process environment.
#include "platform/environment.h"

#include <cstdlib>

#include <SDL2/SDL.h>

#include "platform/log.h"

void PrepareHeadlessEnvironment(const HeadlessOptions& options) {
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
    if (locales[0].language) result = locales[0].language;
    SDL_free(locales);
  }
  return result;
}
