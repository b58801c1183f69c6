// The browser's side of the game's drawing, in place of emscripten's own where that made the start wait.
// Plain functions, as in zibbit_glue.js: emscripten 3.1.6's JavaScript optimizer mangles newer syntax.
mergeInto(LibraryManager.library, {
  // SDL's GLES2 renderer compiles all of its shaders as it starts and asks after each whether it compiled, and
  // every such question waits for the compile: 20 ms or more of the start. Its shaders are fixed, so the answer
  // is yes without waiting and the browser compiles them alongside; a shader that failed all the same fails its
  // program's link, which SDL does check, when first drawn with. The one that never compiles on WebGL, for
  // Android's video frames, now only puts that texture format on SDL's list, and the game never asks for it.
  emscripten_glGetShaderiv__deps: ['glGetShaderiv'],
  emscripten_glGetShaderiv: function (shader, pname, params) {
    if (pname == 0x8B81 /* GL_COMPILE_STATUS */) {
      HEAP32[params >> 2] = 1;
      return;
    }
    _glGetShaderiv(shader, pname, params);
  },
});
