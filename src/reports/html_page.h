// The parts every HTML report shares: the page around the body (resources/reports/report.html), escaping, and
// the legend and cell of a mastery state.
#pragma once

#include <string>

#include "progress/mastery_rules.h"

class XMLParser;

namespace html {
// `text` with & < > " written as entities.
std::string Escape(const std::string& text);
// The whole page: the template with its language, title and body; false (with `error`) without the template.
bool Page(const XMLParser& words, const std::string& title, const std::string& body, std::string& page,
          std::string& error);
// The table cell of a state: its class colours it and its symbol says the same in print without colour; a
// `note` is written after the symbol.
std::string StateCell(MasteryState state, const std::string& title = "", const std::string& note = "");
// The four states with their symbols and words.
std::string Legend(const XMLParser& words);
// `text` with the first `field` ("{date}") replaced by `value`.
void Fill(std::string& text, const std::string& field, const std::string& value);
// A number as the pages print it (whole by default).
std::string Number(double value, const char* format = "%.0f");
// Writes `text` to `path`; false (with `error`) when it cannot.
bool WriteFile(const std::string& path, const std::string& text, std::string& error);
}  // namespace html
