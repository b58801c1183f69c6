// The CSV report: one row per recorded answer, under the header that README.md documents.
#pragma once

#include <cstdint>
#include <string>

// The columns, in order; README.md explains each.
extern const char* const CSV_REPORT_HEADER;

// Writes the answers of `player` in the record at `databasePath` to `csvPath` (one child a file, as the class
// report takes them); false (with a message in `error`) when the record cannot be read or the file cannot be
// written. A player with no answers gives the header alone.
bool WriteCsvReport(const std::string& databasePath, int64_t player, const std::string& csvPath,
                    std::string& error);
