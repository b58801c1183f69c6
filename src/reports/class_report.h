// The class report: many children's exported answer files (from any number of devices, no server) merged into
// one page for a teacher: a row per child with a column per fact family, each child's practice minutes, the
// class's weakest facts, and every row or file that was left out and why.
#pragma once

#include <string>
#include <vector>

#include "progress/mastery_map.h"

class XMLParser;

struct ClassReportOutcome {
  int children = 0;                  // files that gave a row
  std::vector<std::string> skipped;  // "file: line 12: why" or "file: why", as the page names them
  long skippedRows = 0;              // all rows left out, named or not
};

// The CSV files among `inputs`: each a file, or a folder whose *.csv files are taken in name order.
std::vector<std::string> ClassReportFiles(const std::vector<std::string>& inputs);

// Writes the class page for the answer files `files` to `htmlPath`; false (with `error`) when no file gave a
// child's row or the page cannot be written. What was skipped is in `outcome` either way.
bool WriteClassReport(const std::vector<std::string>& files, const std::string& htmlPath,
                      const XMLParser& words, const MasteryMap::Today& today, ClassReportOutcome& outcome,
                      std::string& error);
