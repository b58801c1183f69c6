// The game's one sound manager: music, short effects and the burn loop, on three audio players.
#pragma once

#include <vector>

#include "platform/audio_source.h"
#include "platform/component.h"
#include "run/game_types.h"

class SoundManager : public Component {
 public:
  static void Reflect(TypeBuilder<SoundManager>& t) {
    t.Field("musicPlayer", &SoundManager::musicPlayer)
        .Field("soundPlayer", &SoundManager::soundPlayer)
        .Field("loopPlayer", &SoundManager::loopPlayer)
        .Field("buttonClick", &SoundManager::buttonClick)
        .Field("burn", &SoundManager::burn)
        .Field("jumps", &SoundManager::jumps)
        .Field("jumpSlow", &SoundManager::jumpSlow)
        .Field("headFly", &SoundManager::headFly)
        .Field("numbers", &SoundManager::numbers)
        .Field("wrong", &SoundManager::wrong)
        .Field("correct", &SoundManager::correct)
        .Method("PlaySound", static_cast<void (SoundManager::*)(int)>(&SoundManager::PlaySound))
        .Method("PlayNumberSound", &SoundManager::PlayNumberSound)
        .Method("StopLoopSound", &SoundManager::StopLoopSound);
  }

  // The first manager keeps itself across scene reloads; a later copy removes itself at once.
  void Awake() override;

  void PlaySound(SoundType soundType);
  // For calls by name; values outside SoundType play nothing.
  void PlaySound(int soundType) { PlaySound(static_cast<SoundType>(soundType)); }
  // Digit `index` of the number pad; an index without a clip is ignored with a warning.
  void PlayNumberSound(int index);
  void PlayRandom(const std::vector<AudioClip>& clips);
  void StopLoopSound();
  // 1 = normal; the effects and the music follow it, the burn loop keeps its own.
  void SetPitch(float pitch);
  // enabled = audible. playerType 0: effects and the burn loop; any other value: the music.
  void Mute(int playerType, bool enabled);
  // 1 = the players' volumes as the scene sets them; the effects, the burn loop and the music follow it.
  void SetVolumeScale(float scale);

  Ref<AudioSource> musicPlayer;
  Ref<AudioSource> soundPlayer;  // one-shot effects
  Ref<AudioSource> loopPlayer;   // the burn, looped
  AudioClip buttonClick;
  AudioClip burn;
  std::vector<AudioClip> jumps;  // one picked at random per jump
  AudioClip jumpSlow;
  AudioClip headFly;
  std::vector<AudioClip> numbers;  // clip k for digit k
  AudioClip wrong;
  AudioClip correct;  // the chime of a right answer

 private:
  void PlayEffect(const AudioClip& clip);

  // The players' own volumes (music, effects, loop), taken at the first scaling.
  std::vector<float> sceneVolumes;
};
