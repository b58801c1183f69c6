// espeak-ng opened when the game first speaks rather than at launch: a game that never speaks never loads it
// (nor the sound libraries it brings), and a missing library only leaves the questions unspoken.
#pragma once

#include <espeak-ng/speak_lib.h>

class EspeakLibrary {
 public:
  static constexpr const char* LIBRARY_FILE = "libespeak-ng.so.1";

  // The process's one, opening LIBRARY_FILE at the first call; speech's worker thread asks for it.
  static const EspeakLibrary& Get();
  // Opens `file`; a missing or unfit one is logged and leaves this not Loaded(). The library stays open.
  explicit EspeakLibrary(const char* file);

  bool Loaded() const { return initialize != nullptr; }

  // espeak-ng's own functions, to be called only when Loaded().
  decltype(&espeak_Initialize) initialize = nullptr;
  decltype(&espeak_SetSynthCallback) setSynthCallback = nullptr;
  decltype(&espeak_SetVoiceByProperties) setVoiceByProperties = nullptr;
  decltype(&espeak_SetParameter) setParameter = nullptr;
  decltype(&espeak_Synth) synth = nullptr;
};
