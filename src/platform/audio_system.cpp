// Each AudioSource gets its own OpenAL voice for its clip; one-shots borrow voices from a shared pool.
// Whether a clip is still playing is tracked on the engine's unscaled clock, not read from OpenAL, so a
// headless run, a silent run and a run with a sound card all report the same `playing`.
#include "platform/audio_system.h"

#include <cmath>

#include <AL/al.h>
#include <AL/alc.h>
#include <algorithm>

#include "platform/audio_clip.h"
#include "platform/audio_source.h"
#include "platform/engine.h"
#include "platform/log.h"

struct AudioSystem::Clip {
  double seconds = 0;
  ALuint buffer = 0;  // 0 when silent or when the upload failed
};

struct AudioSystem::Player {
  ALuint voice = 0;  // 0 when silent
  bool active = false;
  double position = 0;  // seconds into the clip
  double seconds = 0;
  float gain = 1;
  float pitch = 1;
  bool seen = false;  // active and enabled in this frame
  bool held = false;  // paused while its object is inactive or the player disabled
  // As the voice last had them (-1: not set yet); each OpenAL call takes the device's lock: only changes go.
  float voiceGain = -1;
  float voicePitch = -1;
  int voiceLoop = -1;
};

struct AudioSystem::Device {
  struct Voice {
    ALuint source = 0;
    ObjectId owner;
  };

  ALCdevice* handle = nullptr;
  ALCcontext* context = nullptr;
  std::vector<Voice> voices;  // one-shot pool, least recently started first

  void MakeCurrent() const {
    if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
  }

  static ALuint NewSource() {
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return 0;
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    return source;
  }

  static bool IsPlaying(ALuint source) {
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
  }

  // A voice that has finished, else a new one, else the one that started longest ago.
  ALuint TakeVoice(ObjectId owner) {
    auto it = std::find_if(voices.begin(), voices.end(), [](const Voice& v) { return !IsPlaying(v.source); });
    if (it == voices.end() && voices.size() < MAX_ONE_SHOT_VOICES) {
      if (ALuint fresh = NewSource()) it = voices.insert(voices.end(), Voice{fresh, {}});
    }
    if (it == voices.end()) {
      if (voices.empty()) return 0;
      it = voices.begin();
    }
    Voice taken{it->source, owner};
    voices.erase(it);
    voices.push_back(taken);
    alSourceStop(taken.source);
    return taken.source;
  }

  void StopVoicesOf(ObjectId owner) {
    for (Voice& v : voices)
      if (v.owner == owner) {
        alSourceStop(v.source);
        v.owner = {};
      }
  }
};

namespace {

#ifdef __EMSCRIPTEN__
constexpr double DEFERRED_DECODE_SECONDS_PER_FRAME = 0.004;
#else
constexpr double DEFERRED_DECODE_SECONDS_PER_FRAME = 0;  // no limit
#endif

float SafePitch(float pitch) {
  return std::isfinite(pitch) ? std::clamp(pitch, AudioSystem::MIN_PITCH, AudioSystem::MAX_PITCH) : 1;
}

float SafeGain(const AudioSource& source) {
  if (source.mute || !std::isfinite(source.volume)) return 0;
  return Clamp01(source.volume);
}

// A tap, a click or a key: what lets a browser start sound.
bool AnyPressOrKey(const Input& input) {
  return input.PointerDown() || input.PointerUp() || !input.KeysDown().empty() || !input.TypedText().empty();
}

void Release(ALuint& source) {
  if (!source) return;
  alSourceStop(source);
  alDeleteSources(1, &source);
  source = 0;
}

}  // namespace

AudioSystem::AudioSystem(Output output) {
  waitingForInput = output == Output::AtFirstInput;
  if (output == Output::DefaultDevice) OpenDefaultDevice();
  if (!device && output == Output::DefaultDevice) LOG_INFO(LogCategory::Audio, "no sound device, running silent");
}

void AudioSystem::OpenDefaultDevice() {
  ALCdevice* handle = alcOpenDevice(nullptr);
  if (!handle) return;
  ALCcontext* context = alcCreateContext(handle, nullptr);
  if (context && alcMakeContextCurrent(context)) {
    device = std::make_unique<Device>();
    device->handle = handle;
    device->context = context;
    alDistanceModel(AL_NONE);  // a 2D game: every sound is heard at its own volume
  } else {
    if (context) alcDestroyContext(context);
    alcCloseDevice(handle);
  }
}

void AudioSystem::OpenDeviceLate() {
  waitingForInput = false;
  OpenDefaultDevice();
  if (!device) {
    LOG_INFO(LogCategory::Audio, "no sound device, running silent");
    return;
  }
  for (auto& [source, player] : players) player->voice = Device::NewSource();
  for (auto& [name, clip] : clips)
    if (clip && !clip->buffer) deferredClips.push_back(name);
}

AudioSystem::~AudioSystem() {
  if (!device) return;
  device->MakeCurrent();
  for (auto& [source, player] : players) Release(player->voice);
  for (auto& voice : device->voices) Release(voice.source);
  for (auto& [name, clip] : clips)
    if (clip && clip->buffer) alDeleteBuffers(1, &clip->buffer);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(device->context);
  alcCloseDevice(device->handle);
}

// Without a device only a clip's length matters, so its samples are never decoded.
const AudioSystem::Clip* AudioSystem::FindClip(const AudioClip& clip) {
  auto found = clips.find(clip.name);
  if (found != clips.end()) return found->second.get();
  // A failed clip is cached as null, so its warning is written once.
  std::unique_ptr<Clip>& slot = clips[clip.name];
  ClipData data;
  double seconds = 0;
  std::string error = "no clip is set";
  const bool measureOnly = !device || Deferring();
  const bool read = !clip.Empty() && (measureOnly ? MeasureClip(clip.name, seconds, error)
                                                  : LoadClip(clip.name, data, error));
  if (!read) {
    LOG_WARNING(LogCategory::Audio, "cannot play sound \"%s\": %s; it stays silent", clip.name.c_str(), error.c_str());
    return nullptr;
  }
  if (!measureOnly) {
    slot = MakeClip(clip.name, data);
    return slot.get();
  }
  slot = std::make_unique<Clip>();
  slot->seconds = seconds;
  if (device) deferredClips.push_back(clip.name);
  return slot.get();
}

// In a browser a slice each frame, so the music's decoding is not one long task; elsewhere all at once.
void AudioSystem::DecodeDeferredClips() {
  while (!deferredClips.empty()) {
    const std::string& name = deferredClips.front();
    if (!deferredDecoder) deferredDecoder = std::make_unique<ClipDecoder>(name);
    if (!deferredDecoder->Step(DEFERRED_DECODE_SECONDS_PER_FRAME)) return;
    ClipData data;
    std::string error;
    if (deferredDecoder->Take(data, error)) {
      Clip& clip = *clips[name];
      clip.buffer = MakeClip(name, data)->buffer;
      if (clip.buffer) StartLate(name, clip);
    } else {
      LOG_WARNING(LogCategory::Audio, "cannot play sound \"%s\": %s; it stays silent", name.c_str(), error.c_str());
    }
    deferredDecoder.reset();
    deferredClips.erase(deferredClips.begin());
    if (DEFERRED_DECODE_SECONDS_PER_FRAME > 0) return;
  }
  lateShots.clear();
}

// Own clips start where they would be by now; one-shots from their beginning.
void AudioSystem::StartLate(const std::string& name, const Clip& clip) {
  for (auto& [source, player] : players) {
    if (!player->active || !player->voice || source->clip.name != name) continue;
    alSourcei(player->voice, AL_BUFFER, static_cast<ALint>(clip.buffer));
    alSourcef(player->voice, AL_SEC_OFFSET, static_cast<float>(player->position));
    if (!player->held) alSourcePlay(player->voice);
  }
  for (const LateShot& shot : lateShots) {
    if (shot.clip != name) continue;
    ALuint voice = device->TakeVoice(shot.owner);
    if (!voice) continue;
    alSourcei(voice, AL_BUFFER, static_cast<ALint>(clip.buffer));
    alSourcei(voice, AL_LOOPING, AL_FALSE);
    alSourcef(voice, AL_GAIN, shot.gain);
    alSourcef(voice, AL_PITCH, shot.pitch);
    alSourcePlay(voice);
  }
}

std::unique_ptr<AudioSystem::Clip> AudioSystem::MakeClip(const std::string& name, const ClipData& data) const {
  auto made = std::make_unique<Clip>();
  made->seconds = data.Seconds();
  if (!device) return made;
  alGetError();
  alGenBuffers(1, &made->buffer);
  alBufferData(made->buffer, data.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, data.samples.data(),
               static_cast<ALsizei>(data.samples.size() * sizeof(int16_t)), data.sampleRate);
  if (alGetError() != AL_NO_ERROR) {
    LOG_WARNING(LogCategory::Audio, "the sound device refused sound \"%s\"; it stays silent", name.c_str());
    alDeleteBuffers(1, &made->buffer);
    made->buffer = 0;
  }
  return made;
}

void AudioSystem::SetClipData(const std::string& name, ClipData data) {
  if (device) device->MakeCurrent();
  std::unique_ptr<Clip>& slot = clips[name];
  if (slot && slot->buffer) {
    DetachBuffer(slot->buffer);
    alDeleteBuffers(1, &slot->buffer);
  }
  slot = MakeClip(name, data);
}

// OpenAL refuses to delete a buffer that a voice still holds.
void AudioSystem::DetachBuffer(unsigned buffer) {
  auto detach = [buffer](ALuint voice) {
    if (!voice) return;
    ALint held = 0;
    alGetSourcei(voice, AL_BUFFER, &held);
    if (static_cast<unsigned>(held) != buffer) return;
    alSourceStop(voice);
    alSourcei(voice, AL_BUFFER, 0);
  };
  for (auto& [source, player] : players) detach(player->voice);
  for (auto& voice : device->voices) detach(voice.source);
}

double AudioSystem::ClipSeconds(const AudioClip& clip) {
  if (device) device->MakeCurrent();
  const Clip* found = FindClip(clip);
  return found ? found->seconds : 0;
}

AudioSystem::Player& AudioSystem::PlayerFor(AudioSource& source) {
  std::unique_ptr<Player>& slot = players[&source];
  if (!slot) {
    slot = std::make_unique<Player>();
    if (device) slot->voice = Device::NewSource();
  }
  return *slot;
}

const AudioSystem::Player* AudioSystem::FindPlayer(const AudioSource& source) const {
  auto found = players.find(&source);
  return found == players.end() ? nullptr : found->second.get();
}

float AudioSystem::AppliedGain(const AudioSource& source) const { return Applied(source, &Player::gain, AL_GAIN); }

float AudioSystem::AppliedPitch(const AudioSource& source) const { return Applied(source, &Player::pitch, AL_PITCH); }

bool AudioSystem::Sounding(const AudioSource& source) const {
  const Player* player = FindPlayer(source);
  if (!player || !player->voice) return false;
  device->MakeCurrent();
  return Device::IsPlaying(player->voice);
}

// What the voice really has, or the player's own value when it has no voice (no sound device).
float AudioSystem::Applied(const AudioSource& source, float Player::*value, int parameter) const {
  const Player* player = FindPlayer(source);
  if (!player) return 0;
  if (!player->voice) return player->*value;
  device->MakeCurrent();
  float applied = 0;
  alGetSourcef(player->voice, parameter, &applied);
  return applied;
}

void AudioSystem::EndFrame() {
  if (waitingForInput && AnyPressOrKey(Engine::Current().GetInput())) OpenDeviceLate();
  if (device) device->MakeCurrent();
  // Sound runs in real time: a slowed or paused game does not slow the music.
  float elapsed = Engine::Current().Time().unscaledDeltaTime;
  if (framesEnded > 0 && !deferredClips.empty()) DecodeDeferredClips();
  for (auto& [source, player] : players) player->seen = false;
  for (AudioSource* source : Engine::Current().FindObjectsOfType<AudioSource>()) {
    // From its first frame on, so a scene's first-frame set-up (stored mute switches) precedes any sound.
    if (!source->enabled || !source->started) continue;
    Player& player = PlayerFor(*source);
    player.seen = true;
    UpdatePlayer(*source, player, elapsed);
  }
  for (auto& [source, player] : players) {
    if (player->seen || !player->voice || !Device::IsPlaying(player->voice)) continue;
    alSourcePause(player->voice);
    player->held = true;
  }
  ++framesEnded;
}

void AudioSystem::UpdatePlayer(AudioSource& source, Player& player, float elapsed) {
  if (player.held) {
    player.held = false;
    if (player.active && player.voice) alSourcePlay(player.voice);
  } else if (player.active) {
    player.position += static_cast<double>(elapsed) * player.pitch;
    if (source.loop && player.seconds > 0) {
      player.position = std::fmod(player.position, player.seconds);
    } else if (player.position >= player.seconds) {
      player.active = false;
    }
  }
  ApplySettings(source, player);
  // When both were asked for in one frame, `playing` tells which call came last.
  bool restart = source.restartRequested && source.playing;
  bool stop = source.stopRequested || source.restartRequested;
  source.restartRequested = false;
  source.stopRequested = false;
  if (restart) {
    StartOwnClip(source, player);
  } else if (stop) {
    StopOwnClip(player);
  }
  for (const AudioClip& shot : source.pendingOneShots) StartOneShot(source, shot);
  source.pendingOneShots.clear();
  source.playing = player.active;
}

void AudioSystem::ApplySettings(const AudioSource& source, Player& player) {
  player.gain = SafeGain(source);
  player.pitch = SafePitch(source.pitch);
  if (!player.voice) return;
  if (player.gain != player.voiceGain) alSourcef(player.voice, AL_GAIN, player.voiceGain = player.gain);
  if (player.pitch != player.voicePitch) alSourcef(player.voice, AL_PITCH, player.voicePitch = player.pitch);
  const int loop = source.loop ? AL_TRUE : AL_FALSE;
  if (loop != player.voiceLoop) alSourcei(player.voice, AL_LOOPING, player.voiceLoop = loop);
}

void AudioSystem::StartOwnClip(AudioSource& source, Player& player) {
  StopOwnClip(player);
  const Clip* clip = FindClip(source.clip);
  if (!clip) return;
  player.active = true;
  player.position = 0;
  player.seconds = clip->seconds;
  Record(source, source.clip, false, player.pitch);
  if (!player.voice || !clip->buffer) return;
  alSourcei(player.voice, AL_BUFFER, static_cast<ALint>(clip->buffer));
  alSourcePlay(player.voice);
}

void AudioSystem::StopOwnClip(Player& player) {
  player.active = false;
  if (player.voice) alSourceStop(player.voice);
}

void AudioSystem::StartOneShot(const AudioSource& source, const AudioClip& shot) {
  const Clip* clip = FindClip(shot);
  if (!clip) return;
  // A one-shot keeps the pitch and volume its player had when it started.
  float pitch = SafePitch(source.pitch);
  float gain = SafeGain(source);
  Record(source, shot, true, pitch);
  if (Deferring() && !clip->buffer && gain > 0)
    lateShots.push_back({source.gameObject->Id(), shot.name, gain, pitch});
  if (!device || !clip->buffer || gain <= 0) return;
  ALuint voice = device->TakeVoice(source.gameObject->Id());
  if (!voice) return;
  alSourcei(voice, AL_BUFFER, static_cast<ALint>(clip->buffer));
  alSourcei(voice, AL_LOOPING, AL_FALSE);
  alSourcef(voice, AL_GAIN, gain);
  alSourcef(voice, AL_PITCH, pitch);
  alSourcePlay(voice);
}

void AudioSystem::Record(const AudioSource& source, const AudioClip& clip, bool oneShot, float pitch) {
  history.push_back({source.gameObject->Path(), clip.name, oneShot, pitch, source.mute});
  if (history.size() > HISTORY_LENGTH) history.erase(history.begin());
}

void AudioSystem::OnObjectDestroyed(GameObject& object) {
  if (device) {
    device->MakeCurrent();
    device->StopVoicesOf(object.Id());
  }
  for (auto& component : object.Components()) {
    auto found = players.find(dynamic_cast<const AudioSource*>(component.get()));
    if (found == players.end()) continue;
    Release(found->second->voice);
    players.erase(found);
  }
}
