// The HTML report for grown-ups: one self-contained page (no network, no scripts) with the mastery map of
// each operation, its summary and week, and a plot of right answers and answer time day by day.
#pragma once

#include <cstdint>
#include <string>

#include "progress/mastery_map.h"

class XMLParser;

// Writes the report of `player` from the record at `databasePath` to `htmlPath`, in the words of `words`;
// false (with a message in `error`) when the record cannot be read or the file cannot be written.
bool WriteHtmlReport(const std::string& databasePath, int64_t player, const std::string& htmlPath,
                     const XMLParser& words, const MasteryMap::Today& today, std::string& error);
