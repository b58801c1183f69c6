// Rasters kept on disk: what comes back is what was kept, and nothing damaged or foreign is ever drawn.
#include "platform/raster_cache.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/log.h"
#include "support/temp_folder.h"

namespace {

// Keeps small rasters through RasterCache, reads them back, and in between damages, renames or
// blocks the entry files to check that a bad entry yields no picture and a log line. The fixture
// gives each test a temporary folder and a raster of known pixels, and EntryPath leads from a
// picture to its file so that a test can change its bytes. Find hands over a surface the caller
// must free, while FindPartInto writes into a Destination and tells it at the end whether the
// pixels were sound. The last test checks how the user's folder is chosen from the environment.
const std::string PICTURE = "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='3'/>";
// Declares the same size as PICTURE, so only the text of the two pictures can tell their entries
// apart.
const std::string OTHER_PICTURE = "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='3'><g/></svg>";
// The box is part of what an entry is found by and need not match the raster's size: here a 4x3
// raster is kept for an 8x6 box.
constexpr int BOX_W = 8;
constexpr int BOX_H = 6;

// SDL allocates surfaces itself, so they must go back through SDL_FreeSurface and not delete.
struct SurfaceCloser {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceCloser>;

// Works on a copy, so the caller's good bytes stay good for the next case. at() throws when the
// offset lies past the end instead of writing outside the string.
std::string Changed(std::string bytes, size_t at, char value) {
  bytes.at(at) = value;
  return bytes;
}

class RasterCacheTest : public testing::Test {
 protected:
  // The twelve pixels all differ, from 0x01020304 up to 0x0C182430, so a swapped or shifted pixel
  // shows. A row is 4 pixels of 4 bytes with no padding, which lets the raster be filled and
  // compared as one run.
  void SetUp() override {
    raster.reset(SDL_CreateRGBSurfaceWithFormat(0, 4, 3, 32, SDL_PIXELFORMAT_ABGR8888));
    auto* pixels = static_cast<Uint32*>(raster->pixels);
    for (int i = 0; i < 12; ++i) pixels[i] = 0x01020304u * static_cast<Uint32>(i + 1);
    Log::ClearCaptured();
  }

  std::string EntryPath(const std::string& folder, const std::string& svg = PICTURE) const {
    return folder + "/" + RasterCache::EntryName(svg, BOX_W, BOX_H);
  }
  std::string ReadFile(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The unnamed stream is closed at the end of the statement, so the bytes are on disk before the
  // cache reads the file.
  void WriteFile(const std::string& path, const std::string& bytes) const {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }
  // Takes over the surface and frees it. The null check comes first because the comparisons read
  // through the pointer; when it fails it ends this helper, not the test that called it.
  void ExpectSameRaster(SDL_Surface* found) const {
    ASSERT_NE(found, nullptr) << Log::Captured();
    SurfacePtr owned(found);
    EXPECT_EQ(found->w, raster->w);
    EXPECT_EQ(found->h, raster->h);
    EXPECT_EQ(found->format->format, raster->format->format);
    EXPECT_EQ(std::memcmp(found->pixels, raster->pixels, 4 * 12), 0);
  }

  // Must stay above dir, which is initialised from it: members are built in the order they are
  // declared.
  const TempFolder temp{"rasters"};
  const std::string dir = temp.Path();
  SurfacePtr raster;
};

// The first Find runs while the folder does not exist yet and must simply miss; Keep then makes
// the whole path. A box one pixel wider is a miss too, not a near match.
TEST_F(RasterCacheTest, AKeptRasterComesBackPixelForPixelForItsPictureAndBoxOnly) {
  RasterCache cache(dir + "/made/on/demand", {});
  EXPECT_EQ(cache.Find(PICTURE, BOX_W, BOX_H), nullptr);
  cache.Keep(PICTURE, BOX_W, BOX_H, *raster);
  ExpectSameRaster(cache.Find(PICTURE, BOX_W, BOX_H));
  EXPECT_EQ(cache.Find(OTHER_PICTURE, BOX_W, BOX_H), nullptr);
  EXPECT_EQ(cache.Find(PICTURE, BOX_W + 1, BOX_H), nullptr);
  // A later launch, a new cache on the same folder, finds it too.
  ExpectSameRaster(RasterCache(dir + "/made/on/demand", {}).Find(PICTURE, BOX_W, BOX_H));
}

TEST_F(RasterCacheTest, ADamagedOrForeignEntryIsLoggedPassedOverAndMadeAgain) {
  // Offsets in the cases count from the start of the file, with the pixels beginning at byte 72.
  // HEADER + 7 is byte 79, the last byte of the second pixel.
  constexpr size_t HEADER = 72;
  // damage turns the bytes of a good entry into those of a bad one, and logged is the phrase that
  // must name that kind of damage.
  struct Case {
    const char* what;
    std::function<std::string(std::string)> damage;
    const char* logged;
  };
  const Case cases[] = {
      {"pixels cut short", [](std::string b) { return b.substr(0, b.size() - 5); }, "is cut short"},
      {"header cut short", [](std::string b) { return b.substr(0, 20); }, "is cut short"},
      {"empty file", [](std::string) { return std::string(); }, "is cut short"},
      {"bytes after the pixels", [](std::string b) { return b + "x"; }, "is longer than its pixels"},
      {"a pixel changed", [](std::string b) { return Changed(b, HEADER + 7, 'q'); }, "holds damaged pixels"},
      {"another version", [](std::string b) { return Changed(b, 8 + 7, '~'); }, "another version"},
      {"not an entry", [](std::string b) { return Changed(b, 0, 'X'); }, "is not a picture cache entry"},
      {"a huge size", [](std::string b) { return Changed(b, 48, '\x7f'); }, "impossible size"},
  };
  RasterCache cache(dir, {});
  cache.Keep(PICTURE, BOX_W, BOX_H, *raster);
  // Read once and damaged afresh for each case, so one case's damage never adds to another's.
  const std::string good = ReadFile(EntryPath(dir));
  ASSERT_GT(good.size(), HEADER);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Log::ClearCaptured();
    WriteFile(EntryPath(dir), c.damage(good));
    EXPECT_EQ(cache.Find(PICTURE, BOX_W, BOX_H), nullptr);
    EXPECT_NE(Log::Captured().find(c.logged), std::string::npos) << Log::Captured();
    EXPECT_NE(Log::Captured().find("rasterising the picture again"), std::string::npos);
    // Keeping the raster again must replace the bad file under the same name, or the picture would
    // be made anew at each launch.
    cache.Keep(PICTURE, BOX_W, BOX_H, *raster);
    ExpectSameRaster(cache.Find(PICTURE, BOX_W, BOX_H));
  }
}

// Both entries have the same box and raster, and the file is intact; only its name is wrong. The
// cache therefore has to check the picture against what the entry itself holds.
TEST_F(RasterCacheTest, AnEntryOfAnotherPictureUnderThisPicturesNameIsNotDrawn) {
  RasterCache cache(dir, {});
  cache.Keep(OTHER_PICTURE, BOX_W, BOX_H, *raster);
  std::filesystem::rename(EntryPath(dir, OTHER_PICTURE), EntryPath(dir));
  EXPECT_EQ(cache.Find(PICTURE, BOX_W, BOX_H), nullptr);
  EXPECT_NE(Log::Captured().find("was made for another picture"), std::string::npos) << Log::Captured();
}

TEST_F(RasterCacheTest, TheInstalledLevelIsReadAfterTheUsersAndNeverWritten) {
  const std::string installed = dir + "/installed";
  // A cache that has the installed folder as its own is used to fill it. In the cache under test
  // that folder is merely one to read from, listed after a missing one that must not end the
  // search.
  RasterCache(installed, {}).Keep(PICTURE, BOX_W, BOX_H, *raster);
  const std::string user = dir + "/user";
  RasterCache cache(user, {dir + "/missing", installed});
  ExpectSameRaster(cache.Find(PICTURE, BOX_W, BOX_H));
  EXPECT_FALSE(std::filesystem::exists(EntryPath(user)));
  // A damaged installed entry is passed over, and the remade raster goes to the user's folder.
  WriteFile(EntryPath(installed), "broken");
  EXPECT_EQ(cache.Find(PICTURE, BOX_W, BOX_H), nullptr);
  cache.Keep(PICTURE, BOX_W, BOX_H, *raster);
  ExpectSameRaster(cache.Find(PICTURE, BOX_W, BOX_H));
  EXPECT_EQ(ReadFile(EntryPath(installed)), "broken");
}

TEST_F(RasterCacheTest, AFolderThatCannotBeWrittenIsLoggedOnceAndOnlyCostsTime) {
  // A regular file stands where a parent folder would be needed, so making the folder fails
  // whatever rights the test runs with.
  WriteFile(dir + "/a-file", "not a folder");
  RasterCache cache(dir + "/a-file/pictures", {});
  cache.Keep(PICTURE, BOX_W, BOX_H, *raster);
  cache.Keep(OTHER_PICTURE, BOX_W, BOX_H, *raster);
  EXPECT_EQ(cache.Find(PICTURE, BOX_W, BOX_H), nullptr);
  const std::string& log = Log::Captured();
  const size_t first = log.find("cannot keep pictures in");
  ASSERT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.find("cannot keep pictures in", first + 1), std::string::npos) << log;
  // No cache at all ("" as the folder) keeps nothing and says nothing.
  Log::ClearCaptured();
  RasterCache none("", {});
  none.Keep(PICTURE, BOX_W, BOX_H, *raster);
  EXPECT_EQ(none.Find(PICTURE, BOX_W, BOX_H), nullptr);
  EXPECT_EQ(Log::Captured(), "");
}

// A folder where one entry belongs costs that picture only: the others are still kept, and it is said once.
TEST_F(RasterCacheTest, AFolderInAnEntrysPlaceIsPassedOverOnceAndTheOthersAreStillKept) {
  RasterCache cache(dir, {});
  // The subfolder keeps the folder from being empty, so neither a plain remove nor renaming a file
  // over it can clear the place.
  std::filesystem::create_directories(EntryPath(dir) + "/in-the-way");
  cache.Keep(PICTURE, BOX_W, BOX_H, *raster);
  cache.Keep(PICTURE, BOX_W, BOX_H, *raster);
  cache.Keep(OTHER_PICTURE, BOX_W, BOX_H, *raster);
  ExpectSameRaster(cache.Find(OTHER_PICTURE, BOX_W, BOX_H));
  EXPECT_EQ(cache.Find(PICTURE, BOX_W, BOX_H), nullptr);
  const std::string& log = Log::Captured();
  // The bracket after the path ties the match to a message that names exactly this entry, not a
  // longer path that begins the same way.
  const size_t first = log.find(EntryPath(dir) + " (");
  ASSERT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.find(EntryPath(dir) + " (", first + 1), std::string::npos) << log;
  EXPECT_EQ(log.find("cannot keep pictures in"), std::string::npos) << log;
  EXPECT_TRUE(std::filesystem::is_directory(EntryPath(dir) + "/in-the-way")) << "nothing of the folder is removed";
}

// A part read into a surface of its own.
class PartSurface : public RasterCache::Destination {
 public:
  // The cache writes rows at the pitch returned here, which SDL chooses and which may be wider
  // than the pixels need.
  void* Pixels(int width, int height, uint32_t format, int& pitch) override {
    surface.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format));
    pitch = surface->pitch;
    return surface->pixels;
  }
  // The pixels are already in the surface when the verdict comes, so an unsound part is dropped
  // here and cannot be used by mistake.
  void Done(bool sound) override {
    if (!sound) surface.reset();
  }
  SurfacePtr surface;
};

// Rows of 12 pixels (48 bytes) cross the checksum's 32-byte blocks, so a row-by-row check must carry bytes over.
TEST_F(RasterCacheTest, APartOfAKeptRasterComesBackAsThoseExactPixelsAndTheWholeIsStillChecked) {
  constexpr int W = 12, H = 5;
  SurfacePtr wide(SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ABGR8888));
  auto* pixels = static_cast<Uint32*>(wide->pixels);
  for (int i = 0; i < W * H; ++i) pixels[i] = 0x9E3779B9u * static_cast<Uint32>(i + 1);
  RasterCache cache(dir, {});
  cache.Keep(PICTURE, W, H, *wide);
  // A part inside the raster that touches no edge, the whole raster, and its last pixel alone.
  const SDL_Rect parts[] = {{3, 1, 7, 3}, {0, 0, W, H}, {11, 4, 1, 1}};
  for (const SDL_Rect& part : parts) {
    SCOPED_TRACE(testing::Message() << part.x << "," << part.y << " " << part.w << "x" << part.h);
    PartSurface into;
    ASSERT_TRUE(cache.FindPartInto(PICTURE, W, H, part, into)) << Log::Captured();
    ASSERT_EQ(into.surface->w, part.w);
    ASSERT_EQ(into.surface->h, part.h);
    for (int y = 0; y < part.h; ++y)
      EXPECT_EQ(std::memcmp(static_cast<Uint8*>(into.surface->pixels) + y * into.surface->pitch,
                            pixels + (part.y + y) * W + part.x, static_cast<size_t>(part.w) * 4),
                0)
          << "row " << y;
  }
  // Columns 8 to 12 are asked for, but the last one is 11: 8 + 5 = 13 is more than the width of
  // 12.
  PartSurface beyond;
  EXPECT_FALSE(cache.FindPartInto(PICTURE, W, H, {8, 2, 5, 2}, beyond)) << "a part reaching past the raster";
  // A pixel changed outside the part read is still found out.
  constexpr size_t HEADER = 72;
  const std::string path = dir + "/" + RasterCache::EntryName(PICTURE, W, H);
  // Pixel 59, the last of 60, starts at byte 72 + 236 = 308, far from the 2x2 corner read next.
  // The damage is found only if the rest of the file is checked as well.
  WriteFile(path, Changed(ReadFile(path), HEADER + 4 * (W * H - 1), 'q'));
  PartSurface damaged;
  EXPECT_FALSE(cache.FindPartInto(PICTURE, W, H, {0, 0, 2, 2}, damaged));
  EXPECT_EQ(damaged.surface, nullptr);
  EXPECT_NE(Log::Captured().find("holds damaged pixels"), std::string::npos) << Log::Captured();
}

TEST(RasterCacheFolder, TheUsersFolderFollowsTheGamesVariableThenXdgThenHome) {
  struct Case {
    const char* own;
    const char* xdg;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/tmp/own", "/tmp/xdg", "/tmp/home", "/tmp/own"},
      {nullptr, "/tmp/xdg", "/tmp/home", "/tmp/xdg/zibbit/pictures"},
      {nullptr, "relative", "/tmp/home", "/tmp/home/.cache/zibbit/pictures"},  // XDG wants absolute paths
      {nullptr, nullptr, "/tmp/home", "/tmp/home/.cache/zibbit/pictures"},
      {nullptr, nullptr, nullptr, ""},
  };
  // A null value removes the variable, which is not the same as setting it to an empty text.
  auto set = [](const char* name, const char* value) { value ? setenv(name, value, 1) : unsetenv(name); };
  const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  const char* oldXdg = std::getenv("XDG_CACHE_HOME");
  // The text is copied because the pointer from getenv may no longer hold once the variable is set
  // again; afterwards oldXdg only tells whether there was a value.
  const std::string keptXdg = oldXdg ? oldXdg : "";
  for (const Case& c : cases) {
    set("ZIBBIT_CACHE_DIR", c.own);
    set("XDG_CACHE_HOME", c.xdg);
    set("HOME", c.home);
    EXPECT_EQ(RasterCache::UserFolder(), c.expected) << (c.own ? c.own : "-") << (c.xdg ? c.xdg : "-");
  }
  unsetenv("ZIBBIT_CACHE_DIR");
  set("XDG_CACHE_HOME", oldXdg ? keptXdg.c_str() : nullptr);
  set("HOME", oldHome.empty() ? nullptr : oldHome.c_str());
}

}  // namespace
