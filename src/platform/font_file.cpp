#include "platform/font_file.h"

#include <utility>

#include <SDL2/SDL.h>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

FontFile::FontFile(std::string file) : path(std::move(file)) {
#ifndef __EMSCRIPTEN__
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat info {};
  if (fstat(fd, &info) == 0 && info.st_size > 0) {
    void* mapped = mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (mapped != MAP_FAILED) {
      bytes = mapped;
      size = static_cast<size_t>(info.st_size);
    }
  }
  close(fd);  // the mapping stays valid without it
#endif
}

FontFile::~FontFile() {
#ifndef __EMSCRIPTEN__
  if (bytes) munmap(bytes, size);
#endif
}

SDL_RWops* FontFile::Stream() const {
  if (bytes) return SDL_RWFromConstMem(bytes, static_cast<int>(size));
  return SDL_RWFromFile(path.c_str(), "rb");
}

void FontFile::ReleasePages() const {
#ifndef __EMSCRIPTEN__
  if (bytes) madvise(bytes, size, MADV_DONTNEED);  // read-only pages: they come back from the file when read again
#endif
}
