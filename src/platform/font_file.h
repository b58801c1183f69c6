// A font file mapped into memory once, so every size opened from it reads memory instead of seeking through the
// file: each size used to re-read the file in hundreds of small seeks and reads.
#pragma once

#include <cstddef>
#include <string>

struct SDL_RWops;

class FontFile {
 public:
  explicit FontFile(std::string path);
  ~FontFile();
  FontFile(const FontFile&) = delete;
  FontFile& operator=(const FontFile&) = delete;

  // A stream over the font for SDL_ttf, which closes it; the file itself when it could not be mapped (and in
  // the browser, whose files are already in memory). Null when neither opens.
  SDL_RWops* Stream() const;
  // Hands the pages read so far back to the system's file cache: opening a size reads most of the file, which
  // would otherwise stay counted in the game's memory while later glyphs need only a few pages of it.
  void ReleasePages() const;

 private:
  std::string path;
  void* bytes = nullptr;  // the mapping, or null
  size_t size = 0;
};
