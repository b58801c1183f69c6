// Pictures by sprite name, rasterised from SVG (with colour sets) or loaded from PNG, cached as textures.
#include "platform/sprite_cache.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <system_error>
#include <thread>
#include <unordered_set>

#include <SDL2/SDL_image.h>

#include "platform/log.h"
#include "platform/resources.h"
#include "platform/svg_raster.h"
#include "platform/svg_root.h"

namespace {

constexpr const char* PALETTE_FILE = "sprites/palettes.json";

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The quoted strings of the JSON array that starts at text[open] == '['; `end` gets the index after its ']'.
// Nested arrays are skipped, so this reads one flat list of colours.
std::vector<std::string> QuotedStrings(const std::string& text, size_t open, size_t& end) {
  std::vector<std::string> out;
  end = std::string::npos;
  for (size_t i = open + 1; i < text.size(); ++i) {
    if (text[i] == ']') {
      end = i + 1;
      return out;
    }
    if (text[i] != '"') continue;
    size_t close = text.find('"', i + 1);
    if (close == std::string::npos) break;
    out.push_back(text.substr(i + 1, close - i - 1));
    i = close;
  }
  return out;
}

bool ParsePalettes(const std::string& text, std::vector<std::string>& placeholders,
                   std::vector<std::vector<std::string>>& sets) {
  size_t key = text.find("\"placeholders\"");
  size_t open = key == std::string::npos ? key : text.find('[', key);
  if (open == std::string::npos) return false;
  size_t end = 0;
  placeholders = QuotedStrings(text, open, end);
  size_t setsKey = text.find("\"sets\"");
  size_t outer = setsKey == std::string::npos ? setsKey : text.find('[', setsKey);
  if (end == std::string::npos || outer == std::string::npos) return false;
  for (size_t i = outer + 1; i < text.size() && text[i] != ']'; ++i) {
    if (text[i] != '[') continue;
    sets.push_back(QuotedStrings(text, i, end));
    if (end == std::string::npos || sets.back().size() != placeholders.size()) return false;
    i = end - 1;
  }
  return !placeholders.empty() && !sets.empty();
}

// "robot_torso#3" -> {"robot_torso", 3}; no '#' -> set -1 (the picture as drawn).
std::pair<std::string, int> SplitName(const std::string& name) {
  size_t hash = name.rfind('#');
  if (hash == std::string::npos) return {name, -1};
  char* end = nullptr;
  long set = std::strtol(name.c_str() + hash + 1, &end, 10);
  if (end == name.c_str() + hash + 1 || *end != '\0' || set < 0) return {name.substr(0, hash), 0};
  return {name.substr(0, hash), static_cast<int>(set)};
}

// Marks opaque textures through their user data, so the mark travels with the texture.
int OPAQUE_MARK = 0;

bool AllOpaque(const SDL_Surface& surface) {
  const Uint32 alpha = surface.format->Amask;
  if (alpha == 0) return surface.format->BytesPerPixel >= 3;
  if (surface.format->BytesPerPixel != 4) return false;
  for (int y = 0; y < surface.h; ++y) {
    const auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface.pixels) + y * surface.pitch);
    for (int x = 0; x < surface.w; ++x)
      if ((row[x] & alpha) != alpha) return false;
  }
  return true;
}

// A kept raster read from disk straight into a texture's pixels: a full-screen one held twice, as a surface and
// as its texture's copy, was the peak of a full-HD run.
class TextureDestination : public RasterCache::Destination {
 public:
  explicit TextureDestination(SDL_Renderer* renderer) : renderer(renderer) {}
  void* Pixels(int width, int height, uint32_t format, int& pitch) override {
    texture.reset(SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, width, height));
    void* pixels = nullptr;
    if (!texture || SDL_LockTexture(texture.get(), nullptr, &pixels, &pitch) != 0) return nullptr;
    locked = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, pitch, format);
    return locked ? pixels : nullptr;
  }
  void Done(bool sound) override {
    opaque = sound && locked && AllOpaque(*locked);
    if (locked) SDL_FreeSurface(locked);  // only the description: the pixels are the texture's
    locked = nullptr;
    if (texture) SDL_UnlockTexture(texture.get());
    if (!sound) texture.reset();
  }
  TexturePtr texture;
  bool opaque = false;

 private:
  SDL_Renderer* renderer;
  SDL_Surface* locked = nullptr;
};

// The SVG with its root sized to width x height and told to stretch, so it rasterises non-uniformly.
std::string StretchedSvg(const std::string& svg, int width, int height, int nativeWidth, int nativeHeight) {
  const SvgRoot::Place at = SvgRoot::Find(svg);
  if (!at.Found()) return svg;
  static const std::regex SIZING(R"re(\s(width|height|preserveAspectRatio)\s*=\s*("[^"]*"|'[^']*'))re");
  std::string root = std::regex_replace(at.Text(svg), SIZING, "");
  if (root.find("viewBox") == std::string::npos)
    root += " viewBox=\"0 0 " + std::to_string(nativeWidth) + " " + std::to_string(nativeHeight) + "\"";
  root += " width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
          "\" preserveAspectRatio=\"none\"";
  return at.Replaced(svg, root);
}

std::string ExactKey(const std::string& name, int width, int height) {
  return name + "=" + std::to_string(width) + "x" + std::to_string(height);
}

std::string PartKey(const std::string& name, int width, int height, const SDL_Rect& shown) {
  return ExactKey(name, width, height) + "[" + std::to_string(shown.x) + "," + std::to_string(shown.y) + " " +
         std::to_string(shown.w) + "x" + std::to_string(shown.h) + "]";
}

std::string BucketKey(const std::string& name, int bucket) { return name + "@" + std::to_string(bucket); }

// A browser build without threads rasterises on its one thread, as Get does.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool HAS_THREADS = false;
#else
constexpr bool HAS_THREADS = true;
#endif

}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer, int exactAfter, size_t capacity)
    // TrimToBudget alone drops textures: the list on its own might drop one the frame still draws.
    : renderer(renderer), exactAfter(exactAfter), textures(SIZE_MAX), capacity(capacity) {
  if (renderer) MakePlaceholder();
}

bool SpriteCache::IsOpaque(SDL_Texture* texture) {
  return texture && SDL_GetTextureUserData(texture) == &OPAQUE_MARK;
}

int SpriteCache::ScaleBucket(float scale) {
  if (!(scale > 0) || !std::isfinite(scale)) return 0;
  return static_cast<int>(std::ceil(std::log(scale) / std::log(BUCKET_STEP) - 1e-4f));
}

SDL_Texture* SpriteCache::Get(const Sprite& sprite, float widthPx, float heightPx) {
  if (!renderer) return nullptr;
  const Source& source = SourceFor(sprite.name);
  if (!source.ok) return placeholder.get();
  const bool firstSight = !HoldsRasterOf(sprite.name);
  if (exactAfter > 0 && source.svg)
    if (SDL_Texture* exact = Exact(sprite.name, source, widthPx, heightPx, firstSight)) return exact;
  const int bucket = Bucket(source, widthPx, heightPx);
  const std::string key = BucketKey(sprite.name, bucket);
  if (TexturePtr* found = Use(key)) return found->get();
  if (RasterTimeSpent()) {
    ++postponed;
    return nullptr;
  }
  const Uint64 start = SDL_GetPerformanceCounter();
  TexturePtr made = Rasterise(source, bucket);
  CountRasterTime(start);
  if (!made) return placeholder.get();
  return Keep(key, sprite.name, std::move(made));
}

SDL_Texture* SpriteCache::GetPart(const Sprite& sprite, float widthPx, float heightPx, const SDL_Rect& shown) {
  if (!renderer || !MakesShownParts()) return nullptr;
  const Source& source = SourceFor(sprite.name);
  int width = 0, height = 0;
  if (!source.ok || !source.svg || !ExactSize(source, widthPx, heightPx, width, height)) return nullptr;
  const std::string key = PartKey(sprite.name, width, height, shown);
  if (TexturePtr* found = Use(key)) return found->get();
  // As in Get: a picture already held is drawn whole (stretched) while its new size or place still changes,
  // so a window being resized does not rasterise the backdrop at every step.
  if (TurnOf(key, HoldsRasterOf(sprite.name)) != RasterTurn::NOW) return nullptr;
  const Uint64 start = SDL_GetPerformanceCounter();
  TexturePtr made =
      MakePart(StretchedSvg(source.svgText, width, height, source.width, source.height), width, height, shown,
               source.file);
  CountRasterTime(start);
  if (!made) return nullptr;
  return Keep(key, sprite.name, std::move(made));
}

// Rasterised alone from the cut picture (kept on disk as such) when only shown parts are made; else read from
// disk, the rest of the raster never held, or the whole raster made (and kept on disk) for a moment.
TexturePtr SpriteCache::MakePart(const std::string& svg, int width, int height, const SDL_Rect& shown,
                                 const std::string& file) {
  const SDL_Rect whole{0, 0, width, height};
  SDL_Rect inside{};
  if (!SDL_IntersectRect(&shown, &whole, &inside) || !SDL_RectEquals(&shown, &inside)) return nullptr;
  if (onlyShownParts) {
    const std::string part = SvgRaster::Part(svg, width, height, shown);
    if (part.empty()) return nullptr;
    return rasterSecondsPerFrame > 0 ? RasteriseInBands(part, shown.w, shown.h, file)
                                     : RasteriseSvg(part, shown.w, shown.h, file);
  }
  TextureDestination into(renderer);
  if (disk && disk->FindPartInto(svg, width, height, shown, into)) {
    Prepare(into.texture.get(), into.opaque);
    return std::move(into.texture);
  }
  SDL_Surface* raster = SvgSurfaceKept(svg, width, height);
  if (!raster || raster->w != width || raster->h != height) {
    SDL_FreeSurface(raster);
    return nullptr;
  }
  // Only a view of the raster's pixels, which ToTexture copies and frees.
  SDL_Surface* part = SDL_CreateRGBSurfaceWithFormatFrom(
      static_cast<Uint8*>(raster->pixels) + shown.y * raster->pitch + shown.x * 4, shown.w, shown.h, 32,
      raster->pitch, raster->format->format);
  TexturePtr made = ToTexture(part, file);
  SDL_FreeSurface(raster);
  return made;
}

// A frame limited in time for pictures leaves a part to be made in bands between frames (AdvanceBands): the
// sky alone took 50-60 ms at a phone's pixel ratio. Null until it is whole (the part is counted as postponed);
// the frame keeps its own time for the other pictures.
TexturePtr SpriteCache::RasteriseInBands(const std::string& svg, int width, int height,
                                         const std::string& file) {
  if (!banded || bandedSvg != svg) {
    if (TexturePtr kept = TextureFromDisk(svg, width, height)) return kept;
    banded = std::make_unique<BandedRaster>(svg, width, height);
    bandedSvg = svg;
  }
  if (!banded->Whole()) {
    ++postponed;
    return nullptr;
  }
  SDL_Surface* made = banded->Take();
  banded.reset();
  bandedSvg.clear();
  if (made && disk) disk->Keep(svg, width, height, *made);
  return ToTexture(made, file);
}

bool SpriteCache::AdvanceBands(const Deadline& deadline) { return BandsUnderWay() && banded->Advance(deadline); }

SpriteCache::RasterTurn SpriteCache::TurnOf(const std::string& key, bool waits) {
  if (sightings.size() > MAX_SIGHTINGS) sightings.clear();
  if (waits && ++sightings[key] < exactAfter) return RasterTurn::NOT_YET;
  if (RasterTimeSpent()) {
    ++postponed;
    return RasterTurn::NO_TIME;
  }
  sightings.erase(key);
  return RasterTurn::NOW;
}

bool SpriteCache::RasterTimeSpent() const {
  return rasterSecondsPerFrame > 0 && rasterSecondsThisFrame >= rasterSecondsPerFrame;
}

void SpriteCache::CountRasterTime(uint64_t startCounter) {
  rasterSecondsThisFrame += static_cast<double>(SDL_GetPerformanceCounter() - startCounter) /
                            static_cast<double>(SDL_GetPerformanceFrequency());
}

SDL_Texture* SpriteCache::Keep(const std::string& key, const std::string& name, TexturePtr texture) {
  int w = 0, h = 0;
  SDL_QueryTexture(texture.get(), nullptr, nullptr, &w, &h);
  if (usage.count(key) == 0) ++rastersOf[name];
  Usage& use = usage[key];
  textureBytes -= use.bytes;  // a texture replaced under its key
  use = {static_cast<size_t>(w) * static_cast<size_t>(h) * 4, frame, name};
  textureBytes += use.bytes;
  SDL_Texture* kept = textures.Insert(key, std::move(texture)).get();
  TrimToBudget();
  return kept;
}

void SpriteCache::Drop(const std::string& key) {
  const auto found = usage.find(key);
  if (found == usage.end()) return;
  textureBytes -= found->second.bytes;
  if (--rastersOf[found->second.name] == 0) rastersOf.erase(found->second.name);
  usage.erase(found);
  textures.Erase(key);
}

bool SpriteCache::HoldsRasterOf(const std::string& name) const { return rastersOf.count(name) > 0; }

TexturePtr* SpriteCache::Use(const std::string& key) {
  TexturePtr* found = textures.Find(key);
  if (found) usage[key].frame = frame;
  return found;
}

// Never a texture of this frame: the renderer may still hold it.
void SpriteCache::TrimToBudget() {
  while (textures.Size() > capacity || (textureBytes > TEXTURE_BUDGET_BYTES && textures.Size() > 1)) {
    const std::string oldest = *textures.LeastRecentKey();
    if (usage.find(oldest)->second.frame == frame) return;  // the rest is newer still
    Drop(oldest);
  }
}

void SpriteCache::Prefetch(const std::vector<Request>& requests) {
  // A frame limited in rasterising time makes its new pictures one by one, in Get, until its time is spent.
  if (!renderer || !HAS_THREADS || rasterSecondsPerFrame > 0) return;
  std::vector<RasterJob> jobs = PlanRasters(requests);
  if (jobs.size() < 2) return;  // one raster: Get makes it just as fast
  for (const RasterJob& job : jobs)
    if (job.exact) DropStandIn(job.name, job.width, job.height);
  TakeFromDisk(jobs);
  for (std::vector<RasterJob>& wave : Waves(std::move(jobs))) {
    RasteriseTogether(wave, disk.get());
    for (RasterJob& job : wave) {
      if (job.notKept) disk->ReportWriteFailure(job.notKept);
      if (job.surface) KeepRaster(job, job.surface);  // else Get tries again and reports why
    }
  }
}

// Consecutive jobs whose surfaces together stay within PREFETCH_SURFACE_BYTES (a larger one alone): every
// surface of a wave is held until the wave is done, and at full HD one frame's pictures are tens of megabytes.
std::vector<std::vector<SpriteCache::RasterJob>> SpriteCache::Waves(std::vector<RasterJob> jobs) {
  std::vector<std::vector<RasterJob>> waves;
  size_t waveBytes = 0;
  for (RasterJob& job : jobs) {
    if (waves.empty() || (waveBytes > 0 && waveBytes + job.bytes > PREFETCH_SURFACE_BYTES)) {
      waves.emplace_back();
      waveBytes = 0;
    }
    waveBytes += job.bytes;
    waves.back().push_back(std::move(job));
  }
  return waves;
}

void SpriteCache::KeepRaster(const RasterJob& job, SDL_Surface* surface) {
  KeepTexture(job, ToTexture(surface, job.file));
}

void SpriteCache::KeepTexture(const RasterJob& job, TexturePtr made) {
  if (!made) return;
  if (job.exact) sightings.erase(job.key);
  Keep(job.key, job.name, std::move(made));
}

// The stretched stand-in that served while this exact size was still being asked for, unless this frame drew
// it: the exact raster replaces it, and a full-screen one is as large as all the other pictures together.
void SpriteCache::DropStandIn(const std::string& name, int width, int height) {
  const std::string key = BucketKey(name, Bucket(SourceFor(name), static_cast<float>(width), static_cast<float>(height)));
  const auto found = usage.find(key);
  if (found != usage.end() && found->second.frame != frame) Drop(key);
}

// Mirrors Get without its side effects: the sightings these requests add decide which exact sizes are due.
std::vector<SpriteCache::RasterJob> SpriteCache::PlanRasters(const std::vector<Request>& requests) {
  std::vector<RasterJob> jobs;
  std::unordered_set<std::string> planned, namesNow;
  std::unordered_map<std::string, int> seenNow;
  for (const Request& request : requests) {
    const Source& source = SourceFor(request.name);
    const bool firstSight = !HoldsRasterOf(request.name) && namesNow.insert(request.name).second;
    if (!source.ok || !source.svg) continue;
    int width = 0, height = 0;
    if (exactAfter > 0 && ExactSize(source, request.widthPx, request.heightPx, width, height)) {
      std::string key = ExactKey(request.name, width, height);
      if (planned.count(key) || Use(key) || BucketRasterOfSize(request.name, source, width, height))
        continue;
      const auto seen = sightings.find(key);
      if (firstSight || (seen == sightings.end() ? 0 : seen->second) + ++seenNow[key] >= exactAfter) {
        jobs.push_back({key, request.name, StretchedSvg(source.svgText, width, height, source.width, source.height),
                        width, height, SurfaceBytes(width, height), source.file, true, nullptr, {}});
        planned.insert(std::move(key));
        continue;
      }
    }
    const int bucket = Bucket(source, request.widthPx, request.heightPx);
    std::string key = BucketKey(request.name, bucket);
    if (planned.count(key) || Use(key)) continue;
    const int bucketWidth = BucketWidth(source, bucket);
    const size_t bytes = SurfaceBytes(bucketWidth, bucketWidth * source.height / source.width);
    jobs.push_back({key, request.name, source.svgText, bucketWidth, MAX_RASTER_SIDE, bytes, source.file, false,
                    nullptr, {}});
    planned.insert(std::move(key));
  }
  return jobs;
}

// Kept rasters become textures one by one, so no more than one read surface is held at a time; the jobs
// left are the ones to rasterise. On this thread: a read costs less than starting one, and the cache logs.
void SpriteCache::TakeFromDisk(std::vector<RasterJob>& jobs) {
  if (!disk) return;
  std::vector<RasterJob> missing;
  for (RasterJob& job : jobs) {
    if (TexturePtr kept = TextureFromDisk(job.svg, job.width, job.height)) {
      KeepTexture(job, std::move(kept));
    } else {
      missing.push_back(std::move(job));
    }
  }
  jobs = std::move(missing);
}

void SpriteCache::RasteriseTogether(std::vector<RasterJob>& jobs, const RasterCache* disk) {
  std::atomic<size_t> next{0};
  auto work = [&jobs, &next, disk] {
    for (size_t i = next++; i < jobs.size(); i = next++) {
      RasterJob& job = jobs[i];
      job.surface = SvgRaster::Surface(job.svg, job.width, job.height);
      if (disk && job.surface) job.notKept = disk->Write(job.svg, job.width, job.height, *job.surface);
    }
  };
  const size_t cores = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::thread> helpers;
  try {
    while (helpers.size() + 1 < std::min(cores, jobs.size())) helpers.emplace_back(work);
  } catch (const std::system_error&) {
    // No more threads to be had: the ones started and this one share the work.
  }
  work();
  for (std::thread& helper : helpers) helper.join();
}

Vector2 SpriteCache::PictureSize(const Sprite& sprite) {
  const Source& source = SourceFor(sprite.name);
  if (!source.ok) return {0, 0};
  return {static_cast<float>(source.width), static_cast<float>(source.height)};
}

SDL_Texture* SpriteCache::Exact(const std::string& name, const Source& source, float widthPx, float heightPx,
                                bool firstSight) {
  int width = 0, height = 0;
  if (!ExactSize(source, widthPx, heightPx, width, height)) return nullptr;
  const std::string key = ExactKey(name, width, height);
  if (TexturePtr* found = Use(key)) return found->get();
  if (SDL_Texture* same = BucketRasterOfSize(name, source, width, height)) return same;
  // A picture with no raster held needs one made anyway: a stand-in first would cost a second one.
  const RasterTurn turn = TurnOf(key, !firstSight);
  if (turn == RasterTurn::NOT_YET) ++standIns;
  if (turn != RasterTurn::NOW) return nullptr;
  DropStandIn(name, width, height);
  const Uint64 start = SDL_GetPerformanceCounter();
  TexturePtr made =
      RasteriseSvg(StretchedSvg(source.svgText, width, height, source.width, source.height), width, height,
                   source.file);
  CountRasterTime(start);
  if (!made) return nullptr;
  return Keep(key, name, std::move(made));
}

// Only sizes of the picture's own shape (to the rounding of each side to whole pixels) get exact rasters: a
// texture's shape tells callers the picture's. A tall picture's height moves by more than a pixel with its
// rounded width: the full-HD backdrop (1382.4 x 2457.6) was stretched from a larger bucket for good.
bool SpriteCache::ExactSize(const Source& source, float widthPx, float heightPx, int& width, int& height) {
  width = static_cast<int>(std::lround(std::fabs(widthPx)));
  height = static_cast<int>(std::lround(std::fabs(heightPx)));
  if (width < 1 || height < 1 || width > MAX_RASTER_SIDE || height > MAX_RASTER_SIDE) return false;
  const float heightPerWidth = static_cast<float>(source.height) / static_cast<float>(source.width);
  return std::fabs(static_cast<float>(height) - static_cast<float>(width) * heightPerWidth) <=
         std::max(1.0f, 0.5f + 0.5f * heightPerWidth);
}

size_t SpriteCache::SurfaceBytes(int width, int height) {
  return static_cast<size_t>(std::max(1, width)) * static_cast<size_t>(std::max(1, height)) * 4;
}

// A bucketed raster that came out at the very size wanted is as sharp as an exact one (the full-screen
// backdrop often does, and it is the dearest picture to rasterise twice).
SDL_Texture* SpriteCache::BucketRasterOfSize(const std::string& name, const Source& source, int width,
                                             int height) {
  const std::string key = BucketKey(name, Bucket(source, static_cast<float>(width), static_cast<float>(height)));
  TexturePtr* raster = textures.Find(key);
  int w = 0, h = 0;
  if (!raster || SDL_QueryTexture(raster->get(), nullptr, nullptr, &w, &h) != 0) return nullptr;
  if (w != width || h != height) return nullptr;  // only a stand-in: not drawn for this size
  Use(key);
  return raster->get();
}

int SpriteCache::Bucket(const Source& source, float widthPx, float heightPx) {
  if (!source.svg) return 0;
  const float scale = std::max(std::fabs(widthPx) / static_cast<float>(source.width),
                               std::fabs(heightPx) / static_cast<float>(source.height));
  const float largest = static_cast<float>(std::max(source.width, source.height));
  // The largest bucket within MAX_RASTER_SIDE: rounding up here made rasters up to a step larger.
  const int largestBucket = static_cast<int>(
      std::floor(std::log(static_cast<float>(MAX_RASTER_SIDE) / largest) / std::log(BUCKET_STEP) + 1e-4f));
  return std::min(ScaleBucket(scale), largestBucket);
}

int SpriteCache::BucketWidth(const Source& source, int bucket) {
  return std::max(1, static_cast<int>(std::lround(source.width * std::pow(BUCKET_STEP, bucket))));
}

const SpriteCache::Source& SpriteCache::SourceFor(const std::string& name) {
  auto found = sources.find(name);
  if (found == sources.end()) found = sources.emplace(name, Read(name)).first;
  return found->second;
}

SpriteCache::Source SpriteCache::Read(const std::string& name) {
  Source out;
  auto [base, colourSet] = SplitName(name);
  if (base.empty()) {
    LOG_WARNING(LogCategory::Sprite, "empty picture name \"%s\"; drawing a placeholder", name.c_str());
    return out;
  }
  const bool png = EndsWith(Lower(base), ".png");
  const bool hasSvgExtension = EndsWith(Lower(base), ".svg");
  std::string file = "sprites/" + base;
  if (!png && !hasSvgExtension) {
    file += ".svg";
    if (!Resources::Exists(file) && Resources::Exists("sprites/" + base + ".png")) return Read(base + ".png");
  }
  out.file = file;
  std::string problem;
  out.ok = png ? ReadPng(file, out) : ReadSvg(file, colourSet, out, problem);
  if (!out.ok && warnedFiles.insert(file).second)
    LOG_WARNING(LogCategory::Sprite, "cannot load picture %s for \"%s\"%s%s; drawing a placeholder",
                Resources::Path(file).c_str(), name.c_str(), problem.empty() ? "" : ": ", problem.c_str());
  return out;
}

bool SpriteCache::ReadSvg(const std::string& file, int colourSet, Source& out, std::string& problem) {
  std::string text;
  if (!Resources::ReadText(file, text)) return false;
  out.svg = true;
  out.svgText = colourSet < 0 ? text : Recolour(text, colourSet);
  // Measured from the root, not by rasterising at the stated size: that alone can take gigabytes.
  return SvgRoot::StatedSize(out.svgText, MAX_RASTER_SIDE, out.width, out.height, problem);
}

bool SpriteCache::ReadPng(const std::string& file, Source& out) {
  SDL_Surface* image = IMG_Load_RW(SDL_RWFromFile(Resources::Path(file).c_str(), "rb"), 1);
  if (!image) return false;
  out.width = image->w;
  out.height = image->h;
  SDL_FreeSurface(image);
  return true;
}

const SpriteCache::Palettes& SpriteCache::GetPalettes() {
  if (palettesRead) return palettes;
  palettesRead = true;
  std::string text;
  if (!Resources::ReadText(PALETTE_FILE, text) ||
      !ParsePalettes(text, palettes.placeholders, palettes.sets)) {
    LOG_WARNING(LogCategory::Sprite, "cannot read the colour sets in %s; pictures keep their own colours",
                Resources::Path(PALETTE_FILE).c_str());
    palettes = {};
  }
  for (auto& colour : palettes.placeholders) colour = Lower(colour);
  return palettes;
}

// One pass over the text, so a set colour that equals another placeholder is never replaced twice.
std::string SpriteCache::Recolour(const std::string& svg, int colourSet) {
  const Palettes& p = GetPalettes();
  if (p.sets.empty()) return svg;
  if (colourSet >= static_cast<int>(p.sets.size())) {
    LOG_WARNING(LogCategory::Sprite, "colour set %d does not exist (%zu sets); using set 0", colourSet, p.sets.size());
    colourSet = 0;
  }
  const std::vector<std::string>& set = p.sets[static_cast<size_t>(colourSet)];
  std::string out;
  out.reserve(svg.size());
  for (size_t i = 0; i < svg.size(); ++i) {
    bool replaced = false;
    if (svg[i] == '#') {
      for (size_t k = 0; k < p.placeholders.size() && !replaced; ++k) {
        const std::string& from = p.placeholders[k];
        if (Lower(svg.substr(i, from.size())) != from) continue;
        out += set[k];
        i += from.size() - 1;
        replaced = true;
      }
    }
    if (!replaced) out += svg[i];
  }
  return out;
}

TexturePtr SpriteCache::Rasterise(const Source& source, int bucket) {
  if (source.svg) return RasteriseSvg(source.svgText, BucketWidth(source, bucket), MAX_RASTER_SIDE, source.file);
  return ToTexture(IMG_Load_RW(SDL_RWFromFile(Resources::Path(source.file).c_str(), "rb"), 1), source.file);
}

TexturePtr SpriteCache::RasteriseSvg(const std::string& svg, int width, int height, const std::string& file) {
  if (TexturePtr kept = TextureFromDisk(svg, width, height)) return kept;
  return ToTexture(SvgSurfaceKept(svg, width, height), file);
}

TexturePtr SpriteCache::TextureFromDisk(const std::string& svg, int width, int height) {
  TextureDestination into(renderer);
  if (!disk || !disk->FindInto(svg, width, height, into)) return nullptr;
  Prepare(into.texture.get(), into.opaque);
  return std::move(into.texture);
}

SDL_Surface* SpriteCache::SvgSurfaceKept(const std::string& svg, int width, int height) {
  SDL_Surface* made = SvgRaster::Surface(svg, width, height);
  if (made && disk) disk->Keep(svg, width, height, *made);
  return made;
}

TexturePtr SpriteCache::ToTexture(SDL_Surface* surface, const std::string& file) {
  if (!surface) {
    LOG_WARNING(LogCategory::Sprite, "cannot rasterise %s: %s", file.c_str(), SDL_GetError());
    return nullptr;
  }
  const bool opaque = AllOpaque(*surface);
  TexturePtr texture(SDL_CreateTextureFromSurface(renderer, surface));
  SDL_FreeSurface(surface);
  if (!texture) return nullptr;
  Prepare(texture.get(), opaque);
  return texture;
}

void SpriteCache::Prepare(SDL_Texture* texture, bool opaque) const {
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  // Stretching on the CPU with smoothing costs a temporary copy per draw; exact rasters rarely stretch
  // anyway.
  SDL_SetTextureScaleMode(texture, exactAfter > 0 ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  if (opaque) SDL_SetTextureUserData(texture, &OPAQUE_MARK);
}

void SpriteCache::MakePlaceholder() {
  constexpr int SIDE = 8;
  SDL_Surface* checker = SDL_CreateRGBSurfaceWithFormat(0, SIDE, SIDE, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!checker) return;
  auto* pixels = static_cast<Uint32*>(checker->pixels);
  for (int y = 0; y < SIDE; ++y)
    for (int x = 0; x < SIDE; ++x)
      pixels[y * (checker->pitch / 4) + x] = ((x / 2 + y / 2) % 2) ? 0xFF000000u : 0xFFFF00FFu;
  placeholder.reset(SDL_CreateTextureFromSurface(renderer, checker));
  SDL_FreeSurface(checker);
  if (placeholder) SDL_SetTextureScaleMode(placeholder.get(), SDL_ScaleModeNearest);
}
