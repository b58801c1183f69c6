// Reading and writing the options file through the engine's store, so a crash never leaves half a file.
#include "options/player_options.h"

#include <utility>

#include "platform/log.h"
#include "platform/store.h"

namespace {

struct OptionInfo {
  PlayerOptions::Option option;
  const char* key;
  const char* picture;
};

// Rows must stay in the enum's order, since Info and FromIndex both use the number as a position:
// LEFT_HANDED is 4, so it has to be the fifth row. A row left out would still compile and leave a
// null key at the end.
constexpr std::array<OptionInfo, PlayerOptions::NUMBER_OF_OPTIONS> OPTIONS{{
    {PlayerOptions::Option::READ_ALOUD, "ReadAloud", "option_read_aloud"},
    {PlayerOptions::Option::COLOUR_SAFE, "ColourSafe", "option_colour_safe"},
    {PlayerOptions::Option::DYSLEXIC_FONT, "DyslexicFont", "option_dyslexic_font"},
    {PlayerOptions::Option::LARGER_TEXT, "LargerText", "option_larger_text"},
    {PlayerOptions::Option::LEFT_HANDED, "LeftHanded", "option_left_handed"},
    {PlayerOptions::Option::LARGER_BUTTONS, "LargerButtons", "option_larger_buttons"},
    {PlayerOptions::Option::SCHOOL_SIGNS, "SchoolSigns", "option_school_signs"},
    {PlayerOptions::Option::REDUCED_MOTION, "ReducedMotion", "option_reduced_motion"},
    {PlayerOptions::Option::SOFTER_SOUNDS, "SofterSounds", "option_softer_sounds"},
    {PlayerOptions::Option::GENTLE_START, "GentleStart", "option_gentle_start"},
}};

const OptionInfo& Info(PlayerOptions::Option option) { return OPTIONS[static_cast<size_t>(option)]; }

}  // namespace

const char* PlayerOptions::Key(Option option) { return Info(option).key; }

const char* PlayerOptions::Picture(Option option) { return Info(option).picture; }

// The pointer leads into the constant table, so it stays valid for the whole run and nobody frees
// it.
const PlayerOptions::Option* PlayerOptions::FromIndex(int index) {
  if (index < 0 || index >= NUMBER_OF_OPTIONS) return nullptr;
  return &OPTIONS[static_cast<size_t>(index)].option;
}

PlayerOptions::PlayerOptions() : store(std::make_unique<Store>()) {}

PlayerOptions::PlayerOptions(const std::string& folder) : PlayerOptions(folder, FILE_NAME) {}

// The two names are joined as they are: "data" without its slash would give
// "datazibbit-options.txt".
PlayerOptions::PlayerOptions(const std::string& folder, const std::string& fileName)
    : store(std::make_unique<Store>(folder + fileName)) {
  for (const OptionInfo& info : OPTIONS) {
    const int value = store->GetInt(info.key, 0);
    if (value != 0 && value != 1) {
      LOG_WARNING(LogCategory::Store, "%s: %s=%d is neither 0 nor 1; the option stays off", store->Path().c_str(), info.key,
                  value);
      store->ReplaceUnusable(info.key, 0);
    }
    // Only 1 switches an option on; a missing key reads as 0, and a 2 ends up off as well.
    on[static_cast<size_t>(info.option)] = value == 1;
  }
}

// Defaulted here because the header only declares Store, and unique_ptr needs the full type to
// delete it.
PlayerOptions::~PlayerOptions() = default;
// The moved-from object is left with a null store, so Set must not be called on it.
PlayerOptions::PlayerOptions(PlayerOptions&&) noexcept = default;
PlayerOptions& PlayerOptions::operator=(PlayerOptions&&) noexcept = default;

void PlayerOptions::Set(Option option, bool value) {
  on[static_cast<size_t>(option)] = value;
  store->SetInt(Key(option), value ? 1 : 0);
  // A store without a path has no file to write, so the change stays in memory.
  if (!store->Path().empty()) store->Flush();
}
