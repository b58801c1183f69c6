// Turns the game's sound requests into plays, stops, pitch and mute on the three players.
#include "presentation/sound_manager.h"

#include <array>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/require.h"

void SoundManager::Awake() {
  RequireSet(*this, musicPlayer, "musicPlayer");
  RequireSet(*this, soundPlayer, "soundPlayer");
  RequireSet(*this, loopPlayer, "loopPlayer");
  // Done at creation rather than at the first frame, so no one ever finds the copy that is about to go.
  for (SoundManager* other : Scene::FindObjectsOfType<SoundManager>()) {
    if (other == this) continue;
    Engine::Current().Destroy(gameObject);
    // Leaves before DontDestroyOnLoad, so a copy that is being destroyed is not also marked to
    // outlive its scene.
    return;
  }
  Engine::Current().DontDestroyOnLoad(gameObject);
}

void SoundManager::PlaySound(SoundType soundType) {
  switch (soundType) {
    case SoundType::BUTTON_CLICK:
      PlayEffect(buttonClick);
      break;
    case SoundType::BURN:
      // The burn has a player to itself, so StopLoopSound can end it without touching the music or
      // the effects.
      loopPlayer->clip = burn;
      loopPlayer->Play();
      break;
    case SoundType::JUMP:
      PlayRandom(jumps);
      break;
    case SoundType::JUMP_SLOW:
      PlayEffect(jumpSlow);
      break;
    case SoundType::HEAD_FLY:
      PlayEffect(headFly);
      break;
    case SoundType::WRONG:
      PlayEffect(wrong);
      break;
    case SoundType::CORRECT:
      PlayEffect(correct);
      break;
    case SoundType::NUMBERS:
      break;  // digits come through PlayNumberSound
  }
}

void SoundManager::PlayNumberSound(int index) {
  // The size is cast to int so that the comparison with index is signed; with ten clips, 0 to 9
  // pass.
  if (index < 0 || index >= static_cast<int>(numbers.size())) {
    LOG_WARNING(LogCategory::Audio, "no number sound for %d (%zu clips set); nothing played", index, numbers.size());
    return;
  }
  PlayEffect(numbers[index]);
}

void SoundManager::PlayRandom(const std::vector<AudioClip>& clips) {
  // An empty list has no index to draw, so it is turned away before the random pick.
  if (clips.empty()) {
    LOG_WARNING(LogCategory::Audio, "asked for a random sound from an empty list; nothing played");
    return;
  }
  PlayEffect(clips[Scene::Rng().Int(0, static_cast<int>(clips.size()))]);
}

void SoundManager::StopLoopSound() { loopPlayer->Stop(); }

void SoundManager::SetPitch(float pitch) {
  soundPlayer->pitch = pitch;
  musicPlayer->pitch = pitch;
}

void SoundManager::Mute(int playerType, bool enabled) {
  if (playerType == 0) {
    // The players store the opposite of enabled: true clears their mute flag.
    soundPlayer->mute = !enabled;
    loopPlayer->mute = !enabled;
  } else {
    musicPlayer->mute = !enabled;
  }
}

void SoundManager::SetVolumeScale(float scale) {
  const std::array<AudioSource*, 3> players{musicPlayer.get(), soundPlayer.get(), loopPlayer.get()};
  // The volumes are taken once, in the order of players, because later calls find them already
  // scaled. Working from these bases keeps calls from compounding: a base of 0.8 at scale 0.5
  // gives 0.4, and scale 1 then gives 0.8 again.
  if (sceneVolumes.empty())
    for (const AudioSource* player : players) sceneVolumes.push_back(player->volume);
  for (size_t k = 0; k < players.size(); ++k) players[k]->volume = sceneVolumes[k] * scale;
}

void SoundManager::PlayEffect(const AudioClip& clip) { soundPlayer->PlayOneShot(clip); }
