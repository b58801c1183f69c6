// Drawing benchmarks: a reference scene through the engine against the same scene in plain SDL2 calls, in a
// real window (run under `xvfb-run -a -s "-screen 0 1280x2000x24"` with --benchmark_filter=Render), and
// headless frames.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <time.h>
#include <vector>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/line_renderer.h"
#include "platform/log.h"
#include "platform/platform_setup.h"
#include "platform/renderer.h"
#include "platform/resources.h"
#include "platform/sprite_cache.h"
#include "platform/sprite_renderer.h"
#include "platform/store.h"
#include "platform/text.h"
#include "platform/text_renderer.h"
#include "platform/window.h"
#include "run/game_manager.h"
#include "shell/auto_player.h"

namespace {

constexpr float HALF_HEIGHT = 5;  // the camera's orthographic size
constexpr int WARM_UP_FRAMES = 2 * SpriteCache::STABLE_SIGHTINGS;
constexpr float DEGREES_PER_RADIAN = 57.2957795f;
constexpr const char* LABEL_FONT = "/usr/share/fonts/truetype/andika/Andika-Regular.ttf";
constexpr int GAME_WARM_UP_FRAMES = 300;  // the menu has slid in, then the run has its first boxes
constexpr float AUTOPLAY_ACCURACY = 0.9f;

// One picture of the reference scene, in world units.
struct ScenePicture {
  std::string picture;
  float x, y, w, h, rotation;
};
struct SceneLabel {
  std::string text;
  float x, y, size;
};
struct SceneLine {
  float x0, y0, x1, y1, width;
};

// About what a busy moment of the game shows: backdrop, walls, robot, falling boxes with questions, sparkles.
struct ReferenceScene {
  std::vector<ScenePicture> sprites;
  std::vector<SceneLabel> labels;
  std::vector<SceneLine> lines;

  ReferenceScene() {
    sprites.push_back({"background", 0, 0, 5.625f, 10, 0});
    for (float side : {-1.0f, 1.0f}) {
      sprites.push_back({"wall_rail", side * 2.4f, 0, 9, 0.4f, 90});
      sprites.push_back({"wall_platform", side * 2.6f, 0, 5, 0.6f, 90});
      sprites.push_back({"laser_glow", side * 2.4f, 0, 10, 0.8f, 90});
      sprites.push_back({"laser", side * 2.4f, 0, 10, 0.4f, 90});
    }
    sprites.push_back({"laser", 0, -4, 5.6f, 0.42f, 0});
    const char* robot[] = {"robot_torso#1", "robot_head#1", "robot_arm#1",  "robot_arm#1",
                           "robot_arm#1",   "robot_arm#1",  "robot_foot#1", "robot_foot#1"};
    const float robotAt[][4] = {{0, 0, 0.8f, 1},
                                {0, 0.9f, 0.96f, 0.8f},
                                {-0.5f, 0.2f, 0.24f, 0.64f},
                                {0.5f, 0.2f, 0.24f, 0.64f},
                                {-0.2f, -0.8f, 0.24f, 0.64f},
                                {0.2f, -0.8f, 0.24f, 0.64f},
                                {-0.2f, -1.2f, 0.3f, 0.14f},
                                {0.2f, -1.2f, 0.3f, 0.14f}};
    for (int i = 0; i < 8; ++i)
      sprites.push_back({robot[i], robotAt[i][0], robotAt[i][1], robotAt[i][2], robotAt[i][3],
                         i >= 2 && i < 4 ? 30.0f * (i == 2 ? 1 : -1) : 0});
    const char* boxes[] = {"box_summation#0", "box_subtraction#2", "box_multiplication#4",
                           "box_division#6",  "box_summation#3",   "box_true_false#5"};
    for (int i = 0; i < 6; ++i) {
      const float x = -1.2f + 2.4f * (i % 2), y = 3.6f - 1.5f * (i / 2);
      sprites.push_back({boxes[i], x, y, 2, 1, i * 3.0f - 6});
      labels.push_back({std::to_string(3 + i) + " + " + std::to_string(9 - i), x, y, 0.4f});
      if (i < 4) lines.push_back({0, 0.4f, x, y - 0.5f, 0.08f});
    }
    const char* icons[] = {"sparkle", "icon_star", "icon_heart", "sparkle", "icon_check"};
    while (sprites.size() < 50) {
      const int k = static_cast<int>(sprites.size());
      sprites.push_back(
          {icons[k % 5], -2.4f + 0.37f * (k % 14), -4.6f + 0.9f * (k % 11), 0.3f, 0.3f, 7.0f * k});
    }
    const char* words[] = {"Score", "Level 3", "Points", "Bonus", "High Score", "+10", "Great!", "x2"};
    while (labels.size() < 30) {
      const int k = static_cast<int>(labels.size());
      labels.push_back({std::string(words[k % 8]) + " " + std::to_string(k), -2.0f + 1.3f * (k % 4),
                        -3.5f + 0.45f * (k % 13), 0.25f});
    }
  }
};

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void Build(Engine& engine, const ReferenceScene& scene) {
  engine.CreateObject("Main Camera")->AddComponent<Camera>()->orthographicSize = HALF_HEIGHT;
  for (const ScenePicture& s : scene.sprites) {
    GameObject* object = engine.CreateObject(s.picture);
    object->localPosition = {s.x, s.y, 0};
    object->localRotation = s.rotation;
    auto* sprite = object->AddComponent<SpriteRenderer>();
    sprite->sprite = Sprite{s.picture};
    sprite->size = {s.w, s.h};
  }
  for (const SceneLabel& l : scene.labels) {
    GameObject* object = engine.CreateObject("Label");
    object->localPosition = {l.x, l.y, 0};
    auto* text = object->AddComponent<Text>();
    text->text = l.text;
    text->fontSize = l.size;
    text->sortingOrder = 10;
  }
  for (const SceneLine& l : scene.lines) {
    auto* line = engine.CreateObject("Rope")->AddComponent<LineRenderer>();
    line->positions = {Vector3{l.x0, l.y0, 0}, Vector3{l.x1, l.y1, 0}};
    line->width = l.width;
    line->texture = Sprite{"robot_rope#1"};
  }
}

// The same scene the way a careful hand-written SDL2 program draws it: every texture made once at the size it
// is drawn, then one copy call per picture, run and line each frame.
class PlainSdlScene {
 public:
  PlainSdlScene(SDL_Renderer* renderer, const ReferenceScene& scene, int width, int height)
      : renderer(renderer), ppu(height / (2 * HALF_HEIGHT)), cx(width / 2.0f), cy(height / 2.0f) {
    TTF_Init();
    for (const ScenePicture& s : scene.sprites)
      Add(Picture(s.picture, s.w * ppu), s.x, s.y, s.w * ppu, s.h * ppu, s.rotation);
    for (const SceneLabel& l : scene.labels) AddLabel(l);
    for (const SceneLine& l : scene.lines) {
      const float length = std::hypot(l.x1 - l.x0, l.y1 - l.y0) * ppu;
      Add(Picture("robot_rope#1", length), (l.x0 + l.x1) / 2, (l.y0 + l.y1) / 2, length, l.width * ppu,
          std::atan2(l.y1 - l.y0, l.x1 - l.x0) * DEGREES_PER_RADIAN);
    }
  }
  ~PlainSdlScene() {
    for (auto& item : items) SDL_DestroyTexture(item.texture);
    TTF_Quit();
  }

  void Draw() {
    SDL_SetRenderDrawColor(renderer, 140, 204, 242, 255);
    SDL_RenderClear(renderer);
    for (const Item& item : items) {
      if (item.angle == 0)
        SDL_RenderCopyF(renderer, item.texture, nullptr, &item.dst);
      else
        SDL_RenderCopyExF(renderer, item.texture, nullptr, &item.dst, -item.angle, nullptr, SDL_FLIP_NONE);
    }
    SDL_RenderPresent(renderer);
  }

 private:
  struct Item {
    SDL_Texture* texture;
    SDL_FRect dst;
    float angle;
  };

  SDL_Texture* Picture(const std::string& name, float widthPx) {
    const std::string file = Resources::Path("sprites/" + name.substr(0, name.find('#')) + ".svg");
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    SDL_Surface* surface =
        rw ? IMG_LoadSizedSVG_RW(rw, std::max(1, static_cast<int>(std::lround(widthPx))), 0) : nullptr;
    if (rw) SDL_RWclose(rw);
    SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer, surface) : nullptr;
    if (surface) SDL_FreeSurface(surface);
    return texture;
  }

  void Add(SDL_Texture* texture, float x, float y, float w, float h, float angle) {
    if (!texture) return;
    items.push_back({texture, {cx + x * ppu - w / 2, cy - y * ppu - h / 2, w, h}, angle});
  }

  void AddLabel(const SceneLabel& l) {
    TTF_Font* font = TTF_OpenFont(LABEL_FONT, static_cast<int>(std::lround(l.size * ppu)));
    SDL_Surface* surface =
        font ? TTF_RenderUTF8_Blended(font, l.text.c_str(), SDL_Color{43, 46, 66, 255}) : nullptr;
    if (font) TTF_CloseFont(font);
    if (!surface) return;
    Add(SDL_CreateTextureFromSurface(renderer, surface), l.x, l.y, static_cast<float>(surface->w),
        static_cast<float>(surface->h), 0);
    SDL_FreeSurface(surface);
  }

  SDL_Renderer* renderer;
  float ppu, cx, cy;
  std::vector<Item> items;
};

// Window frames, the engine's and plain SDL2's taking turns in one window with the renderer the game picks.
void BM_RenderWindowEngineVsPlainSdl(benchmark::State& state) {
  PrepareBenchmarks();
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  Engine engine(Engine::Options{false, 1, width, height});
  const Renderer::Backend backend = Renderer::ChooseWindowBackend();
  auto window = std::make_unique<WindowSystem>(engine, width, height);
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!window->Ok() || !driver || std::strcmp(driver, "dummy") == 0 ||
      std::strcmp(driver, "offscreen") == 0) {
    state.SkipWithError(("needs a display (run under xvfb-run): " + std::string(SDL_GetError())).c_str());
    return;
  }
  auto renderer = std::make_unique<Renderer>(engine, window->Window(), backend);
  Renderer* drawing = renderer.get();
  engine.AddSubsystem(std::move(window));
  engine.AddSubsystem(std::move(renderer));
  engine.Time().targetFrameRate = 0;  // unpaced: measure the work, not the wait
  const ReferenceScene scene;
  Build(engine, scene);
  for (int i = 0; i < WARM_UP_FRAMES; ++i) engine.RunFrame();  // rasterise and cache, as the first frames do
  PlainSdlScene plain(drawing->Sdl(), scene, drawing->OutputWidth(), drawing->OutputHeight());
  plain.Draw();
  double engineSeconds = 0, plainSeconds = 0;
  for (auto _ : state) {
    drawing->Invalidate();  // the scene stands still, which a window would otherwise not draw again
    double t0 = ThreadSeconds();
    engine.RunFrame();
    double t1 = ThreadSeconds();
    plain.Draw();
    double t2 = ThreadSeconds();
    engineSeconds += t1 - t0;
    plainSeconds += t2 - t1;
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["engine_ms"] = engineSeconds / frames * 1e3;
  state.counters["plain_ms"] = plainSeconds / frames * 1e3;
  state.counters["ratio"] = engineSeconds / std::max(1e-9, plainSeconds);
  state.counters["peak_MB"] = PeakMegabytes();
  state.SetLabel(drawing->GetBackend() == Renderer::Backend::Software ? "software" : "accelerated");
}
BENCHMARK(BM_RenderWindowEngineVsPlainSdl)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond);

// The real game's run frame (the built-in player answering) against the plain SDL2 reference scene, taking
// turns in one window at the given size, each frame drawn; CPU of the whole process, so the picture workers
// count. Needs a screen taller than the window (`xvfb-run -a -s "-screen 0 1280x2000x24"`).
void BM_GameRunWindowVsPlainSdl(benchmark::State& state) {
  PrepareBenchmarks();
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  Engine engine(Engine::Options{false, 1, width, height});
  engine.SetStore(std::make_unique<Store>());
  const char* driver =
      InstallPlatformSubsystems(engine, {false, width, height}) ? SDL_GetCurrentVideoDriver() : nullptr;
  Renderer* drawing = engine.GetSubsystem<Renderer>();
  if (!driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0 || !drawing ||
      drawing->OutputHeight() != height) {
    state.SkipWithError("needs a display taller than the window (run under xvfb-run)");
    return;
  }
  engine.AddScene("Bootstrap", "scenes/bootstrap.json");
  engine.AddScene("Game", "scenes/game.json");
  engine.LoadSceneNow(0);
  auto unpaced = [&engine] {
    engine.Time().targetFrameRate = 0;  // measure the work, not the wait (the game scene asks for 60)
    engine.RunFrame();
  };
  for (int i = 0; i < GAME_WARM_UP_FRAMES; ++i) unpaced();
  if (auto* game = engine.FindObjectOfType<GameManager>()) game->ClickStart();
  auto play = [&engine, &unpaced] {
    EnsureAutoPlayer(engine, AUTOPLAY_ACCURACY);
    unpaced();
  };
  for (int i = 0; i < GAME_WARM_UP_FRAMES; ++i) play();
  PlainSdlScene plain(drawing->Sdl(), ReferenceScene(), width, height);
  plain.Draw();
  std::vector<double> game, reference;
  for (auto _ : state) {
    drawing->Invalidate();  // every frame drawn, as a run draws them
    const double t0 = ProcessSeconds();
    play();
    const double t1 = ProcessSeconds();
    plain.Draw();
    const double t2 = ProcessSeconds();
    game.push_back((t1 - t0) * 1e3);
    reference.push_back((t2 - t1) * 1e3);
  }
  const Spread g = SpreadOf(game), r = SpreadOf(reference);
  state.counters["game_ms"] = g.median;
  state.counters["game_min_ms"] = g.min;
  state.counters["game_max_ms"] = g.max;
  state.counters["plain_ms"] = r.median;
  state.counters["plain_min_ms"] = r.min;
  state.counters["plain_max_ms"] = r.max;
  state.counters["ratio"] = g.median / std::max(1e-9, r.median);
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_GameRunWindowVsPlainSdl)->Args({1080, 1920})->Iterations(300)->Unit(benchmark::kMillisecond);

// Headless frames of the reference scene: not drawn (the usual case) and drawn (a frame being captured).
void BM_RenderHeadlessFrame(benchmark::State& state) {
  PrepareBenchmarks();
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const bool drawn = state.range(2) != 0;
  Engine engine(Engine::Options{true, 1, width, height});
  auto renderer = std::make_unique<Renderer>(engine, nullptr);
  Renderer* drawing = renderer.get();
  engine.AddSubsystem(std::move(renderer));
  Build(engine, ReferenceScene());
  for (int i = 0; i < WARM_UP_FRAMES; ++i) drawing->DrawFrame();
  for (auto _ : state) {
    engine.RunFrame();
    if (!drawn) continue;
    drawing->DrawFrame();
    SDL_RenderFlush(drawing->Sdl());  // the software renderer may batch: make it do the work
  }
  state.counters["peak_MB"] = PeakMegabytes();
  state.SetLabel(drawn ? "drawn" : "not drawn");
}
BENCHMARK(BM_RenderHeadlessFrame)
    ->Args({540, 960, 0})
    ->Args({540, 960, 1})
    ->Args({1080, 1920, 0})
    ->Args({1080, 1920, 1})
    ->Unit(benchmark::kMicrosecond);

// What a dump of a frame that was not drawn costs to lay out: the drawing calls without a pixel. It also
// bounds what recording the geometry adds to a drawn frame.
void BM_LayOutHeadlessFrame(benchmark::State& state) {
  PrepareBenchmarks();
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  Engine engine(Engine::Options{true, 1, width, height});
  auto renderer = std::make_unique<Renderer>(engine, nullptr);
  Renderer* drawing = renderer.get();
  engine.AddSubsystem(std::move(renderer));
  Build(engine, ReferenceScene());
  for (int i = 0; i < WARM_UP_FRAMES; ++i) drawing->DrawFrame();
  for (auto _ : state) {
    engine.RunFrame();
    benchmark::DoNotOptimize(drawing->FrameGeometry().Width());
  }
}
BENCHMARK(BM_LayOutHeadlessFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMicrosecond);

}  // namespace
