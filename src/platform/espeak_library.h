// espeak-ng opened when the game first speaks rather than at launch: a game that never speaks never loads it
// (nor the sound libraries it brings), and a missing library only leaves the questions unspoken.
#pragma once

#include <espeak-ng/speak_lib.h>

class EspeakLibrary {
 public:
  // The process's one; opens the library at the first call. Safe on one thread only (speech's worker).
  static const EspeakLibrary& Get();

  bool Loaded() const { return initialize != nullptr; }

  // espeak-ng's own functions; all null when the library is missing.
  decltype(&espeak_Initialize) initialize = nullptr;
  decltype(&espeak_SetSynthCallback) setSynthCallback = nullptr;
  decltype(&espeak_SetVoiceByProperties) setVoiceByProperties = nullptr;
  decltype(&espeak_SetParameter) setParameter = nullptr;
  decltype(&espeak_Synth) synth = nullptr;

 private:
  EspeakLibrary();
};
