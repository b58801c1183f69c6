// The game's stored keys: their names, first-run defaults and the values the game may use.
#pragma once

#include <vector>

class Store;

namespace StoreKey {
inline constexpr const char* SUMMATION = "Summation";
inline constexpr const char* SUBTRACTION = "Subtraction";
inline constexpr const char* MULTIPLICATION = "Multiplication";
inline constexpr const char* DIVISION = "Division";
inline constexpr const char* DIFFICULTY = "Difficulty";
inline constexpr const char* DIFFICULTY_LOCK = "DifficultyLock";
inline constexpr const char* CHOSEN_HEAD = "ChosenHead";
inline constexpr const char* CHOSEN_TORSO = "ChosenTorso";
inline constexpr const char* CHOSEN_ARM1 = "ChosenArm1";
inline constexpr const char* CHOSEN_ARM2 = "ChosenArm2";
inline constexpr const char* CHOSEN_ARM3 = "ChosenArm3";
inline constexpr const char* CHOSEN_ARM4 = "ChosenArm4";
inline constexpr const char* LAST_SCORE_CLASSIC = "LastScoreClassic";
inline constexpr const char* LAST_SCORE_MULTIPLE_CHOICE = "LastScoreMultipleChoice";
inline constexpr const char* LAST_SCORE_TRUE_FALSE = "LastScoreTrueFalse";
inline constexpr const char* HIGH_SCORE_CLASSIC = "HighScoreClassic";
inline constexpr const char* HIGH_SCORE_MULTIPLE_CHOICE = "HighScoreMultipleChoice";
inline constexpr const char* HIGH_SCORE_TRUE_FALSE = "HighScoreTrueFalse";
inline constexpr const char* LANGUAGE = "Language";
inline constexpr const char* SOUNDS_ENABLED = "SoundsEnabled";
inline constexpr const char* MUSICS_ENABLED = "MusicsEnabled";  // with the s: a rename loses saved values
inline constexpr const char* GAME_MODE = "GameMode";
}  // namespace StoreKey

// One stored setting: name, first-run default, and the range of values the game may use (both ends in).
struct SettingKey {
  const char* name;
  int firstRunDefault;
  int minValue;
  int maxValue;
};

// The 22 keys, in the order the first-run set-up writes them. Language's default comes from the caller.
const std::vector<SettingKey>& SettingKeys();

// For each key without a value, writes its first-run default; "Language" gets languageDefault
// (which must lie within 0..10) instead.
void WriteFirstRunDefaults(Store& store, int languageDefault);

// A stored value outside its key's range (a hand-edited file) goes back to its first-run default, with a
// warning; the file is kept as .bak before the save that drops the old value. Score keys take any int and so are never touched; keys the game does not know are left alone.
void ResetOutOfRangeValues(Store& store, int languageDefault);

// A high score never goes down when two copies of the game save: the higher one is kept.
void ProtectHighScores(Store& store);
