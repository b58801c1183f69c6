// The idle benchmark's reference: a plain SDL2 program with the game's window renderer that shows one frame
// and then only waits for events, as an idle program should; it quits when its window closes or it is killed.
// usage: plain_sdl_idle [software|accelerated]   (the game picks software under Xvfb)
#include <cstdio>
#include <cstring>

#include <SDL2/SDL.h>

namespace {

constexpr int WIDTH = 540;  // the game's default window
constexpr int HEIGHT = 960;

int Fail(const char* what) {
  fprintf(stderr, "plain_sdl_idle: %s: %s\n", what, SDL_GetError());
  return 1;
}

void Show(SDL_Renderer* renderer) {
  SDL_SetRenderDrawColor(renderer, 140, 204, 242, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
}

}  // namespace

int main(int argc, char** argv) {
  const bool software = argc < 2 || std::strcmp(argv[1], "accelerated") != 0;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, software ? "0" : "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return Fail("SDL video");
  SDL_Window* window =
      SDL_CreateWindow("Zibbit idle reference", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, WIDTH, HEIGHT,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) return Fail("window");
  SDL_Renderer* renderer =
      SDL_CreateRenderer(window, -1, software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED);
  if (!renderer) return Fail("renderer");
  Show(renderer);
  SDL_Event event;
  while (SDL_WaitEvent(&event)) {
    if (event.type == SDL_QUIT) break;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) Show(renderer);
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
