// Parses flags strictly: an unknown flag or a bad value is an error (exit code 2), never ignored.
#include "shell/command_line.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "menus/xml_parser.h"

namespace {

// Takes the whole text or nothing: an empty text leaves end at its start, "12px" leaves it at the
// "p", and a number too big for a long sets errno. The output is written only on success.
bool ParseLong(const char* text, long& out) {
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so an older error would
  // otherwise refuse a good number.
  errno = 0;
  long v = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0') return false;
  out = v;
  return true;
}

// Splits at the first "x": "540x960" gives 540 and 960, while "540x960x2" fails because "960x2" is
// not a whole number. Both outputs stay untouched unless both halves are good.
bool ParseSize(const std::string& text, int& w, int& h) {
  size_t x = text.find('x');
  if (x == std::string::npos) return false;
  long lw, lh;
  if (!ParseLong(text.substr(0, x).c_str(), lw) || !ParseLong(text.substr(x + 1).c_str(), lh)) return false;
  // The limits themselves are allowed. They are checked while the values are still longs, so the
  // casts to int below cannot cut anything off.
  if (lw < 64 || lh < 64 || lw > 8192 || lh > 8192) return false;
  w = static_cast<int>(lw);
  h = static_cast<int>(lh);
  return true;
}

// The text must be longer than the ending, so a bare ".csv" is refused. Case counts: "A.CSV" does
// not end with ".csv".
bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

// RunApp prints this on stdout for --help and on stderr after a bad command line. A flag added to
// ParseCommandLine needs its line here too.
const char* UsageText() {
  return "usage: zibbit [options]\n"
         "  --headless            no window and no sound; every frame lasts 1/60 s of game time\n"
         "  --seed N              repeatable random draws\n"
         "  --data-dir DIR        where settings, scores and the log are kept\n"
         "  --size WxH            window size in pixels (default 540x960)\n"
         "  --lang CODE           language on a first run: ENG GER JAP TR DUT SPA POR RUS KOR FR ITA\n"
         "  --script FILE         run automation commands between frames, one a line, from the menu on:\n"
         "                        wait SECONDS, frames N, press OBJECT/PATH, tap X Y, key NAME,\n"
         "                        slide OBJECT/PATH VALUE, screenshot FILE.png, dump FILE.json, quit;\n"
         "                        tap X Y is in window pixels from the top left corner\n"
         "  --autoplay ACCURACY   a built-in player that answers right with this probability (0 to 1)\n"
         "  --frames N            stop after N frames\n"
         "  --screenshot FILE     write the last frame (of --frames N) as PNG\n"
         "  --dump FILE           write the game's state as JSON when done\n"
         "  --report FILE.csv     write every answer of the child in play as CSV (see README.md) and quit\n"
         "  --report FILE.html    write the report for grown-ups (mastery map, week, plot) and quit\n"
         "  --class-report OUT.html CSV_OR_FOLDER...\n"
         "                        merge children's exported CSV files (or folders of them) into one page for\n"
         "                        a teacher and quit; it names every row it left out\n"
         "  --verbose             debug log lines too\n"
         "  --read-aloud          read every question aloud in the game's language\n"
         "  --help, --version\n"
         "Relative files are taken from the current folder.\n"
         "Exit codes: 0 done, 1 runtime error (e.g. a screenshot that could not be written),\n"
         "2 bad command line or script.\n";
}

// Returns the first error, or an empty text when all is well. On an error the output may be half
// filled, so RunApp stops there. A flag given twice keeps its last value, except that the inputs
// of --class-report add up. --help does not end the parsing, so a bad flag after it is still an
// error.
std::string ParseCommandLine(int argc, const char* const* argv, CommandLine& out) {
  for (int i = 1; i < argc; ++i) {
    std::string flag = argv[i];
    // Takes the next argument whatever it looks like and moves i past it, so the loop does not
    // read it as a flag: "--data-dir --headless" names a folder called "--headless".
    auto value = [&](std::string& into) -> bool {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    std::string v;
    if (flag == "--headless") {
      out.headless = true;
    } else if (flag == "--help" || flag == "-h") {
      out.help = true;
    } else if (flag == "--version") {
      out.version = true;
    } else if (flag == "--verbose") {
      out.verbose = true;
    } else if (flag == "--read-aloud") {
      out.readAloud = true;
    } else if (flag == "--seed") {
      long n;
      // The order matters: n has no value until ParseLong succeeds.
      if (!value(v) || !ParseLong(v.c_str(), n) || n < 0) return "--seed needs a whole number of 0 or more";
      out.seed = static_cast<uint64_t>(n);
      // Tells a given seed of 0 from no seed at all, for which RunApp uses the time.
      out.seedGiven = true;
    } else if (flag == "--data-dir") {
      if (!value(out.dataDir) || out.dataDir.empty()) return "--data-dir needs a folder";
    } else if (flag == "--size") {
      if (!value(v) || !ParseSize(v, out.width, out.height)) return "--size needs WIDTHxHEIGHT, e.g. 540x960";
    } else if (flag == "--lang") {
      if (!value(out.language) || out.language.empty()) return "--lang needs a language code, e.g. TR";
      // Checked here, before anything is written into the data folder; "ger" is GER.
      for (char& c : out.language) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (XMLParser::LanguageFromCode(out.language) < 0) return "unknown language code " + out.language;
    } else if (flag == "--script") {
      if (!value(out.script) || out.script.empty()) return "--script needs a file";
    } else if (flag == "--autoplay") {
      char* end = nullptr;
      if (!value(v)) return "--autoplay needs an accuracy from 0 to 1";
      out.autoplay = std::strtof(v.c_str(), &end);
      // Written as a negated range so that "nan", which strtof accepts, is refused too: each
      // comparison with it is false.
      if (end == v.c_str() || *end != '\0' || !(out.autoplay >= 0 && out.autoplay <= 1))
        return "--autoplay needs an accuracy from 0 to 1";
    } else if (flag == "--frames") {
      // Negative numbers are refused because the frame loop takes them as no limit. 0 is allowed
      // and runs no frame.
      if (!value(v) || !ParseLong(v.c_str(), out.frames) || out.frames < 0) return "--frames needs a whole number";
    } else if (flag == "--screenshot") {
      if (!value(out.screenshot) || out.screenshot.empty()) return "--screenshot needs a file";
    } else if (flag == "--dump") {
      if (!value(out.dump) || out.dump.empty()) return "--dump needs a file";
    } else if (flag == "--report") {
      // The ending also picks the format: WriteReport writes CSV for .csv and the HTML page
      // otherwise.
      if (!value(out.report) || !(EndsWith(out.report, ".csv") || EndsWith(out.report, ".html")))
        return "--report needs a file ending in .csv or .html";
    } else if (flag == "--class-report") {
      // After the page, each argument up to the next one starting with "--" is an input: in
      // "out.html a.csv class2 --verbose" the inputs are a.csv and class2, and --verbose is then
      // read as a flag.
      if (!value(out.classReport) || !EndsWith(out.classReport, ".html"))
        return "--class-report needs a page ending in .html, then the children's CSV files or folders";
      while (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0) out.classInputs.push_back(argv[++i]);
      if (out.classInputs.empty()) return "--class-report needs the children's CSV files or folders after the page";
    } else {
      // Stray words end up here as well, since no flag has taken them as its value.
      return "unknown option " + flag;
    }
  }
  // Flags are not checked against each other: given both --report and --class-report, RunApp
  // writes only the first kind.
  return "";
}
