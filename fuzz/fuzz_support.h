// Shared set-up for the libFuzzer targets: a private scratch folder, headless drivers, a hard check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Fuzz {

// Once per process: headless SDL and OpenAL, quiet logging.
void Prepare();
// A folder of this process's own, on tmpfs when there is one (a store flush fsyncs on every input).
const std::string& ScratchFolder();
void WriteFile(const std::string& path, const uint8_t* data, size_t size);
std::string ReadFile(const std::string& path);
// With ZIBBIT_FUZZ_VERBOSE set, says why an input was refused (to check that seeds load).
void Refused(const char* why);
// Runs with the working folder in an empty folder inside the scratch folder, for code that writes files by
// relative name; the folder goes with what was written into it. libFuzzer's own paths (corpus, artifacts) stay
// relative to where it was started.
class InScratchFolder {
 public:
  InScratchFolder();
  ~InScratchFolder();
  InScratchFolder(const InScratchFolder&) = delete;
  InScratchFolder& operator=(const InScratchFolder&) = delete;

 private:
  int previous;
};
// Aborts with the message, so libFuzzer saves the input as a finding.
void Check(bool condition, const char* what);

}  // namespace Fuzz
