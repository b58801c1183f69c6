// Store file: any bytes load without a crash, and what loaded survives a save and a reload unchanged.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "platform/store.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Fuzz::Prepare();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = Fuzz::ScratchFolder() + "/store.txt";
  Fuzz::WriteFile(path, data, size);
  Store loaded(path);
  auto entries = loaded.Entries();
  for (const auto& [key, value] : entries) {
    Fuzz::Check(loaded.HasKey(key) && loaded.GetInt(key) == value, "a loaded key reads back another value");
  }
  Fuzz::Check(loaded.Flush(), "the loaded store cannot be saved");
  Store reloaded(path);
  Fuzz::Check(reloaded.Entries() == entries, "a save and reload changed the keys, values or their order");
  return 0;
}
