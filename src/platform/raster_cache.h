// Rasters of SVG pictures kept on disk between launches, so a launch copies pixels instead of rasterising.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

struct SDL_Rect;
struct SDL_Surface;

class RasterCache {
 public:
  // writable: where new rasters are kept ("" for none); readOnly: folders made at install time, looked in
  // after it. Folders are made when the first raster is kept.
  RasterCache(std::string writable, std::vector<std::string> readOnly);

  // The user's folder: $ZIBBIT_CACHE_DIR, else $XDG_CACHE_HOME/zibbit/pictures, else ~/.cache/zibbit/pictures;
  // "" when none can be named (and in the browser, whose files live in memory).
  static std::string UserFolder();
  // The rasters made when the game was built for its default window sizes, beside the installed resources.
  static std::string InstalledFolder();

  // The raster kept for this SVG text fitted in a width x height box; null when no folder holds a sound
  // one. A damaged entry, or one another version made, is logged and passed over.
  SDL_Surface* Find(const std::string& svg, int width, int height);
  // Where FindInto puts a kept raster's pixels: memory for width x height pixels of the entry's format in rows
  // `pitch` bytes apart (null when there is none), then Done with whether they proved sound.
  class Destination {
   public:
    virtual ~Destination() = default;
    virtual void* Pixels(int width, int height, uint32_t format, int& pitch) = 0;
    virtual void Done(bool sound) = 0;
  };
  // Find, reading the pixels straight into the destination (a texture's), so they are never held twice.
  bool FindInto(const std::string& svg, int width, int height, Destination& into);
  // FindInto for only the part of the kept raster inside `part` (its pixels), which must lie within it: the
  // rest is read and checked but never held.
  bool FindPartInto(const std::string& svg, int width, int height, const SDL_Rect& part, Destination& into);
  // Why a raster was not kept; empty when it was (or when nothing is kept).
  struct NotKept {
    std::string reason;
    std::string entry;  // the entry's file when only it is at fault (a folder there); "" for the folder's
    explicit operator bool() const { return !reason.empty(); }
  };
  // Keeps the raster for the next launch. A folder that cannot be written is logged once and then left alone;
  // an entry that cannot be replaced is logged once and passed over, and the others are still kept.
  void Keep(const std::string& svg, int width, int height, const SDL_Surface& surface);
  // Keep in two halves, so rasterising threads write their own entries: Write is safe on any thread and
  // says why it could not write; the failure is then reported on the main thread.
  NotKept Write(const std::string& svg, int width, int height, const SDL_Surface& surface) const;
  void ReportWriteFailure(const NotKept& problem);

  // The file an entry has in a folder, for tests that damage it.
  static std::string EntryName(const std::string& svg, int width, int height);

 private:
  bool Read(const std::string& path, const std::string& svg, int width, int height, Destination& into);
  bool ReadPart(const std::string& path, const std::string& svg, int width, int height, const SDL_Rect& part,
                Destination& into);

  std::string writable;
  std::vector<std::string> readOnly;
  bool writeFailed = false;
  std::unordered_set<std::string> entriesReported;  // entries whose failure was logged, each once
};
