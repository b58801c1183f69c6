// Desktop: one worker thread owns espeak-ng (which is not thread-safe) and makes each request into 16-bit mono
// samples; the frame thread only posts requests and picks up finished sound, so a frame never waits for a voice.
// Browser: the page speaks through its speechSynthesis, with the player's mute and volume passed along.
#include "platform/speech.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/audio_source.h"
#include "platform/audio_system.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

namespace {

float PlayerGain(const AudioSource& player) { return player.mute ? 0.0f : std::clamp(player.volume, 0.0f, 1.0f); }

}  // namespace

// The page keeps what it was asked to say in Module.zibbitSpeechQueue, so a test can see the utterance even in
// a browser without voices. Returns 0 when the page has no speech synthesis or no voice for the language.
EM_JS(int, WebSpeak, (const char* text, const char* voice, float volume), {
  return Module.zibbitSpeak ? Module.zibbitSpeak(UTF8ToString(text), UTF8ToString(voice), volume) : 0;
});
EM_JS(void, WebStopSpeaking, (), {
  if (Module.zibbitStopSpeaking) Module.zibbitStopSpeaking();
});

class Speech::Synthesizer {};

Speech::Speech() = default;
Speech::~Speech() = default;

void Speech::Say(const std::string& text, const std::string& voice, AudioSource& source) {
  player = &source;
  last = Utterance{text, voice, true};
  if (!WebSpeak(text.c_str(), voice.c_str(), PlayerGain(source))) {
    last.silent = true;
    NoteMissingVoice(voice);
  }
}

void Speech::Stop() {
  WebStopSpeaking();
  last.ready = true;
}

bool Speech::WaitUntilReady(double) { return last.ready; }

void Speech::EndFrame() {}

#else

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/espeak_library.h"

class Speech::Synthesizer {
 public:
  struct Result {
    unsigned generation = 0;
    ClipData sound;
    bool voiceMissing = false;
    double milliseconds = 0;
  };

  // espeak-ng keeps one state for the whole process and its espeak_Terminate can hang on its own helper thread,
  // so one synthesizer serves every Speech of the process and lives until the process ends.
  static Synthesizer& Shared() {
    static Synthesizer* shared = new Synthesizer();
    return *shared;
  }

  // A newer request replaces an unfinished older one, which stops being made at once.
  unsigned Request(const std::string& text, const std::string& voice) {
    std::lock_guard lock(mutex);
    job = Job{++generation, text, voice};
    finished.reset();
    wake.notify_all();
    return generation;
  }

  void Cancel() {
    std::lock_guard lock(mutex);
    ++generation;
    job.reset();
    finished.reset();
  }

  std::optional<Result> Take() {
    std::lock_guard lock(mutex);
    std::optional<Result> taken = std::move(finished);
    finished.reset();
    return taken;
  }

  bool WaitForResult(double seconds) {
    std::unique_lock lock(mutex);
    return done.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return finished.has_value(); });
  }

 private:
  Synthesizer() : worker([this] { Run(); }) { worker.detach(); }

  struct Job {
    unsigned generation = 0;
    std::string text;
    std::string voice;
  };

  // espeak calls this from inside espeak_Synth, on the worker thread, with each chunk of samples.
  static int TakeSamples(short* samples, int count, espeak_EVENT* events) {
    auto* self = static_cast<Synthesizer*>(events->user_data);
    if (samples && count > 0) self->making.samples.insert(self->making.samples.end(), samples, samples + count);
    std::lock_guard lock(self->mutex);
    return self->generation != self->makingGeneration ? 1 : 0;  // 1 stops a request that is no longer wanted
  }

  void Run() {
    const EspeakLibrary& espeak = EspeakLibrary::Get();
    if (espeak.Loaded())
      sampleRate = espeak.initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (sampleRate > 0) espeak.setSynthCallback(&Synthesizer::TakeSamples);
    for (;;) {  // never ends: see Shared()
      Job next;
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [this] { return job.has_value(); });
        next = std::move(*job);
        job.reset();
        makingGeneration = next.generation;
      }
      Result result = Make(next);
      std::lock_guard lock(mutex);
      if (result.generation != generation) continue;
      finished = std::move(result);
      done.notify_all();
    }
  }

  Result Make(const Job& request) {
    auto start = std::chrono::steady_clock::now();
    Result result;
    result.generation = request.generation;
    making = ClipData{1, sampleRate > 0 ? sampleRate : 22050, {}};
    espeak_VOICE wanted{};
    wanted.languages = request.voice.c_str();
    const EspeakLibrary& espeak = EspeakLibrary::Get();
    result.voiceMissing = sampleRate <= 0 || espeak.setVoiceByProperties(&wanted) != EE_OK;
    if (!result.voiceMissing) {
      espeak.setParameter(espeakRATE, SPEAKING_RATE, 0);
      espeak.synth(request.text.c_str(), request.text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, this);
      result.sound = std::move(making);
    }
    result.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return result;
  }

  static constexpr int SPEAKING_RATE = 145;  // words a minute: a little slower than espeak's 175, for children

  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable done;
  std::optional<Job> job;
  std::optional<Result> finished;
  unsigned generation = 0;
  unsigned makingGeneration = 0;
  int sampleRate = 0;
  ClipData making;  // worker thread only
  std::thread worker;  // last: it starts running in the constructor
};

Speech::Speech() = default;
// The synthesizer outlives this engine: what it still makes for it is dropped.
Speech::~Speech() {
  if (synthesizer) synthesizer->Cancel();
}

void Speech::Say(const std::string& text, const std::string& voice, AudioSource& source) {
  // Started at the first words, so a game that never speaks never loads a voice.
  if (!synthesizer) synthesizer = &Synthesizer::Shared();
  if (player) player->Stop();
  player = &source;
  source.Stop();
  last = Utterance{text, voice};
  synthesizer->Request(text, voice);
}

void Speech::Stop() {
  if (synthesizer) synthesizer->Cancel();
  if (player) player->Stop();
  last.ready = true;
}

bool Speech::WaitUntilReady(double seconds) {
  if (last.ready || !synthesizer) return true;
  if (!synthesizer->WaitForResult(seconds)) return false;
  EndFrame();
  return last.ready;
}

void Speech::EndFrame() {
  if (!synthesizer) return;
  std::optional<Synthesizer::Result> result = synthesizer->Take();
  if (!result) return;
  last.ready = true;
  last.synthesisMilliseconds = result->milliseconds;
  if (result->voiceMissing) {
    last.silent = true;
    NoteMissingVoice(last.voice);
    return;
  }
  Deliver(std::move(result->sound));
}

#endif

void Speech::Deliver(ClipData sound) {
  last.seconds = sound.Seconds();
  for (int16_t sample : sound.samples) last.peak = std::max(last.peak, std::abs(static_cast<int>(sample)));
  last.silent = last.peak == 0;
  AudioSystem* audio = Engine::Current().GetSubsystem<AudioSystem>();
  if (last.silent || !audio || !player) return;
  audio->SetClipData(CLIP_NAME, std::move(sound));
  player->clip = AudioClip{CLIP_NAME};
  player->loop = false;
  player->Play();
}

void Speech::NoteMissingVoice(const std::string& voice) {
  if (missingVoices.insert(voice).second)
    LOG_WARNING(LogCategory::Speech, "no voice speaks \"%s\" here; questions stay unspoken in that language", voice.c_str());
}
