// The CSV report: one row per recorded answer, under the header that README.md documents.
#pragma once

#include <string>

// The columns, in order; README.md explains each.
extern const char* const CSV_REPORT_HEADER;

// Writes the answers of the record at `databasePath` to `csvPath`; false (with a message in `error`) when the
// record cannot be read or the file cannot be written. A record with no answers gives the header alone.
bool WriteCsvReport(const std::string& databasePath, const std::string& csvPath, std::string& error);
