// Text to speech behind one interface: espeak-ng on the desktop, made into a sound off the frame thread and
// played on an AudioSource (so its mute and volume apply); the page's own speech synthesis in the browser.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "platform/audio_clip.h"
#include "platform/ref.h"
#include "platform/subsystem.h"

class AudioSource;

class Speech : public Subsystem {
 public:
  // The clip name under which the latest speech plays.
  static constexpr const char* CLIP_NAME = "speech";

  // What was last asked for and, once made, how it came out.
  struct Utterance {
    std::string text;
    std::string voice;      // a language tag such as "en" or "pt-BR"
    bool ready = false;     // made (desktop) or handed to the page (browser)
    bool silent = false;    // no voice for the language, or nothing came out
    double seconds = 0;     // length of the sound
    double synthesisMilliseconds = 0;
    int peak = 0;           // largest sample magnitude, 0..32767
  };

  Speech();
  ~Speech() override;
  Speech(const Speech&) = delete;
  Speech& operator=(const Speech&) = delete;

  // Starts saying `text` in `voice` on `player`, cutting whatever it was saying. Never waits for the voice.
  void Say(const std::string& text, const std::string& voice, AudioSource& player);
  // Cuts the current speech, made or still being made.
  void Stop();
  const Utterance& Last() const { return last; }
  // For tests and benchmarks: blocks until the latest request is made, or `seconds` pass; true when made.
  bool WaitUntilReady(double seconds);

  // Hands finished speech to its player.
  void EndFrame() override;

 private:
  class Synthesizer;

  void Deliver(ClipData sound);
  void NoteMissingVoice(const std::string& voice);

  Synthesizer* synthesizer = nullptr;  // the process's one, from the first words on; none in the browser
  Ref<AudioSource> player;
  Utterance last;
  std::set<std::string> missingVoices;  // each logged once
};
