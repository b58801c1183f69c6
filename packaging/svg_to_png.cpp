// Build-time tool: rasterises an SVG to a square PNG with SDL_image, for machines without rsvg-convert.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: %s IN.svg SIZE OUT.png\n", argv[0]);
    return 2;
  }
  int size = atoi(argv[2]);
  if (size <= 0) {
    fprintf(stderr, "svg_to_png: SIZE must be a positive number of pixels, not %s\n", argv[2]);
    return 2;
  }
  SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
  // The SVG is drawn at the asked size, not scaled up from its own, so big icons stay sharp.
  SDL_Surface* image = in ? IMG_LoadSizedSVG_RW(in, size, size) : nullptr;
  if (in) SDL_RWclose(in);
  if (!image || image->w != size || image->h != size) {
    fprintf(stderr, "svg_to_png: cannot draw %s at %d px: %s\n", argv[1], size, SDL_GetError());
    if (image) SDL_FreeSurface(image);
    return 1;
  }
  int saved = IMG_SavePNG(image, argv[3]);
  SDL_FreeSurface(image);
  if (saved != 0) {
    fprintf(stderr, "svg_to_png: cannot write %s: %s\n", argv[3], SDL_GetError());
    return 1;
  }
  return 0;
}
