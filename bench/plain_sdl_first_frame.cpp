// The launch benchmark's reference: a plain SDL2 program with the game's window renderer that starts video,
// OpenAL audio and text, draws one label, presents it and quits.
// usage: plain_sdl_first_frame [software|accelerated] [FONT_FILE]   (the game picks software under Xvfb)
#include <cstdio>
#include <cstring>

#include <AL/alc.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

namespace {

constexpr int WIDTH = 540;  // the game's default window
constexpr int HEIGHT = 960;
constexpr int LABEL_SIZE = 48;
constexpr const char* DEFAULT_FONT = "/usr/share/fonts/truetype/andika/Andika-Regular.ttf";

int Fail(const char* what) {
  fprintf(stderr, "plain_sdl_first_frame: %s: %s\n", what, SDL_GetError());
  return 1;
}

// Draws the label centred on the game's sky colour and shows it.
bool DrawFirstFrame(SDL_Renderer* renderer, TTF_Font* font) {
  SDL_Surface* label = TTF_RenderUTF8_Blended(font, "Zibbit", SDL_Color{43, 46, 66, 255});
  SDL_Texture* texture = label ? SDL_CreateTextureFromSurface(renderer, label) : nullptr;
  if (!texture) {
    if (label) SDL_FreeSurface(label);
    return false;
  }
  const SDL_Rect at{(WIDTH - label->w) / 2, (HEIGHT - label->h) / 2, label->w, label->h};
  SDL_SetRenderDrawColor(renderer, 140, 204, 242, 255);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, texture, nullptr, &at);
  SDL_RenderPresent(renderer);
  SDL_DestroyTexture(texture);
  SDL_FreeSurface(label);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const bool software = argc < 2 || std::strcmp(argv[1], "accelerated") != 0;
  const char* fontFile = argc > 2 ? argv[2] : DEFAULT_FONT;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, software ? "0" : "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return Fail("SDL video");
  SDL_Window* window = SDL_CreateWindow("Zibbit reference", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, WIDTH,
                                        HEIGHT, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) return Fail("window");
  SDL_Renderer* renderer =
      SDL_CreateRenderer(window, -1, software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED);
  if (!renderer) return Fail("renderer");
  // Like the game: no sound device is no error, the program just stays silent.
  ALCdevice* device = alcOpenDevice(nullptr);
  ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
  if (context) alcMakeContextCurrent(context);
  if (TTF_Init() != 0) return Fail("SDL_ttf");
  TTF_Font* font = TTF_OpenFont(fontFile, LABEL_SIZE);
  if (!font) return Fail(fontFile);
  const bool drawn = DrawFirstFrame(renderer, font);
  SDL_PumpEvents();
  TTF_CloseFont(font);
  TTF_Quit();
  if (context) {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
  }
  if (device) alcCloseDevice(device);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return drawn ? 0 : Fail("drawing the label");
}
