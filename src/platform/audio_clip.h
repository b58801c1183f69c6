// Sound files decoded into 16-bit samples: WAV through SDL, OGG Vorbis through vorbisfile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct ClipData {
  int channels = 0;              // 1 or 2
  int sampleRate = 0;            // frames per second
  std::vector<int16_t> samples;  // interleaved

  size_t Frames() const { return channels > 0 ? samples.size() / channels : 0; }
  double Seconds() const { return sampleRate > 0 ? static_cast<double>(Frames()) / sampleRate : 0; }
};

// Decodes a whole file held in memory; the format is told by its first bytes, not by a name.
// On failure `error` says what is wrong and `out` is left empty.
bool DecodeClip(const std::string& bytes, ClipData& out, std::string& error);
// Reads and decodes a sound by its name, e.g. "click.wav" -> resources/sounds/click.wav, or
// resources/sounds/click.ogg where the package has that compressed copy.
bool LoadClip(const std::string& clipName, ClipData& out, std::string& error);
// The clip's length in seconds as LoadClip's samples would give it, read without decoding an Ogg stream
// (a WAV's samples are only read, not converted); false with the reason in `error` as LoadClip would.
bool MeasureClip(const std::string& clipName, double& seconds, std::string& error);

// Decodes a sound by its name a slice at a time, so a long clip (the music) need not hold up one frame of a
// page that has a single thread: a WAV in one go, Ogg Vorbis a chunk at a time. Gives what LoadClip gives.
class ClipDecoder {
 public:
  explicit ClipDecoder(const std::string& clipName);
  ~ClipDecoder();
  ClipDecoder(const ClipDecoder&) = delete;
  ClipDecoder& operator=(const ClipDecoder&) = delete;

  // Decodes for about `seconds` (at least one chunk; 0: to the end); true once the clip is done, decoded or not.
  bool Step(double seconds);
  // Once Step said done: LoadClip's samples, or false with its reason in `error`.
  bool Take(ClipData& out, std::string& error);

 private:
  struct OggStream;
  std::string bytes;
  std::unique_ptr<OggStream> ogg;  // null once done, or for a clip decoded in one go
  ClipData data;
  std::string problem;
  bool done = false;
  bool decoded = false;
};
