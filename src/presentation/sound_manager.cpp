// Turns the game's sound requests into plays, stops, pitch and mute on the three players.
#include "presentation/sound_manager.h"

#include <array>

#include "platform/engine.h"
#include "platform/log.h"

void SoundManager::Awake() {
  // Done at creation rather than at the first frame, so no one ever finds the copy that is about to go.
  for (SoundManager* other : Scene::FindObjectsOfType<SoundManager>()) {
    if (other == this) continue;
    Engine::Current().Destroy(gameObject);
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
      if (AudioSource* player = loopPlayer.get()) {
        player->clip = burn;
        player->Play();
      }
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
  if (index < 0 || index >= static_cast<int>(numbers.size())) {
    LOG_WARNING(LogCategory::Audio, "no number sound for %d (%zu clips set); nothing played", index, numbers.size());
    return;
  }
  PlayEffect(numbers[index]);
}

void SoundManager::PlayRandom(const std::vector<AudioClip>& clips) {
  if (clips.empty()) {
    LOG_WARNING(LogCategory::Audio, "asked for a random sound from an empty list; nothing played");
    return;
  }
  PlayEffect(clips[Scene::Rng().Int(0, static_cast<int>(clips.size()))]);
}

void SoundManager::StopLoopSound() {
  if (AudioSource* player = loopPlayer.get()) player->Stop();
}

void SoundManager::SetPitch(float pitch) {
  if (AudioSource* player = soundPlayer.get()) player->pitch = pitch;
  if (AudioSource* player = musicPlayer.get()) player->pitch = pitch;
}

void SoundManager::Mute(int playerType, bool enabled) {
  if (playerType == 0) {
    if (AudioSource* player = soundPlayer.get()) player->mute = !enabled;
    if (AudioSource* player = loopPlayer.get()) player->mute = !enabled;
  } else if (AudioSource* player = musicPlayer.get()) {
    player->mute = !enabled;
  }
}

void SoundManager::SetVolumeScale(float scale) {
  const std::array<AudioSource*, 3> players{musicPlayer.get(), soundPlayer.get(), loopPlayer.get()};
  if (sceneVolumes.empty())
    for (const AudioSource* player : players) sceneVolumes.push_back(player ? player->volume : 1.0f);
  for (size_t k = 0; k < players.size(); ++k)
    if (players[k]) players[k]->volume = sceneVolumes[k] * scale;
}

void SoundManager::PlayEffect(const AudioClip& clip) {
  if (AudioSource* player = soundPlayer.get()) player->PlayOneShot(clip);
}
