/*
 * Builds the pieces of HTML that reports are put together from, and writes the finished page to
 * disk. A caller collects a body from cells, legend and escaped text, hands it to Page, which sets
 * it into the template, and then passes the result to WriteFile. Cells, legend and style rules
 * take their class names from one function, so a state's colour rule and its cells agree. Titles,
 * notes and words are escaped here, but the body is inserted as it comes, so its text must be
 * escaped beforehand.
 */
#include "reports/html_page.h"

#include <cstdio>
#include <memory>

#include "menus/xml_parser.h"
#include "platform/resources.h"
#include "progress/mastery_look.h"

namespace {

constexpr const char* TEMPLATE = "reports/report.html";

const char* StateClass(MasteryState state) {
  switch (state) {
    case MasteryState::MASTERED: return "mastered";
    case MasteryState::PRACTISING: return "practising";
    case MasteryState::NOT_YET: return "not-yet";
    case MasteryState::NEVER_ASKED: break;
  }
  return "never";
}

// The states' colours as the game draws them, as style rules for their cells.
std::string StateStyles() {
  std::string styles;
  for (MasteryState state :
       {MasteryState::MASTERED, MasteryState::PRACTISING, MasteryState::NOT_YET, MasteryState::NEVER_ASKED}) {
    // White ink is for the mastered colour alone; the other three states get dark ink.
    const char* ink = state == MasteryState::MASTERED ? "#ffffff" : "#2b2d42";
    styles += "  ." + std::string(StateClass(state)) + " { background: " + HexColour(LookOf(state).color) +
              "; color: " + ink + "; }\n";
  }
  return styles;
}

// The page's lang attribute for the loaded language file.
const char* LanguageTag(XMLParser::Language language) {
  // Indexed by the value of the language enum, so the order must match it. A language added
  // without its tag here would leave a null pointer at the end.
  static constexpr const char* TAGS[XMLParser::NUMBER_OF_LANGUAGES] = {"en", "de", "ja", "tr", "nl", "es",
                                                                       "pt", "ru", "ko", "fr", "it"};
  const int index = static_cast<int>(language);
  return index >= 0 && index < XMLParser::NUMBER_OF_LANGUAGES ? TAGS[index] : "en";
}

}  // namespace

namespace html {

void Fill(std::string& text, const std::string& field, const std::string& value) {
  // Only the first occurrence is replaced, and a text without the field stays as it is.
  const size_t at = text.find(field);
  if (at != std::string::npos) text.replace(at, field.size(), value);
}

std::string Number(double value, const char* format) {
  char text[32];
  snprintf(text, sizeof text, format, value);
  return text;
}

std::string Escape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      // Each character is looked at once, so the ampersand of an entity just written is not
      // escaped again: "a<b & c" gives "a&lt;b &amp; c".
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

bool Page(const XMLParser& words, const std::string& title, const std::string& body, std::string& page,
          std::string& error) {
  if (!Resources::ReadText(TEMPLATE, page)) {
    error = "cannot read the report's page " + Resources::Path(TEMPLATE);
    return false;
  }
  Fill(page, "{{LANG}}", LanguageTag(words.loadedLanguage));
  Fill(page, "{{STATES}}", StateStyles());
  Fill(page, "{{TITLE}}", Escape(title));
  // The body goes in last, so no later search for a field can hit text inside it.
  Fill(page, "{{BODY}}", body);
  return true;
}

std::string StateCell(MasteryState state, const std::string& title, const std::string& note) {
  std::string cell = "<td class=\"" + std::string(StateClass(state)) + "\"";
  if (!title.empty()) cell += " title=\"" + Escape(title) + "\"";
  cell += ">" + std::string(LookOf(state).symbol);
  if (!note.empty()) cell += " " + Escape(note);
  return cell + "</td>";
}

std::string Legend(const XMLParser& words) {
  std::string legend = "<ul class=\"legend\">";
  for (MasteryState state :
       {MasteryState::MASTERED, MasteryState::PRACTISING, MasteryState::NOT_YET, MasteryState::NEVER_ASKED}) {
    const MasteryLook& look = LookOf(state);
    legend += "<li><span class=\"" + std::string(StateClass(state)) + "\">" + look.symbol + "</span> " +
              Escape(words.GameText(look.textKey)) + "</li>";
  }
  return legend + "</ul>";
}

bool WriteFile(const std::string& path, const std::string& text, std::string& error) {
  std::unique_ptr<FILE, int (*)(FILE*)> out(fopen(path.c_str(), "wb"), fclose);
  // The steps stop at the first failure. After a short write the unique_ptr still owns the file
  // and closes it; otherwise release hands it to fclose, whose result shows whether the last
  // buffered bytes got out. A failure can leave a partial file behind.
  if (!out || fwrite(text.data(), 1, text.size(), out.get()) != text.size() || fclose(out.release()) != 0) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace html
