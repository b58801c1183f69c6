// Sound files decoded into 16-bit samples: WAV through SDL, OGG Vorbis through vorbisfile.
#pragma once

#include <cstddef>
#include <cstdint>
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
