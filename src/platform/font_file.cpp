/*
 * Opens a font once and hands out SDL streams that share its descriptor while each keeps its own
 * offset, so reads through one do not move another. The constructor records descriptor and length;
 * Stream copies them into a Place, which the callbacks reach through the stream's user data. The
 * FontFile must outlive these streams, because its destructor closes the descriptor they read
 * from.
 */
#include "platform/font_file.h"

#include <utility>

#include <SDL2/SDL.h>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifndef __EMSCRIPTEN__
// One stream's place in the shared file; the descriptor stays the FontFile's.
struct Place {
  int descriptor;
  Sint64 size;
  Sint64 offset;
};

Place& PlaceOf(SDL_RWops* stream) { return *static_cast<Place*>(stream->hidden.unknown.data1); }

Sint64 StreamSize(SDL_RWops* stream) { return PlaceOf(stream).size; }

Sint64 StreamSeek(SDL_RWops* stream, Sint64 offset, int whence) {
  Place& place = PlaceOf(stream);
  // Any other whence counts from the end: offset -10 in a 100-byte file gives 90. Positions past
  // the end are accepted, and a read there returns 0.
  const Sint64 from = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? place.offset : place.size;
  if (from + offset < 0) return SDL_SetError("seek before the start of a font file");
  place.offset = from + offset;
  return place.offset;
}

size_t StreamRead(SDL_RWops* stream, void* into, size_t size, size_t count) {
  Place& place = PlaceOf(stream);
  if (size == 0 || count == 0) return 0;
  size_t done = 0;
  auto* bytes = static_cast<char*>(into);
  // pread may deliver less than asked, so this repeats until the request is full, the file ends or
  // a read fails.
  while (done < size * count) {
    const ssize_t got = pread(place.descriptor, bytes + done, size * count - done, place.offset);
    if (got <= 0) break;
    done += static_cast<size_t>(got);
    place.offset += got;
  }
  // Only whole items count: 10 bytes read with size 4 return 2.
  return done / size;
}

size_t StreamWrite(SDL_RWops*, const void*, size_t, size_t) { return 0; }

int StreamClose(SDL_RWops* stream) {
  delete &PlaceOf(stream);
  SDL_FreeRW(stream);
  return 0;
}
#endif

}  // namespace

FontFile::FontFile(std::string file) : path(std::move(file)) {
#ifndef __EMSCRIPTEN__
  descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat info {};
  if (descriptor >= 0 && fstat(descriptor, &info) == 0) {
    size = info.st_size;
  } else if (descriptor >= 0) {
    // Seeking from the end needs the length, so without it the descriptor is given up and Stream
    // opens the path through SDL.
    close(descriptor);
    descriptor = -1;
  }
#endif
}

FontFile::~FontFile() {
#ifndef __EMSCRIPTEN__
  if (descriptor >= 0) close(descriptor);
#endif
}

SDL_RWops* FontFile::Stream() const {
#ifndef __EMSCRIPTEN__
  if (descriptor >= 0) {
    SDL_RWops* stream = SDL_AllocRW();
    if (stream) {
      stream->size = StreamSize;
      stream->seek = StreamSeek;
      stream->read = StreamRead;
      stream->write = StreamWrite;
      stream->close = StreamClose;
      stream->type = SDL_RWOPS_UNKNOWN;
      stream->hidden.unknown.data1 = new Place{descriptor, size, 0};
      return stream;
    }
  }
#endif
  return SDL_RWFromFile(path.c_str(), "rb");
}
