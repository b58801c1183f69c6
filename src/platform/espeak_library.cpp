#ifndef __EMSCRIPTEN__  // the browser speaks through the page

#include "platform/espeak_library.h"

#include <dlfcn.h>

#include "platform/log.h"

namespace {

constexpr const char* LIBRARY_FILE = "libespeak-ng.so.1";

template <typename Function>
bool Resolve(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

}  // namespace

const EspeakLibrary& EspeakLibrary::Get() {
  static const EspeakLibrary* library = new EspeakLibrary();  // kept open: espeak-ng's thread may outlive us
  return *library;
}

EspeakLibrary::EspeakLibrary() {
  void* library = dlopen(LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    LOG_WARNING(LogCategory::Speech, "cannot open %s (%s); questions stay unspoken", LIBRARY_FILE, dlerror());
    return;
  }
  const bool complete = Resolve(library, "espeak_Initialize", initialize) &&
                        Resolve(library, "espeak_SetSynthCallback", setSynthCallback) &&
                        Resolve(library, "espeak_SetVoiceByProperties", setVoiceByProperties) &&
                        Resolve(library, "espeak_SetParameter", setParameter) &&
                        Resolve(library, "espeak_Synth", synth);
  if (!complete) {
    LOG_WARNING(LogCategory::Speech, "%s lacks a function the game needs; questions stay unspoken", LIBRARY_FILE);
    initialize = nullptr;  // Loaded() is false
  }
}

#endif
