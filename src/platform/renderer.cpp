// Draws each frame: the world through its cameras, then the UI overlay; writes screenshots.
#include "platform/renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/sprite_cache.h"
#include "platform/text_renderer.h"

namespace {

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); }

}  // namespace

Renderer::Renderer(Engine& engine, SDL_Window* window) : engine(engine), window(window) {
  if (window)
    CreateForWindow();
  else
    CreateHeadless();
  sprites = std::make_unique<SpriteCache>(sdl);
  texts = std::make_unique<TextRenderer>(sdl);
}

Renderer::~Renderer() {
  texts.reset();
  sprites.reset();
  if (sdl) SDL_DestroyRenderer(sdl);
  if (offscreen) SDL_FreeSurface(offscreen);
}

void Renderer::CreateHeadless() {
  offscreen = SDL_CreateRGBSurfaceWithFormat(0, engine.ScreenWidth(), engine.ScreenHeight(), 32, SDL_PIXELFORMAT_ARGB8888);
  if (!offscreen) {
    LOG_ERROR("render", "cannot make the offscreen surface: %s", SDL_GetError());
    return;
  }
  sdl = SDL_CreateSoftwareRenderer(offscreen);
  if (!sdl) LOG_ERROR("render", "cannot make the software renderer: %s", SDL_GetError());
  SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
}

void Renderer::CreateForWindow() {
  backend = Backend::Accelerated;
  sdl = SDL_CreateRenderer(window, -1, 0);
  if (!sdl) LOG_ERROR("render", "cannot make a renderer for the window: %s", SDL_GetError());
  SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
}

void Renderer::SetOverlay(std::function<void(Renderer&)> drawer) { overlay = std::move(drawer); }

bool Renderer::Drawing() const { return drawing; }

int Renderer::OutputWidth() const {
  int w = engine.ScreenWidth(), h = 0;
  if (sdl) SDL_GetRendererOutputSize(sdl, &w, &h);
  return w;
}

int Renderer::OutputHeight() const {
  int w = 0, h = engine.ScreenHeight();
  if (sdl) SDL_GetRendererOutputSize(sdl, &w, &h);
  return h;
}

void Renderer::Render() {
  if (!sdl) return;
  if (!window && engine.PendingScreenshot().empty()) return;
  DrawFrame();
  if (!engine.PendingScreenshot().empty()) WriteScreenshot();
  Present();
}

void Renderer::DrawFrame() {
  drawing = true;
  SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
  SDL_RenderClear(sdl);
  DrawWorld();
  if (overlay) overlay(*this);
  drawing = false;
}

void Renderer::DrawWorld() {}

void Renderer::Present() {
  if (window) SDL_RenderPresent(sdl);
}

void Renderer::WriteScreenshot() {
  const std::string path = engine.PendingScreenshot();
  engine.ClearScreenshotRequest();
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, OutputWidth(), OutputHeight(), 32, SDL_PIXELFORMAT_ARGB8888);
  if (!shot || SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) != 0 ||
      IMG_SavePNG(shot, path.c_str()) != 0)
    LOG_ERROR("render", "cannot write the screenshot %s: %s", path.c_str(), SDL_GetError());
  else
    LOG_INFO("render", "screenshot written to %s", path.c_str());
  if (shot) SDL_FreeSurface(shot);
}

void Renderer::FillRect(const ScreenRect& dst, Color color) {
  SDL_SetRenderDrawColor(sdl, Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a));
  const SDL_FRect r{dst.x, dst.y, dst.w, dst.h};
  SDL_RenderFillRectF(sdl, &r);
}

void Renderer::DrawSprite(const Sprite& sprite, const ScreenRect& dst, Color tint, float angleDegrees, float pivotX,
                          float pivotY) {
  SDL_Texture* texture = sprites->Get(sprite, std::fabs(dst.w), std::fabs(dst.h));
  if (!texture) {
    FillRect(dst, {1, 0, 1, tint.a});
    return;
  }
  SDL_SetTextureColorMod(texture, Channel(tint.r), Channel(tint.g), Channel(tint.b));
  SDL_SetTextureAlphaMod(texture, Channel(tint.a));
  const SDL_FRect r{dst.x, dst.y, dst.w, dst.h};
  const SDL_FPoint centre{dst.w * pivotX, dst.h * pivotY};
  SDL_RenderCopyExF(sdl, texture, nullptr, &r, -angleDegrees, &centre, SDL_FLIP_NONE);
}

float Renderer::DrawText(const std::string& utf8, const TextStyle& style, const ScreenRect& box) {
  return texts->Draw(utf8, style, box);
}

Vector2 Renderer::MeasureText(const std::string& utf8, const TextStyle& style, float maxWidth) {
  return texts->Measure(utf8, style, maxWidth);
}

void Renderer::SetClip(const ScreenRect& clip) {
  if (clip.w <= 0 || clip.h <= 0) {
    SDL_RenderSetClipRect(sdl, nullptr);
    return;
  }
  const SDL_Rect r{static_cast<int>(clip.x), static_cast<int>(clip.y), static_cast<int>(std::ceil(clip.w)),
                   static_cast<int>(std::ceil(clip.h))};
  SDL_RenderSetClipRect(sdl, &r);
}
