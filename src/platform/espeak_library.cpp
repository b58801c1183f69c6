/*
 * Binds five espeak-ng functions at run time through dlopen and dlsym, with the constructor
 * filling one pointer for each. `initialize` doubles as the loaded flag, so it stays set only when
 * all five were found.
 */
#ifndef __EMSCRIPTEN__  // the browser speaks through the page

#include "platform/espeak_library.h"

#include <dlfcn.h>

#include "platform/log.h"

namespace {

// The cast checks nothing: `name` must be the function whose type the pointer was declared with.
template <typename Function>
bool Resolve(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

}  // namespace

const EspeakLibrary& EspeakLibrary::Get() {
  // Never closed: espeak-ng's own thread may outlive every engine.
  static const EspeakLibrary* library = new EspeakLibrary(LIBRARY_FILE);
  return *library;
}

EspeakLibrary::EspeakLibrary(const char* file) {
  // RTLD_NOW makes a library with unresolved functions fail here rather than at a later call.
  void* library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    LOG_WARNING(LogCategory::Speech, "cannot open %s (%s); questions stay unspoken", file, dlerror());
    return;
  }
  // The chain stops at the first missing name, leaving the later pointers null.
  const bool complete = Resolve(library, "espeak_Initialize", initialize) &&
                        Resolve(library, "espeak_SetSynthCallback", setSynthCallback) &&
                        Resolve(library, "espeak_SetVoiceByProperties", setVoiceByProperties) &&
                        Resolve(library, "espeak_SetParameter", setParameter) &&
                        Resolve(library, "espeak_Synth", synth);
  if (!complete) {
    LOG_WARNING(LogCategory::Speech, "%s lacks a function the game needs; questions stay unspoken", file);
    initialize = nullptr;  // Loaded() is false
  }
}

#endif
