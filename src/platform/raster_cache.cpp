// Each entry is one file: a header that says who made it, for which picture and box, and a checksum of the
// pixels that follow, so nothing read back is trusted before it has been checked.
#include "platform/raster_cache.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <unistd.h>

#include "platform/log.h"
#include "platform/resources.h"

namespace {

constexpr char MAGIC[8] = {'Z', 'I', 'B', 'R', 'A', 'S', 'T', 'R'};
constexpr int LAYOUT_VERSION = 1;  // raise when Header changes
constexpr uint64_t KEY_SEED = 0x5A1BB17C0FFEE001ull;
constexpr uint64_t NAME_SEED = 0x0DDBA11CAFE5EEDull;
constexpr uint64_t PIXEL_SEED = 0xB16B00B5D15EA5Eull;

struct Header {
  char magic[8];
  char producer[32];  // the game's version and the rasteriser's: either may draw other pixels
  uint64_t key;       // of the SVG text and the box
  uint32_t width;
  uint32_t height;
  uint32_t format;  // an SDL pixel format of 4 bytes a pixel
  uint32_t unused;
  uint64_t checksum;  // of the pixels, rows packed
};

struct FileCloser {
  void operator()(FILE* file) const { fclose(file); }
};
using FileHandle = std::unique_ptr<FILE, FileCloser>;

uint64_t Mix(uint64_t hash, uint64_t value) {
  hash ^= value * 0x9E3779B97F4A7C15ull;
  hash = (hash << 27 | hash >> 37) * 0xC2B2AE3D27D4EB4Full;
  return hash;
}

// Four lanes of 8-byte words, so checking a full-screen raster costs far less than reading it from disk. Fed
// in pieces of any size (a raster read row by row) it gives what one call over all the bytes gives.
class Hasher {
 public:
  explicit Hasher(uint64_t seed) : lanes{seed, seed ^ 1, seed ^ 2, seed ^ 3} {}
  void Add(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    total += size;
    while (size > 0) {
      if (held == 0 && size >= BLOCK) {
        MixBlock(bytes);
        bytes += BLOCK;
        size -= BLOCK;
        continue;
      }
      const size_t take = std::min(size, BLOCK - held);
      std::memcpy(block + held, bytes, take);
      held += take;
      bytes += take;
      size -= take;
      if (held == BLOCK) {
        MixBlock(block);
        held = 0;
      }
    }
  }
  uint64_t Result() const {
    uint64_t hash = Mix(Mix(Mix(Mix(total, lanes[0]), lanes[1]), lanes[2]), lanes[3]);
    for (size_t i = 0; i < held; ++i) hash = Mix(hash, block[i]);
    return hash ^ (hash >> 31);
  }

 private:
  static constexpr size_t BLOCK = 32;
  void MixBlock(const unsigned char* bytes) {
    for (int lane = 0; lane < 4; ++lane) {
      uint64_t word;
      std::memcpy(&word, bytes + 8 * lane, 8);
      lanes[lane] = Mix(lanes[lane], word);
    }
  }
  uint64_t lanes[4];
  unsigned char block[BLOCK] = {};
  size_t held = 0;
  uint64_t total = 0;
};

uint64_t Hash(const void* data, size_t size, uint64_t seed) {
  Hasher hasher(seed);
  hasher.Add(data, size);
  return hasher.Result();
}

uint64_t KeyOf(const std::string& svg, int width, int height, uint64_t seed) {
  return Mix(Mix(Hash(svg.data(), svg.size(), seed), static_cast<uint64_t>(width)),
             static_cast<uint64_t>(height));
}

const char* Producer() {
  static const std::string producer = [] {
    const SDL_version* image = IMG_Linked_Version();
    char text[sizeof Header{}.producer] = {};
    snprintf(text, sizeof text, "zibbit %s img %d.%d.%d v%d", ZIBBIT_VERSION, image->major, image->minor,
             image->patch, LAYOUT_VERSION);
    return std::string(text);
  }();
  return producer.c_str();
}

size_t PixelBytes(const Header& header) { return static_cast<size_t>(header.width) * header.height * 4; }

// Why the header cannot describe the raster asked for; null when it does.
const char* HeaderProblem(const Header& header, uint64_t key, int width, int height) {
  if (std::memcmp(header.magic, MAGIC, sizeof MAGIC) != 0) return "is not a picture cache entry";
  if (std::strncmp(header.producer, Producer(), sizeof header.producer) != 0)
    return "was made by another version of the game";
  if (header.key != key) return "was made for another picture";
  const bool fits = header.width >= 1 && header.height >= 1 && header.width <= static_cast<uint32_t>(width) &&
                    header.height <= static_cast<uint32_t>(height);
  if (!fits || SDL_BYTESPERPIXEL(header.format) != 4) return "states an impossible size";
  return nullptr;
}

// Why the rows that follow the header cannot be read, keeping the part's pixels; null when they were.
const char* CopyRows(FILE* file, const Header& header, const SDL_Rect& part, unsigned char* pixels, int pitch) {
  const size_t rowBytes = static_cast<size_t>(header.width) * 4;
  std::vector<unsigned char> row(rowBytes);
  Hasher hasher(PIXEL_SEED);
  for (int y = 0; y < static_cast<int>(header.height); ++y) {
    if (fread(row.data(), 1, rowBytes, file) != rowBytes) return "is cut short";
    hasher.Add(row.data(), rowBytes);
    if (y >= part.y && y < part.y + part.h)
      std::memcpy(pixels + static_cast<size_t>(y - part.y) * static_cast<size_t>(pitch),
                  row.data() + static_cast<size_t>(part.x) * 4, static_cast<size_t>(part.w) * 4);
  }
  char extra = 0;
  if (fread(&extra, 1, 1, file) != 0) return "is longer than its pixels";
  if (hasher.Result() != header.checksum) return "holds damaged pixels";
  return nullptr;
}

// The whole raster that follows the header read into `pixels`; why it could not be, or null.
const char* ReadPixels(FILE* file, const Header& header, void* pixels) {
  const size_t bytes = PixelBytes(header);
  char extra = 0;
  if (fread(pixels, 1, bytes, file) != bytes) return "is cut short";
  if (fread(&extra, 1, 1, file) != 0) return "is longer than its pixels";
  if (Hash(pixels, bytes, PIXEL_SEED) != header.checksum) return "holds damaged pixels";
  return nullptr;
}

// The entry's file with its header read: null when none is kept, and null with `problem` set when the header
// cannot describe the raster asked for.
FileHandle OpenEntry(const std::string& path, uint64_t key, int width, int height, Header& header,
                     const char*& problem) {
  FileHandle file(fopen(path.c_str(), "rb"));
  if (!file) return file;  // not kept yet
  problem = fread(&header, sizeof header, 1, file.get()) == 1 ? HeaderProblem(header, key, width, height)
                                                               : "is cut short";
  if (problem) file.reset();
  return file;
}

void ReportUnusable(const std::string& path, const char* problem) {
  LOG_WARNING(LogCategory::Sprite, "picture cache entry %s %s; rasterising the picture again", path.c_str(),
              problem);
}

}  // namespace

RasterCache::RasterCache(std::string writable, std::vector<std::string> readOnly)
    : writable(std::move(writable)), readOnly(std::move(readOnly)) {}

std::string RasterCache::UserFolder() {
#ifdef __EMSCRIPTEN__
  return "";
#else
  const char* own = std::getenv("ZIBBIT_CACHE_DIR");
  if (own && *own) return own;
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/zibbit/pictures";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.cache/zibbit/pictures";
  return "";
#endif
}

std::string RasterCache::InstalledFolder() { return Resources::Path("../pictures"); }

std::string RasterCache::EntryName(const std::string& svg, int width, int height) {
  char name[40];
  snprintf(name, sizeof name, "%016" PRIx64 ".raster", KeyOf(svg, width, height, NAME_SEED));
  return name;
}

namespace {

// Find's destination: a surface of its own.
class SurfaceDestination : public RasterCache::Destination {
 public:
  void* Pixels(int width, int height, uint32_t format, int& pitch) override {
    surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format);
    if (!surface) return nullptr;
    pitch = surface->pitch;
    return surface->pixels;
  }
  void Done(bool sound) override {
    if (sound || !surface) return;
    SDL_FreeSurface(surface);
    surface = nullptr;
  }
  SDL_Surface* surface = nullptr;
};

}  // namespace

SDL_Surface* RasterCache::Find(const std::string& svg, int width, int height) {
  SurfaceDestination into;
  return FindInto(svg, width, height, into) ? into.surface : nullptr;
}

bool RasterCache::FindInto(const std::string& svg, int width, int height, Destination& into) {
  const std::string name = EntryName(svg, width, height);
  if (!writable.empty() && Read(writable + "/" + name, svg, width, height, into)) return true;
  for (const std::string& folder : readOnly)
    if (Read(folder + "/" + name, svg, width, height, into)) return true;
  return false;
}

bool RasterCache::FindPartInto(const std::string& svg, int width, int height, const SDL_Rect& part,
                               Destination& into) {
  const std::string name = EntryName(svg, width, height);
  if (!writable.empty() && ReadPart(writable + "/" + name, svg, width, height, part, into)) return true;
  for (const std::string& folder : readOnly)
    if (ReadPart(folder + "/" + name, svg, width, height, part, into)) return true;
  return false;
}

// Row by row through one row's buffer: every row is checked, only the part's columns of its rows are kept.
bool RasterCache::ReadPart(const std::string& path, const std::string& svg, int width, int height,
                           const SDL_Rect& part, Destination& into) {
  Header header{};
  const char* problem = nullptr;
  FileHandle file = OpenEntry(path, KeyOf(svg, width, height, KEY_SEED), width, height, header, problem);
  if (file) {
    const SDL_Rect whole{0, 0, static_cast<int>(header.width), static_cast<int>(header.height)};
    SDL_Rect inside{};
    if (!SDL_IntersectRect(&part, &whole, &inside) || !SDL_RectEquals(&part, &inside)) return false;
    int pitch = 0;
    auto* pixels = static_cast<unsigned char*>(into.Pixels(part.w, part.h, header.format, pitch));
    problem = pixels ? CopyRows(file.get(), header, part, pixels, pitch) : "cannot be held in memory";
    into.Done(!problem);
    if (!problem) return true;
  }
  if (problem) ReportUnusable(path, problem);
  return false;
}

bool RasterCache::Read(const std::string& path, const std::string& svg, int width, int height,
                       Destination& into) {
  Header header{};
  const char* problem = nullptr;
  FileHandle file = OpenEntry(path, KeyOf(svg, width, height, KEY_SEED), width, height, header, problem);
  if (file) {
    int pitch = 0;
    void* pixels =
        into.Pixels(static_cast<int>(header.width), static_cast<int>(header.height), header.format, pitch);
    const bool fits = pixels && static_cast<size_t>(pitch) * header.height == PixelBytes(header);
    problem = fits ? ReadPixels(file.get(), header, pixels) : "cannot be held in memory";
    into.Done(!problem);
    if (!problem) return true;
  }
  if (problem) ReportUnusable(path, problem);
  return false;
}

void RasterCache::Keep(const std::string& svg, int width, int height, const SDL_Surface& surface) {
  if (const NotKept problem = Write(svg, width, height, surface)) ReportWriteFailure(problem);
}

void RasterCache::ReportWriteFailure(const NotKept& problem) {
  if (!problem.entry.empty()) {
    if (entriesReported.insert(problem.entry).second)
      LOG_WARNING(LogCategory::Sprite,
                  "cannot keep the picture cache entry %s (%s); that picture is rasterised at every launch",
                  problem.entry.c_str(), problem.reason.c_str());
    return;
  }
  if (writeFailed) return;
  writeFailed = true;
  LOG_WARNING(LogCategory::Sprite, "cannot keep pictures in %s (%s); they are rasterised at every launch",
              writable.c_str(), problem.reason.c_str());
}

// Written beside the entry and renamed over it, so a launch that stops half-way leaves no half entry. A copy
// written whole that cannot take the entry's place (a folder there) is that entry's fault, not the folder's.
RasterCache::NotKept RasterCache::Write(const std::string& svg, int width, int height,
                                        const SDL_Surface& surface) const {
  if (writable.empty() || writeFailed) return {};
  const size_t bytes = static_cast<size_t>(surface.w) * surface.h * 4;
  if (surface.format->BytesPerPixel != 4 || static_cast<size_t>(surface.pitch) * surface.h != bytes)
    return {};
  Header header{};
  std::memcpy(header.magic, MAGIC, sizeof MAGIC);
  std::memcpy(header.producer, Producer(), std::strlen(Producer()));  // shorter than the field
  header.key = KeyOf(svg, width, height, KEY_SEED);
  header.width = static_cast<uint32_t>(surface.w);
  header.height = static_cast<uint32_t>(surface.h);
  header.format = surface.format->format;
  header.checksum = Hash(surface.pixels, bytes, PIXEL_SEED);

  const std::string path = writable + "/" + EntryName(svg, width, height);
  const std::string part = path + ".part" + std::to_string(getpid());  // one writer per entry in a launch
  std::error_code error;
  std::filesystem::create_directories(writable, error);
  FILE* file = fopen(part.c_str(), "wb");
  bool written = file && fwrite(&header, sizeof header, 1, file) == 1 &&
                 fwrite(surface.pixels, 1, bytes, file) == bytes;
  if (file && fclose(file) != 0) written = false;  // the data may reach the disk only now
  if (written && std::rename(part.c_str(), path.c_str()) == 0) return {};
  const int cause = errno;
  std::remove(part.c_str());
  if (written) return {std::generic_category().message(cause), path};
  return {error ? error.message() : std::generic_category().message(cause), ""};
}
