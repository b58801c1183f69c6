// The English language file as it was when the game was built: what the labels show when lang/ENG.xml itself
// is missing or broken, so no button is ever blank.
#pragma once

extern const char* const BUILTIN_ENGLISH_XML;
