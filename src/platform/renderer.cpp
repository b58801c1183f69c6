// Draws each frame: the world through its cameras, then the UI overlay; writes screenshots.
#include "platform/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <type_traits>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_opengl.h>

#if defined(__unix__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
#define ZIBBIT_PROBE_IN_CHILD 1
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "platform/camera.h"
#include "platform/deadline.h"
#include "platform/engine.h"
#include "platform/line_renderer.h"
#include "platform/log.h"
#include "platform/particle_emitter.h"
#include "platform/raster_cache.h"
#include "platform/sprite_cache.h"
#include "platform/sprite_renderer.h"
#include "platform/text_renderer.h"
#include "platform/ui_widgets.h"

namespace {

// Sorting layers in drawing order; any other layer comes after these, alphabetically.
constexpr const char* LAYER_ORDER[] = {"Background", "Default", "Robot", "Foreground"};
constexpr int OTHER_LAYERS = static_cast<int>(sizeof LAYER_ORDER / sizeof LAYER_ORDER[0]);
constexpr Color NO_CAMERA_COLOUR{0.1f, 0.1f, 0.12f, 1};
constexpr float RADIANS_TO_DEGREES = 57.2957795f;
constexpr float WORLD_TEXT_MIN_SHARE = 0.25f;
#ifdef __EMSCRIPTEN__
constexpr double WEB_RASTER_SECONDS_PER_FRAME = 0.006;
#endif
#if !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
// OpenGL that is really the CPU: the software renderer straight to the window is cheaper there.
constexpr const char* SOFTWARE_GL[] = {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"};
#endif
#if ZIBBIT_PROBE_IN_CHILD
constexpr int PROBE_TIMEOUT_MS = 3000;
#endif
constexpr uint64_t HASH_START = 14695981039346656037ull;  // 64-bit FNV-1a
constexpr uint64_t HASH_PRIME = 1099511628211ull;
constexpr float HASH_STEPS = 4;  // per pixel, and five times finer per degree (see Mix)

// A full disk may only show when the file is closed and its last bytes go out, so closing is checked too.
bool SavePng(SDL_Surface* shot, const std::string& path) {
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "wb");
  if (!file) return false;
  const bool written = IMG_SavePNG_RW(shot, file, 0) == 0;
  const bool closed = SDL_RWclose(file) == 0;
  return written && closed;
}

// How much a picture of aw x ah pixels, its pivot (px, py from the top left) at `at`, must grow to cover the
// viewport; 1 when it covers it already. A side the pivot sits on cannot grow towards the viewport's edge.
float CoverFactor(Vector2 at, float px, float py, float aw, float ah, const ScreenRect& viewport) {
  float grow = 1;
  auto need = [&grow](float share, float size, float reach) {
    if (share > 0 && reach > 0) grow = std::max(grow, reach / (share * size));
  };
  need(px, aw, at.x - viewport.x);
  need(1 - px, aw, viewport.x + viewport.w - at.x);
  need(py, ah, at.y - viewport.y);
  need(1 - py, ah, viewport.y + viewport.h - at.y);
  return grow;
}

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); }

// The whole target, opaque whatever the colour's alpha: nothing is behind the first clear.
void ClearTo(SDL_Renderer* sdl, Color c) {
  SDL_SetRenderDrawColor(sdl, Channel(c.r), Channel(c.g), Channel(c.b), 255);
  SDL_RenderClear(sdl);
}

int LayerRank(const std::string& name) {
  for (int i = 0; i < OTHER_LAYERS; ++i)
    if (name == LAYER_ORDER[i]) return i;
  return OTHER_LAYERS;
}

const char* BackendName(Renderer::Backend backend) {
  switch (backend) {
    case Renderer::Backend::Headless:
      return "headless";
    case Renderer::Backend::Software:
      return "software";
    default:
      return "accelerated";
  }
}

#if !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
// The OpenGL renderer string, from a hidden probe window; "" when there is no OpenGL.
std::string OpenGlRendererName() {
  SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!probe) return "";
  std::string name;
  if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (const GLubyte* text = getString ? getString(GL_RENDERER) : nullptr)
      name = reinterpret_cast<const char*>(text);
    SDL_GL_DeleteContext(context);
  }
  SDL_DestroyWindow(probe);
  return name;
}

#if ZIBBIT_PROBE_IN_CHILD
// The same, measured in a child process, so the OpenGL libraries (some 60 MB with llvmpipe) never stay loaded
// in the game. Only safe while this process has no display connection of its own to share with the child.
std::string OpenGlRendererNameInChild() {
  int fds[2];
  if (pipe(fds) != 0) return OpenGlRendererName();
  const pid_t child = fork();
  if (child < 0) {
    close(fds[0]);
    close(fds[1]);
    return OpenGlRendererName();
  }
  if (child == 0) {
    close(fds[0]);
    const std::string name = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 ? OpenGlRendererName() : "";
    if (write(fds[1], name.data(), name.size()) < 0) _exit(1);
    _exit(0);
  }
  close(fds[1]);
  std::string name;
  char buffer[256];
  pollfd ready{fds[0], POLLIN, 0};
  bool answered = false;
  while (poll(&ready, 1, PROBE_TIMEOUT_MS) > 0) {
    const ssize_t got = read(fds[0], buffer, sizeof buffer);
    if (got <= 0) {
      answered = true;  // the child closed its end: done
      break;
    }
    name.append(buffer, static_cast<size_t>(got));
  }
  close(fds[0]);
  if (!answered) {
    LOG_WARNING(LogCategory::Render, "the OpenGL probe did not answer in %d ms; stopped it", PROBE_TIMEOUT_MS);
    kill(child, SIGKILL);
  }
  waitpid(child, nullptr, 0);
  return answered ? name : "";
}
#endif

#if ZIBBIT_PROBE_IN_CHILD
// Without a GPU's device node OpenGL can only be Mesa's renderer on the CPU: no need to start it to find out
// (it was a quarter of the launch).
bool HasGpuDevice() {
  std::error_code error;
  for (const char* node : {"/dev/dri", "/dev/nvidia0", "/dev/dxg"})
    if (std::filesystem::exists(node, error)) return true;
  return false;
}
#endif

std::string MeasureOpenGl() {
#if ZIBBIT_PROBE_IN_CHILD
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return OpenGlRendererNameInChild();
#endif
  return OpenGlRendererName();
}
#endif

}  // namespace

Renderer::Backend Renderer::ChooseWindowBackend() {
  if (const char* forced = std::getenv(BACKEND_VARIABLE); forced && *forced) {
    if (std::strcmp(forced, "software") == 0) return Backend::Software;
    if (std::strcmp(forced, "accelerated") == 0) return Backend::Accelerated;
    LOG_WARNING(LogCategory::Render, "%s=%s is neither software nor accelerated; choosing by measurement",
                BACKEND_VARIABLE, forced);
  }
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)
  return Backend::Accelerated;  // a real GPU, and no second window to probe with
#else
#if ZIBBIT_PROBE_IN_CHILD
  if (!HasGpuDevice()) {
    LOG_INFO(LogCategory::Render, "no GPU device; drawing on the CPU");
    return Backend::Software;
  }
#endif
  const std::string gl = MeasureOpenGl();
  for (const char* soft : SOFTWARE_GL)
    if (gl.find(soft) != std::string::npos) {
      LOG_INFO(LogCategory::Render, "OpenGL is %s (on the CPU)", gl.c_str());
      return Backend::Software;
    }
  if (gl.empty()) LOG_INFO(LogCategory::Render, "no OpenGL found");
  return gl.empty() ? Backend::Software : Backend::Accelerated;
#endif
}

namespace {

bool Between(float v, float low, float high) { return v >= low && v <= high; }

// Whether anything of a rect turned about a point (px, py) can reach the viewport.
bool MayBeVisible(float px, float py, float w, float h, const ScreenRect& viewport) {
  const float reach = std::hypot(w, h);
  return Between(px, viewport.x - reach, viewport.x + viewport.w + reach) &&
         Between(py, viewport.y - reach, viewport.y + viewport.h + reach);
}

}  // namespace

Renderer::Renderer(Engine& engine, WindowHandle window)
    : Renderer(engine, window, window ? ChooseWindowBackend() : Backend::Headless) {}

Renderer::Renderer(Engine& engine, WindowHandle window, Backend windowBackend)
    : engine(engine), window(std::move(window)) {
  if (this->window)
    CreateForWindow(windowBackend);
  else
    CreateHeadless();
  MakeCaches();
}

Renderer::~Renderer() { Release(); }

// Textures first: they belong to the SDL renderer.
void Renderer::Release() {
  texts.reset();
  sprites.reset();
  if (white) SDL_DestroyTexture(white);
  if (sdl) SDL_DestroyRenderer(sdl);
  if (offscreen) SDL_FreeSurface(offscreen);
  white = nullptr;
  sdl = nullptr;
  offscreen = nullptr;
}

// A window keeps its rasters for the next launch; a headless run only when told where (tests, build steps),
// so batch runs never fill the user's cache.
void Renderer::UseDiskCacheForPictures() {
  const char* own = std::getenv("ZIBBIT_CACHE_DIR");
  if (backend == Backend::Headless && !(own && *own)) return;
  sprites->UseDiskCache(
      std::make_unique<RasterCache>(RasterCache::UserFolder(), std::vector<std::string>{RasterCache::InstalledFolder()}));
}

void Renderer::MakeCaches() {
  const int exactAfter = backend == Backend::Accelerated ? 0
                         : backend == Backend::Headless  ? 1
                                                         : SpriteCache::STABLE_SIGHTINGS;
  sprites = std::make_unique<SpriteCache>(sdl, exactAfter);
#ifdef __EMSCRIPTEN__
  // The page's one thread also paints and answers taps: a menu's pictures come in over a few short frames
  // instead of one long one, which the browser counts against the page.
  sprites->LimitRasterTimePerFrame(WEB_RASTER_SECONDS_PER_FRAME);
  sprites->RasteriseOnlyShownParts();
#endif
  UseDiskCacheForPictures();
  texts = std::make_unique<TextRenderer>(sdl);
  if (!sdl) return;
  SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
  white = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
  const Uint32 pixel = 0xFFFFFFFFu;
  if (white) {
    SDL_UpdateTexture(white, nullptr, &pixel, 4);
    SDL_SetTextureBlendMode(white, SDL_BLENDMODE_BLEND);
  }
}

void Renderer::CreateHeadless() {
  backend = Backend::Headless;
  offscreen = SDL_CreateRGBSurfaceWithFormat(0, engine.ScreenWidth(), engine.ScreenHeight(), 32,
                                             SDL_PIXELFORMAT_ARGB8888);
  sdl = offscreen ? SDL_CreateSoftwareRenderer(offscreen) : nullptr;
  if (!sdl) LOG_ERROR(LogCategory::Render, "cannot make the offscreen renderer: %s; nothing is drawn", SDL_GetError());
}

// A headless screen that changed size gets a new surface (and so new textures).
void Renderer::MatchOffscreenToScreen() {
  if (offscreen && offscreen->w == engine.ScreenWidth() && offscreen->h == engine.ScreenHeight()) return;
  Release();
  CreateHeadless();
  MakeCaches();
}

void Renderer::CreateForWindow(Backend wanted) {
  if (wanted == Backend::Headless) wanted = Backend::Software;
  if (!CreateWindowRenderer(wanted) && wanted == Backend::Accelerated)
    CreateWindowRenderer(Backend::Software);
  if (!sdl) {
    LOG_ERROR(LogCategory::Render, "cannot make a renderer for the window: %s; nothing is drawn", SDL_GetError());
    return;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(sdl, &info);
  LOG_INFO(LogCategory::Render, "drawing with the %s renderer (SDL %s) at %dx%d", BackendName(backend), info.name,
           OutputWidth(), OutputHeight());
}

bool Renderer::CreateWindowRenderer(Backend wanted) {
  // Only this hint makes SDL draw straight into the window's surface instead of through an OpenGL texture.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, wanted == Backend::Software ? "0" : "1");
  const Uint32 flags = wanted == Backend::Software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
  sdl = SDL_CreateRenderer(window.get(), -1, flags);
  if (sdl) backend = wanted;
  return sdl != nullptr;
}

void Renderer::ReloadFonts() {
  if (sdl) {
    const bool readingFace = texts && texts->PrefersReadingFace();
    const float sizeScale = texts ? texts->SizeScale() : 1;
    texts = std::make_unique<TextRenderer>(sdl);
    texts->PreferReadingFace(readingFace);
    texts->SetSizeScale(sizeScale);
  }
  Invalidate();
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

// Headless frames that nobody looks at are not drawn: that keeps test and soak runs fast.
bool Renderer::DrawsThisFrame() {
  if (!window && engine.PendingScreenshot().empty()) return false;
  if (!window) MatchOffscreenToScreen();
  return sdl != nullptr;
}

bool Renderer::PrepareRender(const Deadline& deadline) {
  if (!DrawsThisFrame()) return false;
  prepareDeadline = &deadline;
  labelsLeft = false;
  // The frame's first pass also lays the UI out: it may end before its first label, which may open a font.
  labelsPrepared = preparedFrame == engine.Time().frameCount ? 0 : -1;
  preparedFrame = engine.Time().frameCount;
  labelsMadeReady = 0;
  RunPass(Pass::Prepare);
  prepareDeadline = nullptr;
  // A pass that made no label ready (only ones no font can show) leaves the rest to the drawing; the first
  // may not have tried one.
  return labelsLeft && (labelsMadeReady > 0 || labelsPrepared < 0);
}

bool Renderer::WorkBetweenFrames(const Deadline& deadline) { return sprites && sprites->AdvanceBands(deadline); }

bool Renderer::HasWorkBetweenFrames() const { return sprites && sprites->BandsUnderWay(); }

void Renderer::Render() {
  if (!DrawsThisFrame()) return;
  sprites->StartFrame();
  texts->StartFrame();
  // A window whose picture would come out the same is left as it is: an idle menu then costs almost nothing.
  if (window && engine.PendingScreenshot().empty()) {
    const uint64_t next = FrameHash();
    unchangedFrames = next == shownHash ? unchangedFrames + 1 : 0;
    if (next != shownHash)
      settleFrames = SpriteCache::STABLE_SIGHTINGS;  // still pictures get their exact rasters in these
    else if (settleFrames == 0)
      return;
    else
      --settleFrames;
    shownHash = next;
    sprites->Prefetch(pictureRequests);
  }
  const uint64_t standInsBefore = sprites->StandIns();
  const uint64_t postponedBefore = sprites->Postponed();
  DrawFrame();
  // A frame drawn with every picture at its final raster needs no more frames to settle; one that left new
  // pictures out draws again until they are all in.
  if (sprites->StandIns() == standInsBefore) settleFrames = 0;
  picturesLeftOut = sprites->Postponed() != postponedBefore;
  ++framesDrawn;
  if (picturesLeftOut) settleFrames = std::max(settleFrames, 1);
  if (!engine.PendingScreenshot().empty()) WriteScreenshot();
  Present();
}

void Renderer::DrawFrame() { RunPass(Pass::Draw); }

void Renderer::RunPass(Pass kind) {
  if (!sdl) return;
  pass = kind;
  drawing = true;
  if (RecordsGeometry()) geometry.Begin(engine.Time().frameCount, OutputWidth(), OutputHeight());
  geometry.SetOwner(nullptr);
  SDL_RenderSetClipRect(sdl, nullptr);
  DrawWorld();
  SDL_RenderSetClipRect(sdl, nullptr);
  geometry.SetOwner(nullptr);
  if (overlay) overlay(*this);
  SDL_RenderSetClipRect(sdl, nullptr);
  geometry.SetOwner(nullptr);
  drawing = false;
  pass = Pass::Draw;
}

uint64_t Renderer::FrameHash() {
  hash = HASH_START;
  pictureRequests.clear();
  Mix(OutputWidth());
  Mix(OutputHeight());
  RunPass(Pass::Hash);
  return hash == 0 ? 1 : hash;  // 0 stands for "nothing shown"
}

void Renderer::LayOutFrame() {
  if (!window) MatchOffscreenToScreen();
  RunPass(Pass::Measure);
}

const ScreenGeometry& Renderer::FrameGeometry() {
  if (!geometry.IsOf(engine.Time().frameCount)) LayOutFrame();
  return geometry;
}

void Renderer::BeginItem(const Component* owner) { geometry.SetOwner(owner); }

void Renderer::NoteBox(const Component* element, const ScreenRect& box) {
  if (RecordsGeometry()) geometry.SetBox(element, box);
}

template <class T>
void Renderer::Mix(const T& value) {
  static_assert(std::is_trivially_copyable_v<T> && std::has_unique_object_representations_v<T>);
  MixBytes(&value, sizeof value);
}

// Numbers are mixed in the steps the picture can show, so a body settling by a thousandth of a pixel, as the
// robot's joint keeps doing, is no change: pixels in quarters, degrees in twentieths, channels in 255ths.
template <>
void Renderer::Mix(const float& value) {
  Mix(static_cast<int64_t>(std::llround(value * HASH_STEPS)));
}

template <>
void Renderer::Mix(const Color& value) {
  for (float channel : {value.r, value.g, value.b, value.a}) Mix(static_cast<int>(Channel(channel)));
}

template <>
void Renderer::Mix(const ScreenRect& value) {
  for (float side : {value.x, value.y, value.w, value.h}) Mix(side);
}

void Renderer::MixBytes(const void* data, size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * HASH_PRIME;
}

// While hashing, the name stands for the raster: looking rasters up costs more than the rest of the hash.
// Laying out needs no raster at all.
SDL_Texture* Renderer::Picture(const Sprite& sprite, float widthPx, float heightPx) {
  if (pass == Pass::Draw) return sprites->Get(sprite, widthPx, heightPx);
  if (pass != Pass::Hash) return nullptr;
  MixBytes(sprite.name.data(), sprite.name.size());
  pictureRequests.push_back({sprite.name, widthPx, heightPx});
  return nullptr;
}

void Renderer::Clear(Color color) {
  if (pass == Pass::Hash) Mix(color);
  if (pass != Pass::Draw) return;
  ClearTo(sdl, color);
}

void Renderer::Present() {
  if (!window || !sdl) return;
  SDL_RenderPresent(sdl);
  ++framesShown;
}

// Pixels are read before presenting: afterwards the back buffer's content is undefined.
void Renderer::WriteScreenshot() {
  const std::string path = engine.PendingScreenshot();
  engine.ClearScreenshotRequest();
  SDL_Surface* shot =
      SDL_CreateRGBSurfaceWithFormat(0, OutputWidth(), OutputHeight(), 24, SDL_PIXELFORMAT_RGB24);
  if (!shot || SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch) != 0 ||
      !SavePng(shot, path)) {
    // Only automation asks for screenshots, and it must not go on as if the picture were there.
    LOG_ERROR(LogCategory::Render, "cannot write the screenshot %s: %s", path.c_str(), SDL_GetError());
    engine.RequestQuit(1);
  } else {
    LOG_INFO(LogCategory::Render, "screenshot %dx%d written to %s", shot->w, shot->h, path.c_str());
  }
  if (shot) SDL_FreeSurface(shot);
}

// ---------------------------------------------------------------- the world

void Renderer::DrawWorld() {
  Camera* main = Camera::Main();
  if (!main) {
    Clear(NO_CAMERA_COLOUR);
    return;
  }
  CollectDrawables();
  DrawCamera(*main, true);
  std::vector<Camera*> others;
  for (Camera* camera : engine.FindObjectsOfType<Camera>())
    if (camera->enabled && !camera->isMain) others.push_back(camera);
  std::stable_sort(others.begin(), others.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  for (Camera* camera : others) DrawCamera(*camera, false);
}

void Renderer::CollectDrawables() {
  drawables.clear();
  auto add = [this](Component* c, const std::string& layer, int order, Kind kind) {
    drawables.push_back(Drawable{LayerRank(layer), &layer, order, drawables.size(), c, kind});
  };
  for (Component* c : engine.FindObjectsOfType<Component>()) {
    if (!c->enabled) continue;
    if (IsA<SpriteRenderer>(c)) {
      auto* s = static_cast<SpriteRenderer*>(c);
      add(c, s->sortingLayer, s->sortingOrder, Kind::Sprite);
    } else if (IsA<LineRenderer>(c)) {
      auto* l = static_cast<LineRenderer*>(c);
      add(c, l->sortingLayer, l->sortingOrder, Kind::Line);
    } else if (IsA<ParticleEmitter>(c)) {
      auto* p = static_cast<ParticleEmitter*>(c);
      if (!p->Particles().empty()) add(c, p->sortingLayer, p->sortingOrder, Kind::Particles);
    } else if (IsA<Text>(c) && !c->gameObject->GetComponent<RectTransform>()) {
      auto* t = static_cast<Text*>(c);
      add(c, t->sortingLayer, t->sortingOrder, Kind::WorldText);
    }
  }
  std::sort(drawables.begin(), drawables.end(), [](const Drawable& a, const Drawable& b) {
    if (a.layerRank != b.layerRank) return a.layerRank < b.layerRank;
    if (a.layerRank == OTHER_LAYERS && *a.layer != *b.layer) return *a.layer < *b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.sequence < b.sequence;
  });
}

void Renderer::DrawCamera(const Camera& camera, bool isMain) {
  const View view = ViewOf(camera);
  if (view.viewport.w <= 0 || view.viewport.h <= 0 || !(camera.orthographicSize > 0)) return;
  const Color& bg = camera.backgroundColor;
  if (isMain) Clear(bg);
  SetClip(view.viewport);
  geometry.SetOwner(&camera);  // a second view's background hides what is behind it
  if (!isMain && camera.clearBackground) FillRect(view.viewport, bg);
  for (const Drawable& item : drawables) DrawItem(item, view);
  SetClip({});
}

void Renderer::DrawItem(const Drawable& item, const View& view) {
  geometry.SetOwner(item.component);
  switch (item.kind) {
    case Kind::Sprite:
      DrawSpriteRenderer(*static_cast<SpriteRenderer*>(item.component), view);
      break;
    case Kind::Line:
      DrawLine(*static_cast<LineRenderer*>(item.component), view);
      break;
    case Kind::Particles:
      DrawParticles(*static_cast<ParticleEmitter*>(item.component), view);
      break;
    case Kind::WorldText:
      DrawWorldText(*static_cast<Text*>(item.component), view);
      break;
  }
}

namespace {
Vector2 ToScreen(const Vector3& world, const Vector3& eye, float ppu, float centreX, float centreY) {
  return {centreX + (world.x - eye.x) * ppu, centreY - (world.y - eye.y) * ppu};
}
}  // namespace

void Renderer::DrawSpriteRenderer(const SpriteRenderer& sprite, const View& view) {
  if (sprite.sprite.Empty() || sprite.color.a <= 0) return;
  const GameObject& object = *sprite.gameObject;
  const Vector3 scale = object.LossyScale();
  float w = sprite.size.x * scale.x * view.pixelsPerUnit, h = sprite.size.y * scale.y * view.pixelsPerUnit;
  if (std::fabs(w) < 0.01f || std::fabs(h) < 0.01f) return;
  const Vector2 at = ToScreen(object.Position(), view.eye, view.pixelsPerUnit, view.centreX, view.centreY);
  // The pivot counts from the picture's bottom left; a flipped picture keeps it on the same feature.
  const float px = w < 0 ? 1 - sprite.pivot.x : sprite.pivot.x;
  const float py = h < 0 ? sprite.pivot.y : 1 - sprite.pivot.y;
  if (sprite.coverView) {
    const float grow = CoverFactor(at, px, py, std::fabs(w), std::fabs(h), view.viewport);
    w *= grow;
    h *= grow;
  }
  const float aw = std::fabs(w), ah = std::fabs(h);
  if (!MayBeVisible(at.x, at.y, aw, ah, view.viewport)) return;
  const int flip = (w < 0 ? SDL_FLIP_HORIZONTAL : 0) | (h < 0 ? SDL_FLIP_VERTICAL : 0);
  const ScreenRect dst{at.x - px * aw, at.y - py * ah, aw, ah};
  if (sprite.coverView && flip == 0 && object.Rotation() == 0 && DrawShownPart(sprite.sprite, dst, sprite.color))
    return;
  DrawTexture(Picture(sprite.sprite, aw, ah), dst, sprite.color, object.Rotation(), px, py, flip);
}

// The part sits where the whole raster's copy (at dst rounded to whole pixels) would put those pixels, and
// pixels off the screen are never drawn, so the screen shows the same.
bool Renderer::DrawShownPart(const Sprite& sprite, const ScreenRect& dst, Color tint) {
  if (!sdl || !sprites || !sprites->MakesShownParts() || pass == Pass::Measure || pass == Pass::Prepare ||
      Channel(tint.a) == 0)
    return false;
  const SDL_Rect raster{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)),
                        static_cast<int>(std::lround(dst.w)), static_cast<int>(std::lround(dst.h))};
  const SDL_Rect screen{0, 0, OutputWidth(), OutputHeight()};
  SDL_Rect onScreen{};
  if (!SDL_IntersectRect(&raster, &screen, &onScreen) || SDL_RectEquals(&raster, &onScreen)) return false;
  const SDL_Rect shown{onScreen.x - raster.x, onScreen.y - raster.y, onScreen.w, onScreen.h};
  const ScreenRect part{static_cast<float>(onScreen.x), static_cast<float>(onScreen.y),
                        static_cast<float>(onScreen.w), static_cast<float>(onScreen.h)};
  if (pass == Pass::Hash) {
    // No picture request: the whole raster made ahead is what the part saves.
    MixBytes(sprite.name.data(), sprite.name.size());
    Mix(part);
    Mix(tint);
    return true;
  }
  SDL_Texture* texture = sprites->GetPart(sprite, dst.w, dst.h, shown);
  if (!texture && sprites->BandsUnderWay()) {
    DrawTexture(nullptr, part, tint, 0, 0.5f, 0.5f, 0);  // a stand-in, as a picture left out of its frame
    return true;
  }
  if (!texture) return false;
  if (RecordsGeometry()) geometry.Cover(dst, 0, 0.5f, 0.5f);
  CopyTexture(texture, part, tint, 0, 0.5f, 0.5f, 0);
  return true;
}

void Renderer::DrawLine(const LineRenderer& line, const View& view) {
  const Vector3 from = line.positions[0], to = line.positions[1];
  const float lengthWorld = std::hypot(to.x - from.x, to.y - from.y);
  const float length = lengthWorld * view.pixelsPerUnit, width = line.width * view.pixelsPerUnit;
  if (length < 0.01f || width < 0.01f || line.color.a <= 0) return;
  const Vector3 middle = (from + to) * 0.5f;
  const Vector2 at = ToScreen(middle, view.eye, view.pixelsPerUnit, view.centreX, view.centreY);
  if (!MayBeVisible(at.x, at.y, length, width, view.viewport)) return;
  const float angle = std::atan2(to.y - from.y, to.x - from.x) * RADIANS_TO_DEGREES;
  if (RecordsGeometry()) {
    const Vector2 start = ToScreen(from, view.eye, view.pixelsPerUnit, view.centreX, view.centreY);
    const Vector2 end = ToScreen(to, view.eye, view.pixelsPerUnit, view.centreX, view.centreY);
    geometry.SetLine(start.x, start.y, end.x, end.y, width);
  }
  SDL_Texture* texture = line.texture.Empty() ? nullptr : Picture(line.texture, length, width);
  DrawTexture(texture, {at.x - length / 2, at.y - width / 2, length, width}, line.color, angle, 0.5f, 0.5f,
              0);
}

void Renderer::DrawParticles(const ParticleEmitter& emitter, const View& view) {
  const float side = emitter.particleSize * view.pixelsPerUnit;
  if (side < 0.01f) return;
  SDL_Texture* texture = emitter.sprite.Empty() ? nullptr : Picture(emitter.sprite, side, side);
  for (const ParticleEmitter::Particle& p : emitter.Particles()) {
    const float life = p.lifetime > 0 ? Clamp01(1 - p.age / p.lifetime) : 0;
    if (life <= 0) continue;
    const Vector2 at = ToScreen(p.position, view.eye, view.pixelsPerUnit, view.centreX, view.centreY);
    Color tint = emitter.color;
    tint.a *= life;
    DrawTexture(texture, {at.x - side / 2, at.y - side / 2, side, side}, tint, 0, 0.5f, 0.5f, 0);
  }
}

bool Renderer::WorldTextLayout(const Text& text, const View& view, TextStyle& style, ScreenRect& box) const {
  if (text.text.empty() || text.color.a <= 0) return false;
  const GameObject& object = *text.gameObject;
  const Vector3 scale = object.LossyScale();
  const float unitX = view.pixelsPerUnit * std::fabs(scale.x),
              unitY = view.pixelsPerUnit * std::fabs(scale.y);
  style.size = text.fontSize * unitY;
  if (style.size < 1) return false;
  // The minimum shares the size's unit; one not below the size (the UI default left on a world label) means a
  // quarter.
  const float minimum =
      text.minFontSize < text.fontSize ? text.minFontSize : text.fontSize * WORLD_TEXT_MIN_SHARE;
  style.minSize = minimum * unitY;
  style.color = text.color;
  style.alignment = text.alignment;
  style.bold = text.bold;
  style.outlineColor = text.outlineColor;
  style.outlineWidth = text.outlineWidth * unitY;
  const bool boxed = text.boxSize.x > 0 && text.boxSize.y > 0;
  style.bestFit = text.bestFit && boxed;
  style.wrap = boxed;
  const Vector2 at = ToScreen(object.Position(), view.eye, view.pixelsPerUnit, view.centreX, view.centreY);
  const float bw = boxed ? text.boxSize.x * unitX : 0, bh = boxed ? text.boxSize.y * unitY : 0;
  box = {at.x - bw / 2, at.y - bh / 2, bw, bh};
  return true;
}

void Renderer::DrawWorldText(const Text& text, const View& view) {
  TextStyle style;
  ScreenRect box;
  if (WorldTextLayout(text, view, style, box)) DrawText(text.text, style, box, text.gameObject->Rotation());
}

Renderer::View Renderer::ViewOf(const Camera& camera) const {
  const float screenW = static_cast<float>(OutputWidth()), screenH = static_cast<float>(OutputHeight());
  const auto& vp = camera.viewport;
  View view{};
  view.viewport = {vp[0] * screenW, screenH - (vp[1] + vp[3]) * screenH, vp[2] * screenW, vp[3] * screenH};
  view.pixelsPerUnit = camera.orthographicSize > 0 ? view.viewport.h / (2 * camera.orthographicSize) : 0;
  view.eye = camera.gameObject->Position();
  view.centreX = view.viewport.x + view.viewport.w / 2;
  view.centreY = view.viewport.y + view.viewport.h / 2;
  return view;
}

bool Renderer::WorldLabelFit(const Text& text, LabelFit& out) {
  const Camera* main = Camera::Main();
  if (!main || !text.enabled || !text.gameObject->ActiveInHierarchy()) return false;
  if (!window) MatchOffscreenToScreen();  // measured as the next frame would draw it
  if (!texts) return false;
  const View view = ViewOf(*main);
  TextStyle style;
  ScreenRect box;
  if (view.pixelsPerUnit <= 0 || !WorldTextLayout(text, view, style, box)) return false;
  if (box.Intersection(view.viewport).Empty()) return false;
  out.size = texts->FittedSize(text.text, style, box);
  out.fitsWhole = texts->FitsWhole(text.text, style, box);
  return true;
}

// ---------------------------------------------------------------- drawing calls

void Renderer::DrawTexture(SDL_Texture* texture, const ScreenRect& dst, Color tint, float angleDegrees,
                           float pivotX, float pivotY, int flip) {
  if (!sdl || Channel(tint.a) == 0) return;
  if (!texture) texture = white;
  if (!texture) return;
  if (RecordsGeometry()) geometry.Cover(dst, angleDegrees, pivotX, pivotY);
  if (pass == Pass::Measure || pass == Pass::Prepare) return;
  if (pass == Pass::Hash) {
    Mix(texture);
    Mix(dst);
    Mix(tint);
    for (float number : {angleDegrees * 5, pivotX * dst.w, pivotY * dst.h}) Mix(number);
    Mix(flip);
    return;
  }
  CopyTexture(texture, dst, tint, angleDegrees, pivotX, pivotY, flip);
}

void Renderer::CopyTexture(SDL_Texture* texture, const ScreenRect& dst, Color tint, float angleDegrees,
                           float pivotX, float pivotY, int flip) {
  SDL_SetTextureColorMod(texture, Channel(tint.r), Channel(tint.g), Channel(tint.b));
  SDL_SetTextureAlphaMod(texture, Channel(tint.a));
  // Turned copies need blending for their corners, fading ones for their alpha.
  const bool solid = SpriteCache::IsOpaque(texture) && tint.a >= 1 && angleDegrees == 0;
  SDL_SetTextureBlendMode(texture, solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_FRect r{dst.x, dst.y, dst.w, dst.h};
  int tw = 0, th = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
  // A texture made for this size is copied pixel for pixel: crisp, and the CPU renderer's fast path.
  if (std::fabs(static_cast<float>(tw) - dst.w) < 1 && std::fabs(static_cast<float>(th) - dst.h) < 1)
    r = {std::round(dst.x), std::round(dst.y), static_cast<float>(tw), static_cast<float>(th)};
  if (angleDegrees == 0 && flip == 0) {
    SDL_RenderCopyF(sdl, texture, nullptr, &r);
    return;
  }
  const SDL_FPoint centre{dst.x + dst.w * pivotX - r.x, dst.y + dst.h * pivotY - r.y};
  SDL_RenderCopyExF(sdl, texture, nullptr, &r, -angleDegrees, &centre, static_cast<SDL_RendererFlip>(flip));
}

void Renderer::DrawSprite(const Sprite& sprite, const ScreenRect& dst, Color tint, float angleDegrees,
                          float pivotX, float pivotY) {
  if (!sdl) return;
  // A negative width or height mirrors the picture within the same rectangle.
  const int flip = (dst.w < 0 ? SDL_FLIP_HORIZONTAL : 0) | (dst.h < 0 ? SDL_FLIP_VERTICAL : 0);
  ScreenRect r = dst;
  if (dst.w < 0) r.x += dst.w, r.w = -dst.w;
  if (dst.h < 0) r.y += dst.h, r.h = -dst.h;
  if (r.w <= 0 || r.h <= 0) return;
  DrawTexture(Picture(sprite, r.w, r.h), r, tint, angleDegrees, pivotX, pivotY, flip);
}

void Renderer::FillRect(const ScreenRect& dst, Color color) {
  if (!sdl || Channel(color.a) == 0) return;
  if (RecordsGeometry()) geometry.Cover(dst);
  if (pass == Pass::Measure || pass == Pass::Prepare) return;
  if (pass == Pass::Hash) {
    Mix(dst);
    Mix(color);
    return;
  }
  SDL_SetRenderDrawColor(sdl, Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a));
  const SDL_FRect r{dst.x, dst.y, dst.w, dst.h};
  SDL_RenderFillRectF(sdl, &r);
}

float Renderer::DrawText(const std::string& utf8, const TextStyle& style, const ScreenRect& box) {
  return DrawText(utf8, style, box, 0);
}

float Renderer::DrawText(const std::string& utf8, const TextStyle& style, const ScreenRect& box,
                         float angleDegrees) {
  if (pass == Pass::Hash) {
    MixBytes(utf8.data(), utf8.size());
    for (float number : {style.size, style.minSize, style.outlineWidth, angleDegrees * 5}) Mix(number);
    Mix(style.color);
    Mix(style.outlineColor);
    Mix(style.alignment);
    for (bool flag : {style.bold, style.bestFit, style.wrap}) Mix(flag);
    Mix(box);
    return style.size;
  }
  if (pass == Pass::Prepare) {
    PrepareText(utf8, style, box);
    return style.size;
  }
  if (!utf8.empty() && Channel(style.color.a) > 0) CoverText(utf8, style, box, angleDegrees);
  if (pass == Pass::Measure) return style.size;
  return texts->Draw(utf8, style, box, angleDegrees);
}

// At least one label a pass after the frame's first, so a pass that finds its time up before its first new
// label still moves on.
void Renderer::PrepareText(const std::string& utf8, const TextStyle& style, const ScreenRect& box) {
  if (texts->Prepared(utf8, style, box)) return;
  if (labelsPrepared != 0 && prepareDeadline->Passed()) {
    labelsLeft = true;
    return;
  }
  texts->Prepare(utf8, style, box);
  labelsPrepared = std::max(labelsPrepared, 0) + 1;
  if (texts->Prepared(utf8, style, box)) ++labelsMadeReady;
}

// Text turns about its box's centre, which is not the centre of the lines it takes.
void Renderer::CoverText(const std::string& utf8, const TextStyle& style, const ScreenRect& box,
                         float angleDegrees) {
  const ScreenRect lines = texts->Bounds(utf8, style, box);
  if (lines.Empty()) return;
  const float pivotX = (box.x + box.w / 2 - lines.x) / lines.w;
  const float pivotY = (box.y + box.h / 2 - lines.y) / lines.h;
  geometry.Cover(lines, angleDegrees, pivotX, pivotY);
}

Vector2 Renderer::MeasureText(const std::string& utf8, const TextStyle& style, float maxWidth) {
  return texts->Measure(utf8, style, maxWidth);
}

void Renderer::SetClip(const ScreenRect& clip) {
  if (!sdl) return;
  if (pass == Pass::Hash) Mix(clip);
  if (RecordsGeometry()) geometry.SetClip(clip);
  if (clip.w <= 0 || clip.h <= 0) {
    SDL_RenderSetClipRect(sdl, nullptr);
    return;
  }
  const int x = static_cast<int>(std::floor(clip.x)), y = static_cast<int>(std::floor(clip.y));
  const SDL_Rect r{x, y, static_cast<int>(std::ceil(clip.x + clip.w)) - x,
                   static_cast<int>(std::ceil(clip.y + clip.h)) - y};
  SDL_RenderSetClipRect(sdl, &r);
}
