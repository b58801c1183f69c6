// An audio player: one clip that plays or loops, one-shots that overlap, mute, volume and pitch.
#pragma once

#include <vector>

#include "platform/component.h"

class AudioSource : public Component {
 public:
  static void Reflect(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("playing", &AudioSource::playing);
  }

  void Awake() override {
    if (playOnAwake) Play();
  }
  // Starts `clip` from its beginning, replacing what this player's clip was doing.
  void Play() {
    playing = true;
    restartRequested = true;
  }
  void Stop() {
    playing = false;
    stopRequested = true;
  }
  // Plays `shot` once without touching the player's own clip; several may overlap.
  void PlayOneShot(const AudioClip& shot) { pendingOneShots.push_back(shot); }
  bool IsPlaying() const { return playing; }

  AudioClip clip;
  bool playOnAwake = false;
  bool loop = false;
  bool mute = false;
  float volume = 1;
  float pitch = 1;
  bool playing = false;  // the player's own clip is playing (one-shots not counted)

  // Requests for the audio subsystem, which takes them at the end of the frame.
  std::vector<AudioClip> pendingOneShots;
  bool restartRequested = false;
  bool stopRequested = false;
};
