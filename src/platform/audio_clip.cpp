// Decoding stays here so the audio system only ever sees mono or stereo 16-bit samples.
#include "platform/audio_clip.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include <SDL2/SDL.h>
#include <vorbis/vorbisfile.h>

#include "platform/resources.h"

namespace {

struct RwCloser {
  void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};
using RwHandle = std::unique_ptr<SDL_RWops, RwCloser>;

RwHandle OpenBytes(const std::string& bytes) {
  return RwHandle(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())));
}

bool StartsWith(const std::string& bytes, const char* magic) {
  size_t n = std::strlen(magic);
  return bytes.size() >= n && bytes.compare(0, n, magic) == 0;
}

// A WAV file's samples as SDL loads them, freed when this goes; `loaded` is false when they cannot be loaded,
// with the reason in `error`.
struct LoadedWav {
  LoadedWav(const std::string& bytes, std::string& error) {
    loaded = SDL_LoadWAV_RW(OpenBytes(bytes).release(), 1, &format, &buffer, &length) != nullptr;
    if (!loaded) {
      error = SDL_GetError();
      buffer = nullptr;
    }
  }
  ~LoadedWav() { Free(); }
  // SDL's copy may go as soon as the samples are copied out, so a long clip is never held twice.
  void Free() {
    SDL_FreeWAV(buffer);
    buffer = nullptr;
  }
  LoadedWav(const LoadedWav&) = delete;
  LoadedWav& operator=(const LoadedWav&) = delete;

  bool loaded = false;
  SDL_AudioSpec format{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
};

bool MeasureWav(const std::string& bytes, double& seconds, std::string& error) {
  const LoadedWav wav(bytes, error);
  if (!wav.loaded) return false;
  // Conversion to 16-bit mono or stereo keeps the number of frames and the rate.
  const Uint32 frameBytes = SDL_AUDIO_BITSIZE(wav.format.format) / 8 * wav.format.channels;
  const Uint32 frames = frameBytes > 0 ? wav.length / frameBytes : 0;
  if (frames == 0 || wav.format.freq <= 0) {
    error = "holds no samples";
    return false;
  }
  seconds = static_cast<double>(frames) / wav.format.freq;
  return true;
}

bool DecodeWav(const std::string& bytes, ClipData& out, std::string& error) {
  LoadedWav wav(bytes, error);
  if (!wav.loaded) return false;
  if (wav.length == 0) {
    error = "holds no samples";
    return false;
  }
  // Whatever the file holds (8-bit, float, 5.1, ...) becomes 16-bit mono or stereo at its own rate.
  int channels = wav.format.channels > 1 ? 2 : 1;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, wav.format.format, wav.format.channels, wav.format.freq, AUDIO_S16SYS, channels,
                        wav.format.freq) < 0) {
    error = SDL_GetError();
    return false;
  }
  std::vector<Uint8> work(static_cast<size_t>(wav.length) * (cvt.len_mult > 0 ? cvt.len_mult : 1));
  std::memcpy(work.data(), wav.buffer, wav.length);
  wav.Free();
  cvt.buf = work.data();
  cvt.len = static_cast<int>(wav.length);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
    error = SDL_GetError();
    return false;
  }
  size_t converted = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : wav.length;
  out.channels = channels;
  out.sampleRate = wav.format.freq;
  out.samples.resize(converted / sizeof(int16_t));
  std::memcpy(out.samples.data(), work.data(), out.samples.size() * sizeof(int16_t));
  return true;
}

// vorbisfile reads through these, so the bytes may come from a folder, an APK or a web bundle alike.
size_t ReadRw(void* ptr, size_t size, size_t count, void* source) {
  return SDL_RWread(static_cast<SDL_RWops*>(source), ptr, size, count);
}
int SeekRw(void* source, ogg_int64_t offset, int whence) {
  return SDL_RWseek(static_cast<SDL_RWops*>(source), offset, whence) < 0 ? -1 : 0;
}
long TellRw(void* source) { return static_cast<long>(SDL_RWtell(static_cast<SDL_RWops*>(source))); }

using OggCloser = std::unique_ptr<OggVorbis_File, int (*)(OggVorbis_File*)>;

// Opens the stream and checks it is one we play; null with the reason in `error` otherwise.
const vorbis_info* OpenOgg(SDL_RWops* rw, OggVorbis_File& file, OggCloser& closer, std::string& error) {
  ov_callbacks callbacks{ReadRw, SeekRw, nullptr, TellRw};
  if (ov_open_callbacks(rw, &file, nullptr, 0, callbacks) != 0) {
    error = "not a readable Ogg Vorbis stream";
    return nullptr;
  }
  closer.reset(&file);
  const vorbis_info* info = ov_info(&file, -1);
  if (!info || info->channels < 1 || info->channels > 2) {
    error = "only mono and stereo Ogg Vorbis is supported";
    return nullptr;
  }
  return info;
}

// The file's bytes open as a stream we play, for as long as it lives; `info` stays null when they are not one,
// with the reason in `error`. Members in this order: the stream closes before the bytes' reader goes.
struct OggReader {
  OggReader(const std::string& bytes, std::string& error) : rw(OpenBytes(bytes)) {
    info = OpenOgg(rw.get(), file, closer, error);
  }
  OggReader(const OggReader&) = delete;
  OggReader& operator=(const OggReader&) = delete;

  RwHandle rw;
  OggVorbis_File file{};
  OggCloser closer{nullptr, ov_clear};
  const vorbis_info* info = nullptr;
};

bool MeasureOgg(const std::string& bytes, double& seconds, std::string& error) {
  OggReader ogg(bytes, error);
  if (!ogg.info) return false;
  const ogg_int64_t frames = ov_pcm_total(&ogg.file, -1);
  if (frames <= 0) {
    error = "holds no samples";
    return false;
  }
  seconds = static_cast<double>(frames) / static_cast<double>(ogg.info->rate);
  return true;
}

// One chunk of an open stream added to `samples`: 1 when it added some, 0 at the end, -1 on damaged data.
int ReadOggChunk(OggVorbis_File& file, std::vector<int16_t>& samples) {
  constexpr int BIG_ENDIAN_SAMPLES = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;
  char chunk[16384];
  int section = 0;
  const long got = ov_read(&file, chunk, sizeof chunk, BIG_ENDIAN_SAMPLES, 2, 1, &section);
  if (got <= 0) return got == 0 ? 0 : -1;
  const size_t before = samples.size();
  samples.resize(before + static_cast<size_t>(got) / sizeof(int16_t));
  std::memcpy(samples.data() + before, chunk, static_cast<size_t>(got));
  return 1;
}

constexpr const char* DAMAGED_OGG = "damaged Ogg Vorbis data";

bool DecodeOgg(const std::string& bytes, ClipData& out, std::string& error) {
  OggReader ogg(bytes, error);
  if (!ogg.info) return false;
  std::vector<int16_t> samples;
  int read = 0;
  while ((read = ReadOggChunk(ogg.file, samples)) > 0) continue;
  if (read < 0) {
    error = DAMAGED_OGG;
    return false;
  }
  out.channels = ogg.info->channels;
  out.sampleRate = static_cast<int>(ogg.info->rate);
  out.samples = std::move(samples);
  return true;
}

// The Ogg Vorbis copy of a WAV clip ("jump.wav" -> "sounds/jump.ogg"), or "" for a clip of another kind.
std::string OggCopyOf(const std::string& clipName) {
  const std::string wav = ".wav";
  const bool isWav =
      clipName.size() > wav.size() && clipName.compare(clipName.size() - wav.size(), wav.size(), wav) == 0;
  if (!isWav) return "";
  return "sounds/" + clipName.substr(0, clipName.size() - wav.size()) + ".ogg";
}

// The file a clip is read from; a package that carries its sounds compressed (the browser's) has the Ogg copy
// in place of the named WAV.
std::string ClipFile(const std::string& clipName) {
  const std::string ogg = OggCopyOf(clipName);
  return !ogg.empty() && Resources::Exists(ogg) ? ogg : "sounds/" + clipName;
}

bool ReadClipFile(const std::string& clipName, std::string& bytes, std::string& error) {
  if (Resources::ReadText(ClipFile(clipName), bytes)) return true;
  error = "cannot be read";
  return false;
}

uint32_t LittleEndian(const Uint8* bytes, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
  return value;
}

// The length of a plain PCM or float WAV from its chunk headers alone, so measuring the music does not read
// its megabytes. False for anything else (other encodings, a data chunk the file does not hold in full or in
// whole frames): SDL's full reading then decides, as decoding would.
bool MeasurePlainWav(const std::string& file, double& seconds) {
  RwHandle rw(SDL_RWFromFile(Resources::Path(file).c_str(), "rb"));
  const Sint64 fileSize = rw ? SDL_RWsize(rw.get()) : -1;
  Uint8 riff[12];
  if (fileSize < 0 || SDL_RWread(rw.get(), riff, sizeof riff, 1) != 1 || std::memcmp(riff, "RIFF", 4) != 0 ||
      std::memcmp(riff + 8, "WAVE", 4) != 0)
    return false;
  const Sint64 riffEnd = 8 + static_cast<Sint64>(LittleEndian(riff + 4, 4));
  bool haveFormat = false;
  uint32_t formatTag = 0, channels = 0, rate = 0, blockAlign = 0, bits = 0;
  for (Uint8 chunk[8]; SDL_RWread(rw.get(), chunk, sizeof chunk, 1) == 1;) {
    const uint32_t size = LittleEndian(chunk + 4, 4);
    const Sint64 start = SDL_RWtell(rw.get());
    if (std::memcmp(chunk, "data", 4) == 0) {
      constexpr uint32_t PCM = 1, FLOAT = 3;
      const bool plain = (formatTag == PCM && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) ||
                         (formatTag == FLOAT && (bits == 32 || bits == 64));
      if (!plain || channels == 0 || rate == 0 || blockAlign != channels * bits / 8 || size == 0 ||
          size % blockAlign != 0 || start + size > std::min<Sint64>(fileSize, riffEnd))
        return false;
      seconds = static_cast<double>(size / blockAlign) / rate;
      return true;
    }
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      Uint8 format[16];
      if (haveFormat || size < sizeof format || SDL_RWread(rw.get(), format, sizeof format, 1) != 1) return false;
      haveFormat = true;
      formatTag = LittleEndian(format, 2);
      channels = LittleEndian(format + 2, 2);
      rate = LittleEndian(format + 4, 4);
      blockAlign = LittleEndian(format + 12, 2);
      bits = LittleEndian(format + 14, 2);
    }
    if (SDL_RWseek(rw.get(), start + size + (size & 1), RW_SEEK_SET) < 0) return false;  // chunks are padded to even sizes
  }
  return false;
}

}  // namespace

bool DecodeClip(const std::string& bytes, ClipData& out, std::string& error) {
  out = ClipData{};
  bool decoded = false;
  if (StartsWith(bytes, "RIFF")) {
    decoded = DecodeWav(bytes, out, error);
  } else if (StartsWith(bytes, "OggS")) {
    decoded = DecodeOgg(bytes, out, error);
  } else {
    error = "neither a WAV nor an Ogg Vorbis file";
  }
  if (decoded && out.samples.empty()) {
    error = "holds no samples";
    decoded = false;
  }
  if (!decoded) out = ClipData{};
  return decoded;
}

bool LoadClip(const std::string& clipName, ClipData& out, std::string& error) {
  std::string bytes;
  if (!ReadClipFile(clipName, bytes, error)) {
    out = ClipData{};
    return false;
  }
  return DecodeClip(bytes, out, error);
}

bool MeasureClip(const std::string& clipName, double& seconds, std::string& error) {
  if (MeasurePlainWav(ClipFile(clipName), seconds)) return true;
  std::string bytes;
  if (!ReadClipFile(clipName, bytes, error)) return false;
  if (StartsWith(bytes, "RIFF")) return MeasureWav(bytes, seconds, error);
  if (StartsWith(bytes, "OggS")) return MeasureOgg(bytes, seconds, error);
  error = "neither a WAV nor an Ogg Vorbis file";
  return false;
}

// The decoder's bytes outlive the stream, which reads them in place.
struct ClipDecoder::OggStream : OggReader {
  using OggReader::OggReader;
};

ClipDecoder::ClipDecoder(const std::string& clipName) {
  if (!ReadClipFile(clipName, bytes, problem)) {
    done = true;
    return;
  }
  if (!StartsWith(bytes, "OggS")) return;  // decoded whole at the first step
  ogg = std::make_unique<OggStream>(bytes, problem);
  const vorbis_info* info = ogg->info;
  if (!info) {
    ogg.reset();
    done = true;
    return;
  }
  data.channels = info->channels;
  data.sampleRate = static_cast<int>(info->rate);
}

ClipDecoder::~ClipDecoder() = default;

bool ClipDecoder::Step(double seconds) {
  if (done) return true;
  if (!ogg) {
    decoded = DecodeClip(bytes, data, problem);
    done = true;
    return true;
  }
  const Uint64 start = SDL_GetPerformanceCounter();
  const double ticks = seconds * static_cast<double>(SDL_GetPerformanceFrequency());
  int read = 0;
  while ((read = ReadOggChunk(ogg->file, data.samples)) > 0)
    if (seconds > 0 && static_cast<double>(SDL_GetPerformanceCounter() - start) >= ticks) return false;
  decoded = read == 0 && !data.samples.empty();
  if (!decoded) problem = read < 0 ? DAMAGED_OGG : "holds no samples";
  ogg.reset();
  done = true;
  return true;
}

bool ClipDecoder::Take(ClipData& out, std::string& error) {
  if (!decoded) {
    out = ClipData{};
    error = problem;
    return false;
  }
  out = std::move(data);
  data = ClipData{};
  decoded = false;
  return true;
}
