// Numbers as a teacher says them aloud, by each language's own rules ("56" -> "fifty-six", "ごじゅうろく").
#pragma once

#include <string>

#include "menus/xml_parser.h"

// Words for 0 up to MAX_SPOKEN_NUMBER; other numbers come back as digits, which a voice still reads.
std::string NumberWords(XMLParser::Language language, long long n);

inline constexpr long long MAX_SPOKEN_NUMBER = 999999;
