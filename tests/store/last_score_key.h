// The store key that keeps each mode's last score, for tests that read the stored score itself.
#pragma once

#include "run/game_types.h"
#include "store/settings_keys.h"

inline const char* LastScoreKey(GameMode mode) {
  switch (mode) {
    case GameMode::CLASSIC: return StoreKey::LAST_SCORE_CLASSIC;
    case GameMode::MULTIPLE_CHOICE: return StoreKey::LAST_SCORE_MULTIPLE_CHOICE;
    case GameMode::TRUE_FALSE: return StoreKey::LAST_SCORE_TRUE_FALSE;
  }
  return "";
}
