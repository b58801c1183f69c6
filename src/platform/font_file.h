// A font file opened once, and read by position by every size opened from it: each size used to seek through
// the file with a buffered stream, re-reading it in hundreds of small seeks and reads (4 MB of two 0.7 MB
// files for the first frame). Reading by position costs one call per read, and nothing is kept in memory.
#pragma once

#include <string>

struct SDL_RWops;

class FontFile {
 public:
  explicit FontFile(std::string path);
  ~FontFile();
  FontFile(const FontFile&) = delete;
  FontFile& operator=(const FontFile&) = delete;

  // A stream over the font for SDL_ttf, which closes it; the file's own buffered stream when it could not be
  // opened here (and in the browser, whose files are already in memory). Null when neither opens.
  SDL_RWops* Stream() const;

 private:
  std::string path;
  int descriptor = -1;
  long long size = 0;
};
