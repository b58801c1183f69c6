// The game's command line: what a player, a parent, a test or a script can ask for at launch.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CommandLine {
  bool headless = false;
  bool seedGiven = false;
  uint64_t seed = 1;
  std::string dataDir;
  int width = 540;
  int height = 960;
  std::string language;  // a language file's code, e.g. "TR"; used on a first run
  std::string script;
  float autoplay = -1;   // accuracy 0..1; negative: off
  long frames = -1;      // negative: run until quit
  std::string screenshot;
  std::string dump;
  std::string report;  // a .csv or .html file: write the record of answers or the report there and quit
  std::string classReport;               // a .html page: merge classInputs into it and quit
  std::vector<std::string> classInputs;  // children's CSV files or folders of them
  bool help = false;
  bool version = false;
  bool verbose = false;
  bool readAloud = false;  // switches the question reader on, as the Options' "Read aloud" does
};

// Returns an empty string, or what is wrong with the arguments.
std::string ParseCommandLine(int argc, const char* const* argv, CommandLine& out);
const char* UsageText();
