// The HTML report for grown-ups: one self-contained page (no network, no scripts) with the mastery map of
// each operation, its summary and week, and a plot of right answers and answer time day by day.
#pragma once

#include <cstdint>
#include <string>

#include "progress/mastery_map.h"

class XMLParser;

// Writes the report of `player` from the record at `databasePath` to `htmlPath`, in the words of `words`;
// false (with a message in `error`) when the record cannot be read or the file cannot be written.
// The page's file name for a parent's folder: the child's name and the local day, "zibbit-report-Ada-2024-05-01.html",
// so each child's and each day's page is kept beside the others. Characters no file system takes become '-'.
std::string HtmlReportFileName(const std::string& childName, const MasteryMap::Today& today);

bool WriteHtmlReport(const std::string& databasePath, int64_t player, const std::string& htmlPath,
                     const XMLParser& words, const MasteryMap::Today& today, std::string& error);
