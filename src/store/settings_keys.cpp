// The key table and the first-run and repair passes that keep a loaded store within it.
#include "store/settings_keys.h"

#include <climits>
#include <string_view>

#include "platform/log.h"
#include "platform/store.h"

namespace {

// Keeps a store's settings usable by driving two passes from one table of names, defaults and
// ranges. WriteFirstRunDefaults fills in keys that have no value, then ResetOutOfRangeValues
// replaces stored values that fall outside their range, and ProtectHighScores covers the three
// high scores. InitializeSettings calls them in that order, before the language tables are parsed.
constexpr int ANY_MIN = INT_MIN;
constexpr int ANY_MAX = INT_MAX;

// The string_view makes this compare the names as text; two plain const char* would compare
// addresses.
int FirstRunValue(const SettingKey& key, int languageDefault) {
  return key.name == std::string_view(StoreKey::LANGUAGE) ? languageDefault : key.firstRunDefault;
}

}  // namespace

const std::vector<SettingKey>& SettingKeys() {
  using namespace StoreKey;
  // Built on the first call and then shared, so the returned reference stays valid for later
  // callers.
  static const std::vector<SettingKey> keys = {
      {SUMMATION, 1, 0, 1},
      {SUBTRACTION, 1, 0, 1},
      {MULTIPLICATION, 1, 0, 1},
      {DIVISION, 1, 0, 1},
      {DIFFICULTY, 8, 1, 30},
      {DIFFICULTY_LOCK, 0, 0, 1},
      {CHOSEN_HEAD, 0, 0, 9},
      {CHOSEN_TORSO, 0, 0, 9},
      {CHOSEN_ARM1, 0, 0, 9},
      {CHOSEN_ARM2, 0, 0, 9},
      {CHOSEN_ARM3, 0, 0, 9},
      {CHOSEN_ARM4, 0, 0, 9},
      {LAST_SCORE_CLASSIC, 0, ANY_MIN, ANY_MAX},
      {LAST_SCORE_MULTIPLE_CHOICE, 0, ANY_MIN, ANY_MAX},
      {LAST_SCORE_TRUE_FALSE, 0, ANY_MIN, ANY_MAX},
      {HIGH_SCORE_CLASSIC, 0, ANY_MIN, ANY_MAX},
      {HIGH_SCORE_MULTIPLE_CHOICE, 0, ANY_MIN, ANY_MAX},
      {HIGH_SCORE_TRUE_FALSE, 0, ANY_MIN, ANY_MAX},
      {LANGUAGE, 0, 0, 10},  // the default is the caller's languageDefault
      {SOUNDS_ENABLED, 1, 0, 1},
      {MUSICS_ENABLED, 1, 0, 1},
      {GAME_MODE, 0, 0, 2},
  };
  return keys;
}

void WriteFirstRunDefaults(Store& store, int languageDefault) {
  for (const SettingKey& key : SettingKeys()) {
    if (!store.HasKey(key.name)) store.SetInt(key.name, FirstRunValue(key, languageDefault));
  }
}

void ResetOutOfRangeValues(Store& store, int languageDefault) {
  for (const SettingKey& key : SettingKeys()) {
    if (!store.HasKey(key.name)) continue;
    int value = store.GetInt(key.name);
    // Both ends are allowed: Difficulty 30 stays, while 0 or 31 goes back to 8. For score keys the
    // range is the whole of int, so they pass here.
    if (value >= key.minValue && value <= key.maxValue) continue;
    int reset = FirstRunValue(key, languageDefault);
    LOG_WARNING(LogCategory::Store, "%s=%d is outside %d..%d; reset to %d", key.name, value, key.minValue, key.maxValue,
                reset);
    store.ReplaceUnusable(key.name, reset);
  }
}

void ProtectHighScores(Store& store) {
  for (const char* key : {StoreKey::HIGH_SCORE_CLASSIC, StoreKey::HIGH_SCORE_MULTIPLE_CHOICE,
                          StoreKey::HIGH_SCORE_TRUE_FALSE})
    store.KeepHighest(key);
}
