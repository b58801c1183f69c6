// Scratch folder and checks for the fuzz targets.
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/environment.h"
#include "platform/log.h"

namespace Fuzz {

namespace {
// Never destroyed, so the exit handler that removes the folder can still read its name.
const std::string* scratch = nullptr;

void RemoveScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(*scratch, ignored);
}

const std::string* MakeScratchFolder() {
  struct stat info {};
  std::string base = stat("/dev/shm", &info) == 0 && S_ISDIR(info.st_mode) ? "/dev/shm" : "/tmp";
  std::string pattern = base + "/zibbit-fuzz-XXXXXX";
  Check(mkdtemp(pattern.data()) != nullptr, "cannot make a scratch folder");
  scratch = new std::string(pattern);
  atexit(RemoveScratchFolder);
  return scratch;
}
}  // namespace

const std::string& ScratchFolder() {
  static const std::string* folder = MakeScratchFolder();
  return *folder;
}

void Prepare() {
  // The game runs silent, as without a sound card: opening even the null device would cost more than a whole
  // scene load, for every input.
  PrepareHeadlessEnvironment({.noSoundBackend = true});
  // Every bad input is logged by design; printing those lines would only slow the run down.
  Log::SetMinimumLevel(LogLevel::Error);
}

namespace {
std::string RunFolder() { return ScratchFolder() + "/run"; }
}  // namespace

InScratchFolder::InScratchFolder() : previous(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  Check(previous >= 0 && mkdir(RunFolder().c_str(), 0755) == 0 && chdir(RunFolder().c_str()) == 0,
        "cannot enter a fresh folder in the scratch folder");
}

InScratchFolder::~InScratchFolder() {
  Check(fchdir(previous) == 0, "cannot go back to the starting folder");
  close(previous);
  std::error_code ignored;
  std::filesystem::remove_all(RunFolder(), ignored);
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  Check(out.good(), "cannot write a scratch file");
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Refused(const char* why) {
  static const bool verbose = getenv("ZIBBIT_FUZZ_VERBOSE") != nullptr;
  if (verbose) fprintf(stderr, "refused: %s\n", why);
}

void Check(bool condition, const char* what) {
  if (condition) return;
  fprintf(stderr, "fuzz check failed: %s\n", what);
  abort();
}

}  // namespace Fuzz
