// Plays every AudioSource through OpenAL at the end of the frame; runs silent when no sound device opens.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio_clip.h"
#include "platform/math_types.h"
#include "platform/ref.h"
#include "platform/subsystem.h"

class AudioSource;

class AudioSystem : public Subsystem {
 public:
  // AtFirstInput: silent until the first frame with a press or key, then the default device; a browser lets sound
  // start only after a gesture, and making its audio context costs the start a tenth of a second.
  enum class Output { DefaultDevice, Silent, AtFirstInput };

  // One start of a sound, as tests and diagnostics see it.
  struct PlayRecord {
    std::string player;  // path of the AudioSource's object
    std::string clip;
    bool oneShot = false;  // false: the player's own clip (re)started
    float pitch = 1;
    bool muted = false;
  };
  static constexpr size_t HISTORY_LENGTH = 64;
  static constexpr size_t MAX_ONE_SHOT_VOICES = 24;
  static constexpr float MIN_PITCH = 0.05f;
  static constexpr float MAX_PITCH = 8.0f;

  // With DefaultDevice a failed open means silent; silent keeps all the state that players and tests see.
  explicit AudioSystem(Output output = Output::DefaultDevice);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  bool Silent() const { return device == nullptr; }
  // Clip length in seconds at pitch 1; 0 for a clip that cannot be read (warned about once).
  double ClipSeconds(const AudioClip& clip);
  // Makes `name` a clip of these samples (speech made at run time), replacing an earlier one of that name and
  // stopping whatever still played it.
  void SetClipData(const std::string& name, ClipData data);
  // The last HISTORY_LENGTH starts, oldest first.
  const std::vector<PlayRecord>& History() const { return history; }
  void ClearHistory() { history.clear(); }
  // What the player's own voice was last given (read back from OpenAL when there is a device); 0 if unknown.
  float AppliedGain(const AudioSource& source) const;
  float AppliedPitch(const AudioSource& source) const;
  // Whether the player's own voice is sounding on the device (never without one).
  bool Sounding(const AudioSource& source) const;

  void EndFrame() override;
  void OnObjectDestroyed(GameObject& object) override;

 private:
  struct Device;
  struct Clip;
  struct Player;

  void OpenDefaultDevice();
  // The device opened late: every player gets its voice, every clip measured so far is decoded in slices, and
  // players still playing go on from where they are by now.
  void OpenDeviceLate();
  const Clip* FindClip(const AudioClip& clip);
  // Only measured, not decoded: the first frame is shown before any sound is decoded.
  bool Deferring() const { return device && framesEnded == 0; }
  void DecodeDeferredClips();
  void StartLate(const std::string& name, const Clip& clip);
  // The clip's samples uploaded to the device (when there is one).
  std::unique_ptr<Clip> MakeClip(const std::string& name, const ClipData& data) const;
  void DetachBuffer(unsigned buffer);
  Player& PlayerFor(AudioSource& source);
  const Player* FindPlayer(const AudioSource& source) const;
  float Applied(const AudioSource& source, float Player::*value, int parameter) const;  // an AL_ parameter
  void UpdatePlayer(AudioSource& source, Player& player, float elapsed);
  void ApplySettings(const AudioSource& source, Player& player);
  void StartOwnClip(AudioSource& source, Player& player);
  void StopOwnClip(Player& player);
  void StartOneShot(const AudioSource& source, const AudioClip& shot);
  void Record(const AudioSource& source, const AudioClip& clip, bool oneShot, float pitch);

  std::unique_ptr<Device> device;  // null when silent
  std::map<std::string, std::unique_ptr<Clip>> clips;
  std::map<const AudioSource*, std::unique_ptr<Player>> players;
  std::vector<PlayRecord> history;
  struct LateShot {
    ObjectId owner;
    std::string clip;
    float gain;
    float pitch;
  };
  std::vector<std::string> deferredClips;  // measured in the first frame, decoded at the next
  std::vector<LateShot> lateShots;         // one-shots of those clips, started once decoded
  std::unique_ptr<ClipDecoder> deferredDecoder;  // of the first deferred clip, while it is decoded in slices
  long framesEnded = 0;
  bool waitingForInput = false;  // Output::AtFirstInput, until that input comes
};
