// Checks that sound files decode to the right samples, rates and lengths, and that broken ones are refused.
#include "platform/audio_clip.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <algorithm>
#include <gtest/gtest.h>

#include "platform/resources.h"
#include "support/resource_folder.h"

namespace {

// A stereo Ogg Vorbis file, 0.2 s at 11025 Hz: a 440 Hz tone on the left, 660 Hz on the right, half scale.
constexpr const char* STEREO_OGG_BASE64 =
    "T2dnUwACAAAAAAAAAACNKDlqAAAAAA4aBVQBHgF2b3JiaXMAAAAAAhErAAAAAAAAgD4AAAAAAACZAU9nZ1MAAAAAAAAAAAAAjSg5"
    "agEAAABVvI07DGD/////////////GwN2b3JiaXM0AAAAWGlwaC5PcmcgbGliVm9yYmlzIEkgMjAyMDA3MDQgKFJlZHVjaW5nIEVu"
    "dmlyb25tZW50KQEAAAAYAAAAQ29tbWVudD1Qcm9jZXNzZWQgYnkgU29YAQV2b3JiaXMRQkNWAQAAAQAMUhQhJRlTSmMIlVJSKQUd"
    "Y1BbRx1j1DlGIWQQU4hJGaV7TyqVWErIEVJYKUUdU0xTSZVSlilFHWMUU0ghU9YxZaFzFEuGSQklbE2udBZL6JljljFGHWPOWkqd"
    "Y9YxRR1jUlJJoXMYOmYlZBQ6RsXoYnwwOpWiQii+x95S6S2FiluKvdcaU+sthBhLacEIYXPttdXcSmrFGGOMMcbF4lMogtCQVQAA"
    "AQAAQAQBQkNWAQAKAADCUAxFUYDQkFUAQAYAgAAURXEUx3EcR5IkywJCQ1YBAEAAAAIAACiO4SiSI0mSZFmWZVmWpnmWqLmqL/uu"
    "Luuu7eq6DoSGrAQAyAAAGCSaVMxBiYRIDCnmKAghhBBCCM2ABZWTllMGolIMUq4MWMogR71S4CmkIPYOggqdoxhEC7rGFmtwOQgh"
    "hA9CEBqyQgAIzQAwSA4gaRogaRoAAAAAAAAASJ4HaJ4IaJ4IAAAAAAAAAJLnAZooAproAQAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAgeR7gmSbgiSIAAAAAAAAAaKYIeKIKiKoKAAAAAAAA"
    "AJpoAqJqAqKqAgAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
    "AAAgeR7giSLgiSYAAAAAAAAAaKIIiKoKiKYKAAAAAAAAAJpoAqKqAp4qAgAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAACAAACHAAAAiwEAoNWREAxAkA"
    "GBzHsgAAwJEsTQMAAEeSNA0AACxN8zwAALA0zfMAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
    "AAAAAAAAAAAAAAAAAAAAAAAAAAQAAAw4AAAEmFAGCg1ZCQBEAQAYDEXTAJYFsCyApgE0DeB5ANEDmCYAEAAAUOAAABBgg6bE4gCF"
    "hqwEAKIAAAyKIkma5XnQNE3zPGiapnkiPM/zRBGe53miCFH0PNOEKHqeacI0RdE0gSiapgAAgAIHAIAAGzQlFgcoNGQlABASAGBQ"
    "FMvyPFH0PFM0TVWFpnmeKIqiaaqq6kLTPE8URdE0VdVV4XmiaJqiaJqq6rrwPFE0TVFUTVV1XYiiKJqmaaqq6rouRFEUTdM0VdV1"
    "ZRmmaZqqapqq6rqyDEzRVE1TVV1XloEomqKpuq4s2zIQRdE0TVWVXVkGpmmaquq6smzbANNUVdeVZdkGqKqquq5s2zZAVVXVdWXZ"
    "lgGq6rqybNu2DcB1XVeWbVsAAMCBAwBAgBF0klFlETaacOEBKDRkRQAQBQAAGMOUYkoZxiiUFkrDmJSSQqiopNRSSpWUlFoqpYKS"
    "UkqlZJJaSi21CkIJIZVSQSilpFIKAAA7cAAAO7AQCg1ZCQDkAQAAhCjlHIQQSikZcw5CCKWEjDkHIYRSSucghBBCKaVzEELooJTS"
    "OQihlFJKCSGEEEpJJYUQQimlpJRKCaGUElIppZQSQikplVJCCKWUAgCAChwAAAJsFNmcYCSo0JCVAEAqAIDBcTRL0zTN80RRsyxN"
    "8zxN80TT1CxL0zxN00TRdHme53mi54miafI8z/NETxRF1UQWPVEURdNUVTJRFEVRVE1VhSeaomnKquvCE0XRNGXXleEyTVc1VdeF"
    "LJumqbpkQFa5riu7gCyrsqy6AgDAExwAgApsWB3hpGgssNCQlQBABgAAQAxCTCmFGGNKMcaUYowpJQAAYMABACDAhDJQaMiKACAK"
    "AABwzjnnnHPOOeecc84555xzzjnnnGOMMcYYY4wxxhhjjDHGGGOMMcYYY4wxxhhjjDHGGBMAsBPhALATYSEUGrISAAgHAACMQUg6"
    "SimllFKlFFNUUkoppZQypJRyjFJKKaWUMucchJRSSimlFDrmIKWUUkoppVRSSimllFJKKaVUUkoppZRSSimllFJKKaWUUkoppZRS"
    "SimllFJKKaWUUkoppZRSSimllFJKKaWUUkoppZRSSimllFJKKaWUUkoppZRSSimllFJKKaWUUkoppZRSSgUAmDw4AEAl2DjDStJZ"
    "4WhwoSErAYDcAAAAIcYcc05KCKWUlEpLrbXQOecclFJKSqmk1FpqnWPMQSkllBJKSSmllEIIoYNSUikptVJaS6mEUDoopYRSUiqp"
    "lNJaCyWUEEpJKaVSSmqppVZSSaGEEkoJpaSSUkothVJKSSmlVFJKqbTSWmqlpBJSSaGkUkpKKbVWQkgltFRaSymlklJLpYVUUimp"
    "pFBKSS2llkpJKZTSSiqlhFJKCaWklFJLpZSSUkkppNJKSyWVUlIpKZVUSikptVJKKqmlkkpJqbQSSkkplVZKSqmUVEpJJZWWUiml"
    "lZJCSSmVkkoJKbWWWkoppRRKKq2UUlIpqZRWSikltFJKaSGVkkprpbVWSimhpFJaKS2VVEpLpZWSQiqhhFIAANCBAwBAgBGVFmKn"
    "GVcegSMKGSagAAAAEAAQYAIIDBAUjEIQIIyAAAAAAABoAMAHAEBSAARERDNncICQoLDA0ODwABEBAAAIIAAAAAAAAAAAgE9nZ1MA"
    "BJ0IAAAAAAAAjSg5agIAAAAWBboJCiUeIB0hHyAgISOa3qq6q5+Z30O4Wnn1Vj+fgfawowAA8M7mfOyrqMr/TQCwcS8Botm+si1o"
    "zdgQAQAAAID5vAUA4SQ5uN5JoMHBj60HrtnpC9uC1oyJCAAKAAC43+UlQMfAA33zy6YYaISxEQCm2WbPtqA1YyICAAAAAN4PAP5t"
    "c7LwXKDBJY9dCq7Z6QvbgtaMDREAAAAAuP9yBegZaJt/20y6TYAG6/6/HqLZvrItaM2YiACgAACA5XkToCPe2rP1pSeBsRuoHwCq"
    "2SZmW9CaMREBAAAAgOv9LgHQescdc/DLlgbx0XVfCqLZvmVb0JqxIQIAAAAA8/4LQE+Y4qQvy4FlQINZv3U+mtoFwbOgmf8ORAAA"
    "AABgOfsE6MQ4pdn9v3QZUL/BbfUBktqq0tHOzPcmnJGXn/0CoNVRAAB4XoPv+yqVyrP1AQDnVQI=";
// 0.2 s at 11025 Hz is 2205 frames. A frame is one left and one right sample, so the decoded clip
// holds 4410 samples.
constexpr int OGG_FRAMES = 2205;

// Each character adds six bits, and a byte leaves from the top as soon as eight or more are
// waiting. In "TWFu" the first two characters are 19 and 22, which make 010011010110: the upper
// eight bits go out as 0x4D ("M") and four wait for the next character. Bits left over at the end
// are dropped.
std::string DecodeBase64(const std::string& text) {
  static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    size_t value = alphabet.find(c);
    if (value == std::string::npos) continue;  // padding
    // Bytes already written out stay in the upper bits and fall off the top of the unsigned value.
    // That is harmless, because at most 12 bits are ever waiting and the mask below keeps just the
    // wanted eight.
    bits = (bits << 6) | static_cast<uint32_t>(value);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out.push_back(static_cast<char>((bits >> count) & 0xff));
    }
  }
  return out;
}

// Appends the lowest byte first, as WAV headers store their numbers: 22050 is 0x5622, so two bytes
// of it are 22 56. Anything above the requested byte count is cut off without notice.
void PutLittleEndian(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// The inverse of PutLittleEndian. It walks from the highest byte down, so the byte at `at` ends up
// lowest. The caller must make sure that `bytes` bytes exist from there on.
uint32_t GetLittleEndian(const std::string& in, size_t at, int bytes) {
  uint32_t value = 0;
  // Plain char may be signed. Without the cast to unsigned char a byte such as 0xC0 would widen to
  // 0xFFFFFFC0 and overwrite the higher bytes already gathered.
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(in[at + i]);
  return value;
}

// A WAV file whose every sample holds `sampleBytes` (one sample's encoding).
std::string MakeWav(int formatTag, int channels, int rate, int bits, int frames,
                    const std::string& sampleBytes) {
  // The samples come first because two header fields need their total size. One sample's bytes are
  // repeated for every channel of every frame, so all channels carry the same value.
  std::string data;
  for (int i = 0; i < frames * channels; ++i) data += sampleBytes;
  // Bytes in one frame: four channels of 16 bits give 8. It follows from `bits` and not from the
  // length of `sampleBytes`, so the two have to agree for the file to hold `frames` frames. The
  // division rounds down, and one channel of 4 bits gives 0.
  int blockAlign = channels * bits / 8;
  std::string wav = "RIFF";
  // The RIFF size leaves out its own first 8 bytes. What remains is 4 for "WAVE", 24 for the
  // format chunk and 8 for the data chunk's header, 36 in all, plus the samples.
  PutLittleEndian(wav, static_cast<uint32_t>(36 + data.size()), 4);
  wav += "WAVEfmt ";
  // Length of the format chunk's body, the six fields that follow: 2 + 2 + 4 + 4 + 2 + 2 = 16.
  // Adding a field means changing this number and the 36 above.
  PutLittleEndian(wav, 16, 4);
  PutLittleEndian(wav, formatTag, 2);
  PutLittleEndian(wav, channels, 2);
  PutLittleEndian(wav, rate, 4);
  // Bytes per second: mono 16-bit sound at 22050 Hz gives 22050 * 2 = 44100.
  PutLittleEndian(wav, rate * blockAlign, 4);
  PutLittleEndian(wav, blockAlign, 2);
  PutLittleEndian(wav, bits, 2);
  wav += "data";
  PutLittleEndian(wav, static_cast<uint32_t>(data.size()), 4);
  return wav + data;
}

// The file with one more chunk between its format and its samples; an odd-sized chunk is padded to even.
std::string WithChunkBeforeData(const std::string& wav, const char* id, const std::string& body) {
  // In a file from MakeWav this finds offset 36, right after the format chunk. The file must have
  // a data chunk, since substr throws when the search comes back empty-handed.
  const size_t data = wav.find("data");
  std::string chunk = id;
  // The size field holds the body's length without the padding. The body "odd" is written as 3 but
  // takes 4 bytes, so a reader that trusts the field alone lands one byte before the next chunk.
  PutLittleEndian(chunk, static_cast<uint32_t>(body.size()), 4);
  chunk += body + (body.size() % 2 ? std::string(1, '\0') : "");
  std::string out = wav.substr(0, data) + chunk + wav.substr(data);
  out.replace(4, 4, std::string(4, '\0'));
  std::string riffSize;
  // The file has grown, so its RIFF size is worked out anew from the full length. Seven mono
  // 16-bit frames make 58 bytes, the "odd" chunk adds 12, and the field becomes 70 - 8 = 62.
  PutLittleEndian(riffSize, static_cast<uint32_t>(out.size() - 8), 4);
  return out.replace(4, 4, riffSize);
}

// Overwrites just the four size bytes after "RIFF" in its own copy of the file. The data chunk
// keeps its true size, so the two headers can be made to contradict each other.
std::string WithRiffSize(std::string wav, uint32_t size) {
  std::string riffSize;
  PutLittleEndian(riffSize, size, 4);
  return wav.replace(4, 4, riffSize);
}

// Copies the value's bytes in the order the machine keeps them, which matches the WAV format on a
// little-endian machine. There -0.5f becomes 00 00 00 BF.
std::string FloatBytes(float value) {
  std::string out(sizeof value, '\0');
  std::memcpy(out.data(), &value, sizeof value);
  return out;
}

// The samples of a 16-bit PCM file's "data" chunk, read without any decoder.
std::vector<int16_t> RawPcm16(const std::string& file) {
  // Chunks start at byte 12, after "RIFF", the size and "WAVE". The loop goes on while a full
  // 8-byte chunk header still fits, so a few stray bytes at the end are not read as one.
  for (size_t at = 12; at + 8 <= file.size();) {
    uint32_t size = GetLittleEndian(file, at + 4, 4);
    if (file.compare(at, 4, "data") == 0) {
      std::vector<int16_t> samples(size / 2);
      for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(GetLittleEndian(file, at + 8 + 2 * i, 2));
      return samples;
    }
    // Steps over the header, the body and the padding byte of an odd-sized body: a chunk of size 3
    // takes 8 + 3 + 1 = 12 bytes.
    at += 8 + size + (size & 1);
  }
  // Without a data chunk the result is empty, which cannot equal the samples of a clip that has
  // some.
  return {};
}

// One encoding and what it must decode to. MakeWav repeats `sample` in all channels, so a single
// expected value holds for each channel, even where four channels are reduced to two.
struct WavCase {
  const char* name;
  int formatTag;  // 1 PCM, 3 IEEE float
  int channels;
  int bits;
  // One channel's sample as stored in the file, `bits` / 8 bytes long.
  std::string sample;
  int expectedChannels;
  int expectedValue;  // every decoded sample, within 2
};

class WavFormats : public testing::TestWithParam<WavCase> {};

TEST_P(WavFormats, BecomeSixteenBitMonoOrStereoAtTheirOwnRate) {
  const WavCase& c = GetParam();
  // 441 frames at 22050 Hz last exactly 0.02 s, the length checked below.
  constexpr int FRAMES = 441;
  ClipData clip;
  std::string error;
  ASSERT_TRUE(DecodeClip(MakeWav(c.formatTag, c.channels, 22050, c.bits, FRAMES, c.sample), clip, error))
      << error;
  EXPECT_EQ(clip.channels, c.expectedChannels);
  EXPECT_EQ(clip.sampleRate, 22050);
  EXPECT_EQ(clip.Frames(), static_cast<size_t>(FRAMES));
  EXPECT_DOUBLE_EQ(clip.Seconds(), 0.02);
  // ASSERT stops at the first wrong sample, where EXPECT could report up to 882 failures for a
  // single bad conversion.
  for (int16_t s : clip.samples) ASSERT_NEAR(s, c.expectedValue, 2);
}

// The expected values follow from the stored bytes: 0x4000 is 16384, unsigned 8-bit 0xC0 is (192 -
// 128) * 256 = 16384, -0.5 * 32768 is -16384 and 0x2000 is 8192. The strings are given their
// lengths because a literal that begins with a zero byte would otherwise come out empty. The names
// become part of the test names, so they must be unique and hold just letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Clips, WavFormats,
    testing::Values(WavCase{"pcm16_mono", 1, 1, 16, std::string("\x00\x40", 2), 1, 16384},
                    WavCase{"pcm8_stereo", 1, 2, 8, std::string("\xc0", 1), 2, 16384},
                    WavCase{"float_mono", 3, 1, 32, FloatBytes(-0.5f), 1, -16384},
                    WavCase{"pcm16_quad", 1, 4, 16, std::string("\x00\x20", 2), 2, 8192}),
    [](const testing::TestParamInfo<WavCase>& info) { return std::string(info.param.name); });

TEST(AudioClip, GameSoundsDecodeToExactlyTheSamplesTheirFilesHold) {
  struct Row {
    const char* name;
    double seconds;
  };
  for (const Row& row : {Row{"click.wav", 0.06}, Row{"burn_loop.wav", 1.0}, Row{"music_loop.wav", 32.0}}) {
    SCOPED_TRACE(row.name);
    std::string file;
    // The file's bytes are read separately from LoadClip, so the comparison below has a source
    // that never went through the decoder.
    ASSERT_TRUE(Resources::ReadText(std::string("sounds/") + row.name, file));
    ClipData clip;
    std::string error;
    ASSERT_TRUE(LoadClip(row.name, clip, error)) << error;
    EXPECT_EQ(clip.channels, 1);
    EXPECT_EQ(clip.sampleRate, 22050);
    // The tolerance of 1 ms is about 22 frames at this rate. The exact length is settled by the
    // sample comparison that follows.
    EXPECT_NEAR(clip.Seconds(), row.seconds, 0.001);
    // The vectors are compared inside EXPECT_TRUE so that a failure prints this sentence and not a
    // list of elements. 32 s of sound are about 705600 samples.
    EXPECT_TRUE(clip.samples == RawPcm16(file)) << "decoded samples differ from the file's data chunk";
  }
}

TEST(AudioClip, OggVorbisDecodesBothChannelsAtFullLength) {
  ClipData clip;
  std::string error;
  ASSERT_TRUE(DecodeClip(DecodeBase64(STEREO_OGG_BASE64), clip, error)) << error;
  EXPECT_EQ(clip.channels, 2);
  EXPECT_EQ(clip.sampleRate, 11025);
  EXPECT_EQ(clip.Frames(), static_cast<size_t>(OGG_FRAMES));
  // Left and right carry different tones, so a mix-up of the interleaving shows as equal channels.
  int peak = 0;
  int differences = 0;
  for (size_t f = 0; f < clip.Frames(); ++f) {
    // Samples alternate left and right, so frame f has its left sample at 2f and its right one at
    // 2f + 1. The peak is taken from the left channel alone.
    peak = std::max(peak, std::abs(static_cast<int>(clip.samples[2 * f])));
    differences += clip.samples[2 * f] != clip.samples[2 * f + 1];
  }
  // Half scale is about 16384. The bounds leave room for what lossy coding changes, yet catch
  // silence, a full-scale result or a wrong sample format.
  EXPECT_GT(peak, 12000);
  EXPECT_LT(peak, 20000);
  // More than 1102 of the 2205 frames must differ. Two different tones may still meet in single
  // frames, so not every frame is required to.
  EXPECT_GT(differences, OGG_FRAMES / 2);
}

TEST(AudioClip, BrokenDataIsRefusedWithAReason) {
  std::string ogg = DecodeBase64(STEREO_OGG_BASE64);
  struct Row {
    const char* name;
    std::string bytes;
  };
  // The rows fail at different depths: nothing at all, no known signature, a well-formed WAV that
  // has zero frames or a format tag of 0x55, and Ogg data that stops or turns to zeros after its
  // beginning.
  const Row rows[] = {
      {"empty", ""},
      {"text", "hello, this is not a sound"},
      {"riff without a wave", "RIFF\x10\x00\x00\x00WAVEjunkjunkjunk"},
      {"wav without samples", MakeWav(1, 1, 22050, 16, 0, "")},
      {"wav with an unknown encoding", MakeWav(0x55, 1, 22050, 16, 10, std::string("\x01\x02", 2))},
      {"ogg header only", ogg.substr(0, 120)},
      {"ogg signature then zeros", "OggS" + std::string(400, '\0')},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ClipData clip;
    // Set to a value no decode would leave, so that the check for 0 below shows the failed call
    // cleared the clip. A fresh clip could pass by its defaults.
    clip.channels = 7;
    std::string error;
    EXPECT_FALSE(DecodeClip(row.bytes, clip, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(clip.channels, 0);
    EXPECT_TRUE(clip.samples.empty());
  }
}

// A package with its sounds compressed (the browser's) holds jump.ogg where the scene names jump.wav.
class PackagedSounds : public testing::Test {
 protected:
  // Write needs this folder to exist, as opening an ofstream creates the file but not its
  // directories.
  void SetUp() override { std::filesystem::create_directories(folder + "/sounds"); }
  void Write(const std::string& name, const std::string& bytes) {
    // The stream is a temporary that is flushed and closed at the end of this statement, so the
    // file is complete before a test loads it. Binary mode keeps line-end bytes in the sound data
    // unchanged.
    std::ofstream(folder + "/sounds/" + name, std::ios::binary) << bytes;
  }

  // Must stay above `folder`: members are initialized in the order of their declaration, and
  // `folder` asks this one for its path.
  const ResourceFolder resources{"packaged"};
  const std::string folder = resources.Path();
};

TEST_F(PackagedSounds, AWavClipIsReadFromItsOggCopyWhereThePackageHasOne) {
  struct Row {
    const char* name;
    bool withWav;
    bool withOgg;
    int channels;  // the mono WAV or the stereo Ogg; 0: not loaded
  };
  // The channel count tells which file was read, since the WAV is mono and the Ogg stereo. "both"
  // expects 2, so the Ogg copy wins even where the WAV exists.
  const Row rows[] = {{"only_ogg", false, true, 2}, {"both", true, true, 2}, {"only_wav", true, false, 1},
                      {"neither", false, false, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row has its own file name because all rows share one folder. With a common name, files
    // of an earlier row would still be there for a later one.
    const std::string stem = row.name;
    if (row.withWav) Write(stem + ".wav", MakeWav(1, 1, 22050, 16, 2, std::string("\x00\x40", 2)));
    if (row.withOgg) Write(stem + ".ogg", DecodeBase64(STEREO_OGG_BASE64));
    ClipData clip;
    std::string error;
    EXPECT_EQ(LoadClip(stem + ".wav", clip, error), row.channels != 0) << error;
    EXPECT_EQ(clip.channels, row.channels);
  }
}

TEST(AudioClip, AMissingFileIsRefused) {
  ClipData clip;
  std::string error;
  EXPECT_FALSE(LoadClip("no_such_sound.wav", clip, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace

namespace {

// Measuring must agree with decoding to the last frame: a silent run's `playing` ends when a heard one's does.
TEST_F(PackagedSounds, AMeasuredClipIsExactlyAsLongAsItsDecodedSamplesOrFailsAlike) {
  const std::string ogg = DecodeBase64(STEREO_OGG_BASE64);
  struct Row {
    const char* name;
    std::string bytes;
  };
  // Several rows have headers that disagree with the bytes. The cut file keeps 60 - 44 = 16 of its
  // 32 data bytes, which is 4 of 8 frames. Another has 2 bytes, half a stereo frame, after its
  // data chunk. A third gives its RIFF size as 40 where 76 would be right.
  const Row rows[] = {
      {"pcm16_mono.wav", MakeWav(1, 1, 22050, 16, 7, std::string("\x00\x40", 2))},
      {"pcm8_stereo.wav", MakeWav(1, 2, 8000, 8, 5, std::string("\xc0", 1))},
      {"float_mono.wav", MakeWav(3, 1, 44100, 32, 9, FloatBytes(-0.5f))},
      {"pcm16_quad.wav", MakeWav(1, 4, 11025, 16, 3, std::string("\x00\x20", 2))},
      {"pcm24_stereo.wav", MakeWav(1, 2, 48000, 24, 6, std::string("\x00\x00\x40", 3))},
      {"list_before_data.wav", WithChunkBeforeData(MakeWav(1, 1, 22050, 16, 7, std::string("\x00\x40", 2)),
                                                   "LIST", "odd")},
      {"data_cut_short.wav", MakeWav(1, 2, 22050, 16, 8, std::string("\x00\x40", 2)).substr(0, 60)},
      {"data_of_half_a_frame_more.wav", MakeWav(1, 2, 22050, 16, 4, std::string("\x00\x40", 2)) + "\x01\x02"},
      {"riff_smaller_than_data.wav", WithRiffSize(MakeWav(1, 1, 22050, 16, 20, std::string("\x00\x40", 2)), 40)},
      {"adpcm.wav", MakeWav(2, 1, 22050, 4, 16, std::string("\x11", 1))},
      {"stereo.ogg", ogg},
      {"empty.wav", ""},
      {"no_samples.wav", MakeWav(1, 1, 22050, 16, 0, "")},
      {"ogg_header_only.ogg", ogg.substr(0, 120)},
      {"text.wav", "hello, this is not a sound"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Write(row.name, row.bytes);
    ClipData clip;
    std::string decodeError, measureError;
    // No clip has a negative length, so a MeasureClip that reports success without setting the
    // value is caught.
    double seconds = -1;
    const bool decoded = LoadClip(row.name, clip, decodeError);
    // The rows do not say which files are valid. LoadClip's answer is the reference, and measuring
    // has to succeed or fail with it.
    EXPECT_EQ(MeasureClip(row.name, seconds, measureError), decoded) << decodeError << " / " << measureError;
    if (decoded) {
      // Compared without tolerance on purpose of the frame count: at 22050 Hz a single frame is
      // only about 0.00005 s, which a loose comparison would let through.
      EXPECT_EQ(seconds, clip.Seconds());
    } else {
      EXPECT_FALSE(measureError.empty());
    }
  }
}

// Decoded a chunk at a time (a browser frame's slice), a clip comes out as LoadClip gives it, or fails alike.
TEST_F(PackagedSounds, AClipDecodedInSlicesHasLoadClipsSamplesOrItsFailure) {
  const std::string ogg = DecodeBase64(STEREO_OGG_BASE64);
  struct Row {
    const char* name;
    std::string bytes;
    // Whether Step must be called more than once before the decoder is done.
    bool inSeveralSlices;
  };
  const Row rows[] = {
      {"stereo.ogg", ogg, true},
      {"pcm8_stereo.wav", MakeWav(1, 2, 8000, 8, 5, std::string("\xc0", 1)), false},
      {"ogg_header_only.ogg", ogg.substr(0, 120), false},
      {"ogg_cut_short.ogg", ogg.substr(0, ogg.size() / 2), false},
      {"text.wav", "hello, this is not a sound", false},
      {"missing.wav", "", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Empty bytes mean that no file is written, which makes "missing.wav" a name without a file.
    if (!row.bytes.empty()) Write(row.name, row.bytes);
    ClipData whole, sliced;
    std::string wholeError, slicedError;
    const bool decoded = LoadClip(row.name, whole, wholeError);
    ClipDecoder decoder(row.name);
    // Starts at 1 because the loop does not count the call that returns true. That call has to
    // come for failing clips too, or the loop would never end.
    int slices = 1;
    while (!decoder.Step(1e-12)) ++slices;
    // Take is called after Step has reported the end. Result, error text, format and samples must
    // then all equal LoadClip's, for failures as well.
    EXPECT_EQ(decoder.Take(sliced, slicedError), decoded);
    EXPECT_EQ(slicedError, wholeError);
    EXPECT_EQ(slices > 1, row.inSeveralSlices) << slices << " slices";
    EXPECT_EQ(sliced.channels, whole.channels);
    EXPECT_EQ(sliced.sampleRate, whole.sampleRate);
    EXPECT_TRUE(sliced.samples == whole.samples);
  }
}

TEST(AudioClip, EveryGameSoundMeasuresToTheLengthOfItsSamples) {
  int measured = 0;
  for (const auto& entry : std::filesystem::directory_iterator(Resources::Path("sounds"))) {
    const std::string name = entry.path().filename().string();
    // The folder may hold other kinds of files, which are passed over and not counted.
    if (entry.path().extension() != ".wav") continue;
    SCOPED_TRACE(name);
    ClipData clip;
    std::string error;
    double seconds = -1;
    ASSERT_TRUE(LoadClip(name, clip, error)) << error;
    ASSERT_TRUE(MeasureClip(name, seconds, error)) << error;
    EXPECT_EQ(seconds, clip.Seconds());
    ++measured;
  }
  // Guards against a wrong or nearly empty folder, where the loop would check little or nothing
  // and the test would still pass.
  EXPECT_GT(measured, 10);
}

}  // namespace
