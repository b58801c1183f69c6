// The multiplication and division signs as children of each interface language learn them at school.
#pragma once

#include "run/game_types.h"

namespace SchoolSigns {
// The sign with its blanks (" x ", " \u00F7 " ...): the school's for `language` (a Language value) when
// `schoolSigns` is set, else the game's own " x " and " \u00F7 ". Addition and subtraction never change.
const char* Sign(CalculationType operation, int language, bool schoolSigns);
}  // namespace SchoolSigns
