// Pictures by sprite name, rasterised from SVG (with colour sets) or loaded from PNG, cached as textures.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/banded_raster.h"
#include "platform/lru_cache.h"
#include "platform/math_types.h"
#include "platform/raster_cache.h"
#include "platform/texture_handle.h"

class SpriteCache {
 public:
  // Rasters grow in steps of this factor, so a shrinking or growing sprite re-rasterises only now and then.
  static constexpr float BUCKET_STEP = 1.25f;
  static constexpr int MAX_RASTER_SIDE = 4096;

  // A window's software renderer rasterises a size exactly once it was asked for this often; sizes that keep
  // changing (an animation) stretch a bucketed raster instead.
  static constexpr int STABLE_SIGHTINGS = 3;
  static constexpr size_t MAX_SIGHTINGS = 2048;
  // Rasters kept beyond those of the frame being drawn are dropped, least recently drawn first, past this
  // many bytes: a picture seen again is read back from the disk cache for a fraction of its rasterising.
  static constexpr size_t TEXTURE_BUDGET_BYTES = 6u << 20;
  // Prefetch holds at most about this many bytes of fresh surfaces at once (one larger picture alone).
  static constexpr size_t PREFETCH_SURFACE_BYTES = 8u << 20;

  // exactAfter > 0: rasterise pictures at the very pixel size they are drawn once that size was asked for
  // this often, for renderers that stretch on the CPU (a 1:1 copy is their fast path; 1 = at once, for the
  // rare captured headless frames). 0: bucketed rasters only, smoothly stretched (a GPU stretches for free).
  SpriteCache(SDL_Renderer* renderer, int exactAfter, size_t capacity = 256);

  // SVG rasters are then looked for on disk first and kept there once made.
  void UseDiskCache(std::unique_ptr<RasterCache> cache) { disk = std::move(cache); }

  // A texture that shows the sprite sharply at widthPx x heightPx; the placeholder checker when the picture
  // cannot be loaded (warned once per file). Null only without a renderer.
  SDL_Texture* Get(const Sprite& sprite, float widthPx, float heightPx);
  // Only the part `shown` (in pixels of the raster) of the picture's exact raster for widthPx x heightPx: a
  // backdrop larger than the screen is then held only as far as the screen shows it. Null when the size has
  // no exact raster here (bucketed rasters only, unless RasteriseOnlyShownParts; or not the picture's shape)
  // or it cannot be made, and while a part made in bands (see LimitRasterTimePerFrame) is not yet whole.
  SDL_Texture* GetPart(const Sprite& sprite, float widthPx, float heightPx, const SDL_Rect& shown);
  struct Request {
    std::string name;
    float widthPx;
    float heightPx;
  };
  // Makes, several at once on the machine's cores, the new rasters that Get calls with these requests, in
  // this order, would make one by one: a first frame full of pictures then costs a fraction of its sequential
  // time.
  void Prefetch(const std::vector<Request>& requests);
  // The picture's own size (an SVG's width and height, a PNG's pixels); 0 x 0 when it cannot be loaded.
  Vector2 PictureSize(const Sprite& sprite);
  // Marks the start of a drawn frame: the rasters it asks for are kept whatever the budget.
  void StartFrame() {
    ++frame;
    rasterSecondsThisFrame = 0;
  }
  size_t TextureBytes() const { return textureBytes; }
  // Whether pictures get rasters of the very size they are drawn.
  bool MakesExactRasters() const { return exactAfter > 0; }
  // GetPart then rasterises only the part asked for, from the picture cut down to it, and does so with bucketed
  // rasters too: on the browser's one thread the whole raster of a backdrop the screen shows a third of was the
  // longest frame after the first.
  void RasteriseOnlyShownParts() { onlyShownParts = true; }
  // Whether GetPart makes parts at all.
  bool MakesShownParts() const { return exactAfter > 0 || onlyShownParts; }
  // Textures without a single see-through pixel may be copied without blending.
  static bool IsOpaque(SDL_Texture* texture);
  // The step of BUCKET_STEP powers that covers a needed scale of the picture's own size.
  static int ScaleBucket(float scale);
  size_t CachedTextures() const { return textures.Size(); }
  // Get calls so far that served a stretched stand-in while their exact raster was still being asked for.
  uint64_t StandIns() const { return standIns; }
  // On a single thread (the browser) a frame full of new pictures is one long task: once a frame has spent
  // this long rasterising, its other new pictures are left out until later frames (0: never, the default). A
  // shown part is then made in bands by AdvanceBands, between frames (the browser's turns of their own), and
  // drawn once it is whole; a frame spends none of its time on it.
  void LimitRasterTimePerFrame(double seconds) { rasterSecondsPerFrame = seconds; }
  // Makes bands of the part under way until the deadline; true while rows are left.
  bool AdvanceBands(const Deadline& deadline);
  // A part is being made in bands: it is drawn as a plain stand-in meanwhile.
  bool BandsUnderWay() const { return banded && !banded->Whole(); }
  // New pictures left out of their frame by that limit so far; a frame that left some out needs another.
  uint64_t Postponed() const { return postponed; }

 private:
  // One sprite name's file, read once: recoloured SVG text, or a PNG; with the picture's own size.
  struct Source {
    bool ok = false;
    bool svg = false;
    std::string svgText;
    std::string file;
    int width = 0;
    int height = 0;
  };
  // A raster that Prefetch makes: what to rasterise, then the surface made from it (null if that failed).
  struct RasterJob {
    std::string key;
    std::string name;  // the sprite's
    std::string svg;
    int width;  // the box the raster must fit in, keeping the picture's shape
    int height;
    size_t bytes;  // of the surface it makes
    std::string file;
    bool exact;
    SDL_Surface* surface = nullptr;
    RasterCache::NotKept notKept;  // why the disk cache could not keep it
  };
  struct Palettes {
    std::vector<std::string> placeholders;
    std::vector<std::vector<std::string>> sets;
  };

  struct Usage {
    size_t bytes = 0;
    long frame = 0;  // the last frame that asked for it
    std::string name;  // the sprite's
  };

  SDL_Texture* Keep(const std::string& key, const std::string& name, TexturePtr texture);
  void Drop(const std::string& key);
  bool HoldsRasterOf(const std::string& name) const;
  TexturePtr* Use(const std::string& key);
  void TrimToBudget();
  const Source& SourceFor(const std::string& name);
  Source Read(const std::string& name);
  bool ReadSvg(const std::string& file, int colourSet, Source& out, std::string& problem);
  bool ReadPng(const std::string& file, Source& out);
  std::string Recolour(const std::string& svg, int colourSet);
  const Palettes& GetPalettes();
  SDL_Texture* Exact(const std::string& name, const Source& source, float widthPx, float heightPx, bool firstSight);
  static bool ExactSize(const Source& source, float widthPx, float heightPx, int& width, int& height);
  static size_t SurfaceBytes(int width, int height);
  void DropStandIn(const std::string& name, int width, int height);
  static std::vector<std::vector<RasterJob>> Waves(std::vector<RasterJob> jobs);
  SDL_Texture* BucketRasterOfSize(const std::string& name, const Source& source, int width, int height);
  static int Bucket(const Source& source, float widthPx, float heightPx);
  static int BucketWidth(const Source& source, int bucket);
  std::vector<RasterJob> PlanRasters(const std::vector<Request>& requests);
  void TakeFromDisk(std::vector<RasterJob>& jobs);
  void KeepRaster(const RasterJob& job, SDL_Surface* surface);
  void KeepTexture(const RasterJob& job, TexturePtr made);
  TexturePtr MakePart(const std::string& svg, int width, int height, const SDL_Rect& shown,
                      const std::string& file);
  // The raster kept on disk for this box as a texture; null when none is kept.
  TexturePtr TextureFromDisk(const std::string& svg, int width, int height);
  void Prepare(SDL_Texture* texture, bool opaque) const;
  // Each raster is also kept on disk by the thread that made it.
  static void RasteriseTogether(std::vector<RasterJob>& jobs, const RasterCache* disk);
  SDL_Surface* SvgSurfaceKept(const std::string& svg, int width, int height);
  TexturePtr Rasterise(const Source& source, int bucket);
  // Whether the raster of `key` (an exact size or a part) is made now: when `waits`, only once it has been asked
  // for in exactAfter frames in a row (the picture is drawn stretched meanwhile), and only while this frame's time
  // for rasterising lasts (counted as postponed otherwise).
  enum class RasterTurn { NOW, NOT_YET, NO_TIME };
  RasterTurn TurnOf(const std::string& key, bool waits);
  bool RasterTimeSpent() const;
  void CountRasterTime(uint64_t startCounter);
  TexturePtr RasteriseSvg(const std::string& svg, int width, int height, const std::string& file);
  TexturePtr RasteriseInBands(const std::string& svg, int width, int height, const std::string& file);
  TexturePtr ToTexture(SDL_Surface* surface, const std::string& file);
  void MakePlaceholder();

  SDL_Renderer* renderer;
  int exactAfter;
  uint64_t standIns = 0;
  bool onlyShownParts = false;
  double rasterSecondsPerFrame = 0;
  double rasterSecondsThisFrame = 0;
  uint64_t postponed = 0;
  std::unordered_map<std::string, int> sightings;  // exact sizes asked for, not yet rasterised
  std::unordered_map<std::string, int> rastersOf;    // textures held per sprite name
  std::unordered_map<std::string, Source> sources;
  LruCache<TexturePtr> textures;
  TexturePtr placeholder;
  Palettes palettes;
  std::unordered_set<std::string> warnedFiles;  // colour sets of one missing file warn once
  bool palettesRead = false;
  std::unique_ptr<RasterCache> disk;  // null: every launch rasterises afresh
  std::unique_ptr<BandedRaster> banded;  // the part being made in bands, from this SVG (one at a time)
  std::string bandedSvg;
  std::unordered_map<std::string, Usage> usage;  // of every kept texture
  size_t textureBytes = 0;
  size_t capacity;  // textures kept at most, beyond those of the frame being drawn
  long frame = 0;
};
