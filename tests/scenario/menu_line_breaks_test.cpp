// Every menu text and hint of the eleven real language files, laid out in the real menu with the real fonts:
// no line starts with a mark that may not start one, no last line holds a lone character, and the katakana
// words the Japanese menu shows stay whole.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "menus/xml_parser.h"
#include "platform/renderer.h"
#include "platform/text_renderer.h"
#include "scenario/game_scene.h"

namespace game_scene {
namespace {

// Lays out the texts of the menu, the robot view and the hints in one language per test case and
// checks where their lines break. The language index is stored before the scene loads; CheckLabels
// then walks a panel's tree, and CheckLines compares the lines the UiSystem reports with the
// paragraphs of the text itself. Text is decoded to code points first, so a character counts once
// however many bytes it takes. An empty line starts with no forbidden mark.
bool StartsWithForbiddenMark(const std::u32string& line) {
  static const std::u32string MARKS = U"、。，．！？）」』】ゃゅょっぁぃぅぇぉャュョッァィゥェォー!?:;,.)";
  return !line.empty() && MARKS.find(line.front()) != std::u32string::npos;
}

// Counts the characters that are neither spaces nor the listed marks, so "か。" has one letter and
// is still a lone character on its line.
size_t Letters(const std::u32string& text) {
  static const std::u32string NOT_LETTERS = U" \u00A0\u3000、。，．！？（）「」()!?:;,.-—";
  size_t count = 0;
  for (char32_t c : text) count += NOT_LETTERS.find(c) == std::u32string::npos ? 1 : 0;
  return count;
}

std::u32string Decoded(const std::string& utf8) {
  const std::vector<char32_t> points = TextRenderer::CodePoints(utf8);
  return {points.begin(), points.end()};
}

class MenuLineBreaksTest : public GameSceneTest, public testing::WithParamInterface<int> {
 protected:
  MenuLineBreaksTest() { engine.AddSubsystem(std::make_unique<Renderer>(engine, nullptr)); }

  // Checks the lines of every label at or below `object` that shows text now.
  void CheckLabels(const GameObject& object) {
    if (Text* text = object.GetComponent<Text>(); text && !text->text.empty())
      CheckLines(object.Path(), text->text, Lines(*text));
    for (const GameObject* child : object.Children()) CheckLabels(*child);
  }
  std::vector<std::string> Lines(const Text& text) {
    return engine.GetSubsystem<UiSystem>()->LabelLines(*text.gameObject);
  }
  void CheckLines(const std::string& where, const std::string& text, const std::vector<std::string>& lines) {
    std::vector<std::u32string> paragraphs;
    // Splits the text at its own line breaks and keeps empty paragraphs: "a\n\nb" gives "a", ""
    // and "b". The last piece is the one for which find gives npos, which also ends the loop.
    for (size_t from = 0, to = 0; to != std::string::npos; from = to + 1) {
      to = text.find('\n', from);
      paragraphs.push_back(Decoded(text.substr(from, to == std::string::npos ? to : to - from)));
    }
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::u32string line = Decoded(lines[i]);
      const bool wholeParagraph = std::find(paragraphs.begin(), paragraphs.end(), line) != paragraphs.end();
      // Such a line was broken only where the text itself breaks, so it is not judged; a paragraph
      // of a single character is allowed.
      if (wholeParagraph) continue;
      EXPECT_FALSE(i > 0 && StartsWithForbiddenMark(line)) << where << ": line " << i << " \"" << lines[i] << "\"";
      EXPECT_GT(Letters(line), 1u) << where << ": a lone character on \"" << lines[i] << "\" of \"" << text << "\"";
    }
    for (const char* word : {"マイロボット", "スコア"}) {
      if (text.find(word) == std::string::npos) continue;
      bool whole = false;
      // It is enough that one line holds the word in full, as a cut word is split over two lines
      // and found in neither.
      for (const std::string& line : lines) whole = whole || line.find(word) != std::string::npos;
      EXPECT_TRUE(whole) << where << ": " << word << " is cut in \"" << text << "\"";
    }
  }
};

TEST_P(MenuLineBreaksTest, MenuTextsAndHintsBreakWhereTheirScriptAllows) {
  // The two scores give the labels that show them real digits to lay out.
  Load({{"Language", GetParam()}, {"HighScoreClassic", 12345}, {"LastScoreClassic", 678}});
  CheckLabels(*Scene::Find("Canvas/MenuPanel"));
  Press("MenuPanel/CustomizationButton");
  RunFor(SLIDE_TIME);
  CheckLabels(*Scene::Find("Canvas/CustomizationPanel"));
  Text* dialogue = Scene::Find("Canvas/MenuPanel/RobotPanel/Dialogue")->GetComponent<Text>();
  for (const std::string& hint : RegisteredField<Ref<XMLParser>>(Game(), "parser")->GetHints()) {
    // Each hint goes through the same dialogue label in turn, so it is broken to the width it has
    // in the menu.
    dialogue->text = hint;
    const std::vector<std::string> lines = Lines(*dialogue);
    EXPECT_FALSE(lines.empty()) << hint;
    CheckLines("hint", hint, lines);
  }
}

// The test names come from the language folders, so these must be unique and hold only characters
// that googletest allows in a name.
INSTANTIATE_TEST_SUITE_P(ElevenLanguages, MenuLineBreaksTest, testing::Range(0, XMLParser::NUMBER_OF_LANGUAGES),
                         [](const testing::TestParamInfo<int>& info) { return XMLParser::LanguageDirs()[info.param]; });

}  // namespace
}  // namespace game_scene
