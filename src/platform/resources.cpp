// Resource lookup relative to one root folder.
#include "platform/resources.h"

#include <SDL2/SDL.h>

#include <sys/stat.h>

namespace Resources {
namespace {
std::string root = ZIBBIT_RESOURCE_DIR;

bool IsFolder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
}  // namespace

void SetRoot(const std::string& folder) { root = folder; }
const std::string& Root() { return root; }

std::string DefaultRoot(const char* argv0) {
  if (const char* env = SDL_getenv("ZIBBIT_RESOURCES")) return env;
  // Installed: <prefix>/bin/zibbit finds <prefix>/share/zibbit/resources, however it was started.
  std::string binDir;
  if (char* base = SDL_GetBasePath()) {
    binDir = base;
    SDL_free(base);
  } else if (argv0 && std::string(argv0).rfind('/') != std::string::npos) {
    std::string self = argv0;
    binDir = self.substr(0, self.rfind('/') + 1);
  }
  if (!binDir.empty() && IsFolder(binDir + "../share/zibbit/resources/scenes")) return binDir + "../share/zibbit/resources";
  return ZIBBIT_RESOURCE_DIR;
}

std::string Path(const std::string& name) {
  if (!name.empty() && name[0] == '/') return name;
  return root + "/" + name;
}

bool ReadText(const std::string& name, std::string& out) {
  SDL_RWops* file = SDL_RWFromFile(Path(name).c_str(), "rb");
  if (!file) return false;
  // Sized first and read in one go: the scenes are hundreds of kilobytes, and growing the text piece by piece
  // copied them over and over.
  const Sint64 size = SDL_RWsize(file);
  out.assign(size > 0 ? static_cast<size_t>(size) : 0, '\0');
  size_t filled = out.empty() ? 0 : SDL_RWread(file, out.data(), 1, out.size());
  out.resize(filled);
  char buffer[8192];  // a file that grew since it was sized, or a stream of no known size
  size_t got;
  while ((got = SDL_RWread(file, buffer, 1, sizeof buffer)) > 0) out.append(buffer, got);
  SDL_RWclose(file);
  return true;
}

bool Exists(const std::string& name) {
  SDL_RWops* file = SDL_RWFromFile(Path(name).c_str(), "rb");
  if (!file) return false;
  SDL_RWclose(file);
  return true;
}

}  // namespace Resources
