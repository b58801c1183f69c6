// Pictures: any bytes as an SVG sprite give a texture (the placeholder when refused) no larger than a picture
// may be, at the sizes the game asks for, in both of the cache's raster modes and with a colour set.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <sys/stat.h>

#include <SDL2/SDL.h>

#include "fuzz_support.h"
#include "platform/engine.h"
#include "platform/platform_setup.h"
#include "platform/renderer.h"
#include "platform/resources.h"
#include "platform/sprite_cache.h"

namespace {

constexpr PlatformSettings SMALL_SCREEN{true, 108, 192};
// Widths and heights in pixels as sprites are drawn: tiny, the picture's usual sizes, half a screen.
constexpr float SIZES[][2] = {{1, 1}, {37, 37}, {128, 64}, {270, 480}};

std::string Root() { return Fuzz::ScratchFolder() + "/root"; }

void CheckTexture(SDL_Texture* texture) {
  int w = 0, h = 0;
  Fuzz::Check(texture != nullptr, "no texture, not even the placeholder");
  Fuzz::Check(SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) == 0, "the texture cannot be queried");
  Fuzz::Check(w <= SpriteCache::MAX_RASTER_SIDE && h <= SpriteCache::MAX_RASTER_SIDE,
              "a raster is larger than a picture may be");
}

}  // namespace

// SDL_image's SVG parser loses 16 bytes on some broken attributes (seen with SDL_image alone, no game code), so
// this target looks for crashes and oversized rasters only; the other targets still look for leaks.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Fuzz::Prepare();
  mkdir(Root().c_str(), 0755);
  mkdir((Root() + "/sprites").c_str(), 0755);
  const std::string palettes = Fuzz::ReadFile(std::string(ZIBBIT_RESOURCE_DIR) + "/sprites/palettes.json");
  Fuzz::Check(!palettes.empty(), "the real colour sets are missing");
  Fuzz::WriteFile(Root() + "/sprites/palettes.json", reinterpret_cast<const uint8_t*>(palettes.data()),
                  palettes.size());
  Resources::SetRoot(Root());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Engine engine;
  static const bool platform = InstallPlatformSubsystems(engine, SMALL_SCREEN);
  Fuzz::Check(platform, "the headless platform did not come up");
  Fuzz::WriteFile(Root() + "/sprites/fuzz.svg", data, size);
  for (int exactAfter : {0, 1}) {
    SpriteCache cache(engine.GetSubsystem<Renderer>()->Sdl(), exactAfter);
    for (const char* name : {"fuzz", "fuzz#1"})
      for (const auto& size : SIZES) CheckTexture(cache.Get(Sprite{name}, size[0], size[1]));
  }
  return 0;
}
