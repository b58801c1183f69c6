// Words a child can read: at the 1080 x 1920 reference every text on show in every view and language is set
// at 40 px or more (about 15 sp on a phone), stays inside its box with every word whole, and keeps clear of the
// edges of the button or card it is written on and of the icon beside it.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "menus/store_notice.h"
#include "menus/xml_parser.h"
#include "options/player_options.h"
#include "platform/renderer.h"
#include "platform/store.h"
#include "platform/ui_layout.h"
#include "progress/progress_record.h"
#include "progress/progress_view.h"
#include "scenario/game_scene.h"
#include "support/temp_folder.h"

namespace game_scene {
namespace {

constexpr float READABLE_PX = 40;
constexpr int REFERENCE_WIDTH = 1080;
constexpr int REFERENCE_HEIGHT = 1920;
// Reference pixels that words keep from the edge of what they are written on, and from an icon beside them.
constexpr float EDGE_MARGIN = 10;
constexpr float ICON_GAP = 6;

// How round the corners of a picture that words are written on are, as a share of its height: a pill's
// ends are half circles, so the corners of two lines meet them well inside the picture's rectangle.
const std::map<std::string, float> CORNER_SHARE = {
    {"button_pill", 0.5f}, {"button_pill_small", 0.5f}, {"hud_pill", 0.3f}, {"key", 0.2f}, {"key_tall", 0.1f},
};
constexpr float DEFAULT_CORNER_SHARE = 0.15f;

// Layout pixels (origin bottom left), as UiBox is.
UiBox FromScreen(const ScreenRect& rect, float screenHeight) {
  return {rect.x, screenHeight - rect.y - rect.h, rect.w, rect.h};
}

// Whether the point lies in the rounded rectangle `box` shrunk by `margin` all round.
bool InsideRounded(Vector2 p, const UiBox& box, float radius, float margin) {
  const UiBox inner{box.x + margin, box.y + margin, box.w - 2 * margin, box.h - 2 * margin};
  const float r = std::clamp(radius - margin, 0.0f, std::min(inner.w, inner.h) / 2);
  const float cx = std::clamp(p.x, inner.x + r, inner.x + inner.w - r);
  const float cy = std::clamp(p.y, inner.y + r, inner.y + inner.h - r);
  return inner.Contains(p) && std::hypot(p.x - cx, p.y - cy) <= r + 0.01f;
}

bool Overlaps(const UiBox& a, const UiBox& b, float gap) {
  return a.x < b.x + b.w + gap && b.x < a.x + a.w + gap && a.y < b.y + b.h + gap && b.y < a.y + a.h + gap;
}

std::string Describe(const UiBox& box) {
  return "x " + std::to_string(static_cast<int>(box.x)) + ", y " + std::to_string(static_cast<int>(box.y)) + ", " +
         std::to_string(static_cast<int>(box.w)) + " x " + std::to_string(static_cast<int>(box.h));
}

const char* SpriteOf(const UiNode& node) {
  return node.image && node.image->enabled ? node.image->sprite.name.c_str() : "";
}

class ReadableTextTest : public GameSceneTest, public testing::WithParamInterface<int> {
 protected:
  float readablePx = READABLE_PX;  // the smallest text, in the screen's pixels
  float edgeMargin = EDGE_MARGIN;  // reference pixels words keep from their picture's edge

  ReadableTextTest() {
    engine.AddSubsystem(std::make_unique<Renderer>(engine, nullptr));
    engine.SetScreenSize(REFERENCE_WIDTH, REFERENCE_HEIGHT);
  }

  // The options a child switched on ("GentleStart=1\n"), in the test's own data folder, for the next load.
  void UseOptions(const std::string& lines) {
    std::ofstream(optionsFolder.Path() + "/" + PlayerOptions::FILE_NAME) << lines;
    engine.SetStore(std::make_unique<::Store>(optionsFolder.Path() + "/zibbit-store.txt"));
  }
  const TempFolder optionsFolder{"readable-options"};

  std::vector<std::pair<std::string, int>> Stored(GameMode mode) const {
    return {{"Language", GetParam()}, {"GameMode", static_cast<int>(mode)}, {"HighScoreClassic", 123456},
            {"LastScoreClassic", 98765}, {"HighScoreMultipleChoice", 54321}, {"HighScoreTrueFalse", 77777}};
  }

  // Every label of the canvas that shows now (a view slid aside included), and every world label on screen;
  // returns how many there were. Edges::NotChecked for a view whose symbols fill small cells of a grid.
  enum class Edges { KeptClear, NotChecked };
  int ExpectReadable(const std::string& view, Edges edges = Edges::KeptClear) {
    UiLayout layout;
    layout.Build(engine);
    int checked = 0;
    for (const UiNode& node : layout.Nodes()) {
      if (!node.text || node.alpha < UiSystem::VISIBLE_ALPHA) continue;
      LabelFit fit;
      if (!engine.GetSubsystem<UiSystem>()->LabelFitOf(*node.object, fit)) continue;
      ExpectFit(view, node.object->Path(), node.text->text, fit);
      if (edges == Edges::KeptClear) ExpectClearOfEdges(view, layout, node);
      ++checked;
    }
    for (Text* text : Scene::FindObjectsOfType<Text>()) {
      LabelFit fit;
      if (text->gameObject->GetComponent<RectTransform>() ||
          !engine.GetSubsystem<Renderer>()->WorldLabelFit(*text, fit))
        continue;
      ExpectFit(view, text->gameObject->Path(), text->text, fit);
      ++checked;
    }
    return checked;
  }

  void ExpectFit(const std::string& view, const std::string& path, const std::string& text,
                 const LabelFit& fit) const {
    EXPECT_GE(fit.size, readablePx - 0.5f) << view << ": " << path << " \"" << text << "\"";
    EXPECT_TRUE(fit.fitsWhole) << view << ": " << path << " \"" << text << "\" spills out of its box";
  }

  // The label's lines lie inside the innermost picture under them (a button, pill or card), a margin from its
  // rounded edge, and apart from every icon on that picture.
  void ExpectClearOfEdges(const std::string& view, const UiLayout& layout, const UiNode& label) {
    ScreenRect drawn;
    if (!engine.GetSubsystem<UiSystem>()->LabelBoundsOf(*label.object, drawn)) return;
    const UiBox lines = FromScreen(drawn, static_cast<float>(engine.ScreenHeight()));
    const UiNode* surface = SurfaceUnder(layout, label, lines.Centre());
    if (!surface) return;
    const std::string what = view + ": " + label.object->Path() + " \"" + label.text->text + "\" (" +
                             Describe(lines) + ") on " + surface->object->Path() + " (" + Describe(surface->box) + ")";
    auto share = CORNER_SHARE.find(SpriteOf(*surface));
    const float radius = surface->box.h * (share == CORNER_SHARE.end() ? DEFAULT_CORNER_SHARE : share->second);
    const float margin = edgeMargin * label.canvasScale;
    for (Vector2 corner : {Vector2{lines.x, lines.y}, Vector2{lines.x + lines.w, lines.y},
                           Vector2{lines.x, lines.y + lines.h}, Vector2{lines.x + lines.w, lines.y + lines.h}})
      EXPECT_TRUE(InsideRounded(corner, surface->box, radius, margin)) << what << ": touches its edge";
    for (const UiNode& icon : layout.Nodes()) {
      if (&icon <= surface || &icon >= &label) continue;  // on the surface, below the label: not a later view's
      if (icon.object->name != "Icon" || icon.alpha < UiSystem::VISIBLE_ALPHA || !*SpriteOf(icon) ||
          !surface->box.Contains(icon.box.Centre()))
        continue;
      EXPECT_FALSE(Overlaps(lines, icon.box, ICON_GAP * label.canvasScale)) << what << ": touches its icon";
    }
  }

  // The last visible card, button or backdrop drawn before the label whose rectangle holds the point: the one the
  // label is seen on (a view laid over the menu hides the menu's buttons). Pictures drawn at their own shape
  // (icons, the spree's flame) are not surfaces: a number on a flame is a badge.
  static const UiNode* SurfaceUnder(const UiLayout& layout, const UiNode& label, Vector2 point) {
    const UiNode* found = nullptr;
    for (const UiNode& node : layout.Nodes()) {
      if (&node == &label) break;
      if (!*SpriteOf(node) || node.image->preserveAspect || node.alpha < UiSystem::VISIBLE_ALPHA ||
          !node.box.Contains(point))
        continue;
      found = &node;
    }
    return found;
  }

  void ExpectEveryHintReadable() {
    GameObject* dialogue = Scene::Find("Canvas/MenuPanel/RobotPanel/Dialogue");
    for (const std::string& hint : Game().GameTexts()->GetHints()) {
      dialogue->GetComponent<Text>()->text = hint;
      LabelFit fit;
      ASSERT_TRUE(engine.GetSubsystem<UiSystem>()->LabelFitOf(*dialogue, fit)) << hint;
      ExpectFit("hint", dialogue->Path(), hint, fit);
    }
  }

  // A run of the mode a few seconds in: the first box or question is up; in the classic mode a number that fits
  // no box stands typed and a right answer has put its points on a box.
  void ExpectRunReadable(GameMode mode) {
    StartRun(mode, Stored(mode));
    RunFor(mode == GameMode::CLASSIC ? 4 : 1);
    if (mode == GameMode::CLASSIC) {
      ExpectReadable("classic, first box");
      Type(Game().OpenPlatforms().front()->answer);
      Press("ClassicMode/Key9");
      Press("ClassicMode/Key9");
    }
    EXPECT_GT(ExpectReadable(std::string("run of ") + GameModeName(mode)), 2);
    Press("GamePanel/PauseButton");
    ExpectReadable("pause");
    Press("PausePanel/ResumeButton");
    Game().AskToContinue();
    engine.RunFrame();
    ExpectReadable("continue offer");
  }
};

TEST_P(ReadableTextTest, TheMenuOfEveryModeTheOptionsTheRobotViewAndTheHints) {
  for (GameMode mode : {GameMode::CLASSIC, GameMode::MULTIPLE_CHOICE, GameMode::TRUE_FALSE}) {
    LoadMode(mode, Stored(mode));
    EXPECT_GT(ExpectReadable(std::string("menu of ") + GameModeName(mode)), 10);
  }
  ExpectEveryHintReadable();
  Press("MenuPanel/OptionsButton");
  RunFor(SLIDE_TIME);
  EXPECT_GT(ExpectReadable("options view"), 10);
  Press("OptionsPanel/BackButton");
  RunFor(SLIDE_TIME);
  Press("MenuPanel/CustomizationButton");
  RunFor(SLIDE_TIME);
  EXPECT_GT(ExpectReadable("robot view"), 10);
}

// A small phone's few pixels set each word a little wider than the reference does (its glyphs are hinted to whole
// pixels), so a mode's card can need one line more; its words are as large as the reference's, for that screen.
TEST_P(ReadableTextTest, TheMenuOfEveryModeOnASmallPhone) {
  constexpr int WIDTH = 412, HEIGHT = 915;  // the browser's common phone, in CSS pixels
  engine.SetScreenSize(WIDTH, HEIGHT);
  readablePx = READABLE_PX * WIDTH / REFERENCE_WIDTH;
  for (GameMode mode : {GameMode::CLASSIC, GameMode::MULTIPLE_CHOICE, GameMode::TRUE_FALSE}) {
    LoadMode(mode, Stored(mode));
    EXPECT_GT(ExpectReadable(std::string("small phone, menu of ") + GameModeName(mode)), 10);
  }
}

TEST_P(ReadableTextTest, ThePlayerChooserAndTheParentsLock) {
  LoadMode(GameMode::CLASSIC, Stored(GameMode::CLASSIC));
  Press("MenuPanel/PlayersButton");
  RunFor(SLIDE_TIME);
  EXPECT_GT(ExpectReadable("player chooser"), 5);
  Press("PlayersPanel/LockRow");
  Press("PlayersPanel/LockRow");
  EXPECT_GT(ExpectReadable("parents' lock"), 3);
}

TEST_P(ReadableTextTest, TheGameOfEveryModeWithItsDialogs) {
  for (GameMode mode : {GameMode::CLASSIC, GameMode::MULTIPLE_CHOICE, GameMode::TRUE_FALSE}) ExpectRunReadable(mode);
}

// The notice that the scores cannot be saved takes its one line between the slider and the play button.
TEST_P(ReadableTextTest, TheStoreNoticeOfTheMenu) {
  LoadMode(GameMode::CLASSIC, Stored(GameMode::CLASSIC));
  GameObject* notice = Scene::Find("Canvas/MenuPanel/StoreNotice");
  const std::string& words = Game().GameTexts()->GameText(StoreNotice::TEXT_KEY);
  notice->GetComponent<Text>()->text = words;
  LabelFit fit;
  ASSERT_TRUE(engine.GetSubsystem<UiSystem>()->LabelFitOf(*notice, fit));
  ExpectFit("menu", notice->Path(), words, fit);
}

// The badge a gentle start shows beside the score: its word stays on its pill and clear of the turtle.
TEST_P(ReadableTextTest, TheGentleStartBadgeOfEveryMode) {
  UseOptions("GentleStart=1\n");
  for (GameMode mode : {GameMode::CLASSIC, GameMode::MULTIPLE_CHOICE, GameMode::TRUE_FALSE}) {
    StartRun(mode, Stored(mode));
    ASSERT_NE(Scene::Find("Canvas/GamePanel/GentleStart"), nullptr) << GameModeName(mode);
    ExpectReadable(std::string("gentle run of ") + GameModeName(mode));
  }
}

// Larger buttons move and resize the keys and cards, and their words must still keep clear of the edges.
TEST_P(ReadableTextTest, TheGameAndThePlayerChooserWithLargerButtons) {
  UseOptions("LargerButtons=1\n");
  for (GameMode mode : {GameMode::CLASSIC, GameMode::MULTIPLE_CHOICE, GameMode::TRUE_FALSE})
    ExpectRunReadable(mode);
  LoadMode(GameMode::CLASSIC, Stored(GameMode::CLASSIC));
  Press("MenuPanel/PlayersButton");
  RunFor(SLIDE_TIME);
  EXPECT_GT(ExpectReadable("player chooser, larger"), 5);
}

// Larger text sets every word a quarter larger: it must still keep clear of the edges of what it is written on,
// in every view.
TEST_P(ReadableTextTest, EveryViewWithLargerText) {
  UseOptions("LargerText=1\n");
  for (GameMode mode : {GameMode::CLASSIC, GameMode::MULTIPLE_CHOICE, GameMode::TRUE_FALSE}) {
    LoadMode(mode, Stored(mode));
    EXPECT_GT(ExpectReadable(std::string("larger text, menu of ") + GameModeName(mode)), 10);
  }
  Press("MenuPanel/OptionsButton");
  RunFor(SLIDE_TIME);
  EXPECT_GT(ExpectReadable("larger text, options view"), 10);
  Press("OptionsPanel/BackButton");
  RunFor(SLIDE_TIME);
  Press("MenuPanel/CustomizationButton");
  RunFor(SLIDE_TIME);
  EXPECT_GT(ExpectReadable("larger text, robot view"), 10);
  for (GameMode mode : {GameMode::CLASSIC, GameMode::MULTIPLE_CHOICE, GameMode::TRUE_FALSE}) ExpectRunReadable(mode);
}

// A mode card's three lines stay on its plain white face, above where its stroke and grey rim begin (148.5 of
// the picture's 164 units from its top), with and without larger text, on the reference screen and on phones.
TEST_P(ReadableTextTest, TheModeCardsWordsStayOnTheirWhiteFace) {
  constexpr float FACE_BOTTOM = 148.5f / 164;  // share of the card's height, from its top
  constexpr float FACE_MARGIN = 1;              // reference pixels: a line's box holds its descent below the ink
  for (const char* options : {"", "LargerText=1\n"}) {
    for (const auto& [width, height] : {std::pair{1080, 1920}, std::pair{540, 960}, std::pair{360, 640}}) {
      engine.SetScreenSize(width, height);
      readablePx = READABLE_PX * static_cast<float>(width) / REFERENCE_WIDTH;
      UseOptions(options);
      LoadMode(GameMode::CLASSIC, Stored(GameMode::CLASSIC));
      const std::string view = std::string(*options ? "larger text, " : "") + std::to_string(width) + " x " +
                               std::to_string(height) + ", ";
      UiLayout layout;
      layout.Build(engine);
      for (const char* button : {"ClassicModeButton", "MultipleChoiceButton", "TrueFalseButton"}) {
        const std::string path = std::string("Canvas/MenuPanel/GameModes/") + button;
        const int card = layout.IndexOf(Scene::Find(path + "/Card"));
        ASSERT_GE(card, 0) << path;
        const UiNode& face = layout.Nodes()[static_cast<size_t>(card)];
        GameObject* explanation = Scene::Find(path + "/Explanation");
        LabelFit fit;
        ASSERT_TRUE(engine.GetSubsystem<UiSystem>()->LabelFitOf(*explanation, fit)) << path;
        ExpectFit(view + "menu", explanation->Path(), explanation->GetComponent<Text>()->text, fit);
        ScreenRect drawn;
        ASSERT_TRUE(engine.GetSubsystem<UiSystem>()->LabelBoundsOf(*explanation, drawn));
        const UiBox lines = FromScreen(drawn, static_cast<float>(height));
        const float faceBottom = face.box.y + face.box.h * (1 - FACE_BOTTOM) + FACE_MARGIN * face.canvasScale;
        EXPECT_GE(lines.y, faceBottom) << view << button << ": lines " << Describe(lines) << " on "
                                       << Describe(face.box);
      }
    }
  }
}

// The reading font is wider and larger buttons make the delete key narrower: with larger text too, on a wide
// window, the words on the keys and choices still keep clear of their edges. The larger pad fills a 21:9
// phone's width, so its delete key holds "Стереть" in the reading font at the readable size with half the
// usual margin, and no more.
TEST_P(ReadableTextTest, TheGameWithEveryReadingOptionOnAWideWindow) {
  constexpr int WIDTH = 2000, HEIGHT = 900;
  engine.SetScreenSize(WIDTH, HEIGHT);
  readablePx = READABLE_PX * HEIGHT / REFERENCE_HEIGHT;
  edgeMargin = EDGE_MARGIN / 2;
  UseOptions("LargerText=1\nDyslexicFont=1\nLargerButtons=1\n");
  for (GameMode mode : {GameMode::CLASSIC, GameMode::MULTIPLE_CHOICE, GameMode::TRUE_FALSE}) ExpectRunReadable(mode);
}

// A long record: every fact of the 12 x 12 tables of each operation answered, most of them right, so the
// counts run into three figures and the week's bars and minutes show.
void AnswerEveryFact(ProgressRecord& record) {
  record.RunStarted(GameMode::CLASSIC);
  double now = 0;
  for (CalculationType op : {CalculationType::SUMMATION, CalculationType::SUBTRACTION,
                             CalculationType::MULTIPLICATION, CalculationType::DIVISION}) {
    for (int a = 1; a <= 12; ++a) {
      for (int b = 1; b <= 12; ++b) {
        AskedQuestion q;
        q.operation = op;
        const int sum = a + b, product = a * b;
        if (op == CalculationType::SUMMATION) q.left = a, q.right = b, q.result = sum;
        if (op == CalculationType::SUBTRACTION) q.left = sum, q.right = b, q.result = a;
        if (op == CalculationType::MULTIPLICATION) q.left = a, q.right = b, q.result = product;
        if (op == CalculationType::DIVISION) q.left = product, q.right = b, q.result = a;
        q.answer = q.result;
        // The last fact of each table is asked over and over, so its history runs into three figures.
        const int times = a == 12 && b == 12 ? 150 : 3;
        for (int k = 0; k < times; ++k) {
          q.askedAt = now += 2;
          record.AnswerJudged(q, q.result, (a + b + k) % 4 != 0, false, now += 2.5, 10);
        }
      }
    }
  }
  record.RunEnded(1000);
  record.EndFrame();
}

TEST_P(ReadableTextTest, TheProgressViewOfEveryOperationOverALongRecord) {
  const TempFolder folder{"readable-progress"};
  engine.AddSubsystem(std::make_unique<ProgressRecord>(folder.Path()));
  AnswerEveryFact(*engine.GetSubsystem<ProgressRecord>());
  LoadMode(GameMode::CLASSIC, Stored(GameMode::CLASSIC));
  Press("MenuPanel/ProgressButton");
  RunFor(SLIDE_TIME);
  for (int tab = 0; tab < 4; ++tab) {
    Press("ProgressPanel/Tab-" + std::to_string(tab));
    RunFor(0.1);
    EXPECT_GT(ExpectReadable("progress, tab " + std::to_string(tab), Edges::NotChecked), 20);
  }
  Press("ProgressPanel/Table/Cell-11-11");
  RunFor(0.1);
  ExpectReadable("progress, a tapped fact", Edges::NotChecked);
  // Each cheer the view may give, whichever the record calls for.
  GameObject* cheer = Scene::Find("Canvas/ProgressPanel/Cheer");
  for (const char* key : {"ProgressCheerStart", "ProgressCheerKeepGoing", "ProgressCheerBetter", "ProgressCheerKnown"}) {
    const std::string& words = Game().GameTexts()->GameText(key);
    cheer->GetComponent<Text>()->text = words;
    LabelFit fit;
    ASSERT_TRUE(engine.GetSubsystem<UiSystem>()->LabelFitOf(*cheer, fit)) << key;
    ExpectFit("progress", cheer->Path(), words, fit);
  }
}

// Where the report for grown-ups was saved, said in the notice's two lines below the week.
// Larger text in the reading font on a phone: each day's minutes and each of the map's column numbers stay a word
// of their own, never run into the next one ("0 Min.0 Min.", "101112").
TEST_P(ReadableTextTest, TheWeeksMinutesAndTheMapsNumbersStandApartWithLargerText) {
  constexpr int WIDTH = 540, HEIGHT = 960;
  constexpr float GAP = 3;  // screen pixels between two neighbours' words
  engine.SetScreenSize(WIDTH, HEIGHT);
  readablePx = READABLE_PX * WIDTH / REFERENCE_WIDTH;
  UseOptions("LargerText=1\nDyslexicFont=1\n");
  const TempFolder folder{"readable-week"};
  engine.AddSubsystem(std::make_unique<ProgressRecord>(folder.Path()));
  AnswerEveryFact(*engine.GetSubsystem<ProgressRecord>());
  LoadMode(GameMode::CLASSIC, Stored(GameMode::CLASSIC));
  Press("MenuPanel/ProgressButton");
  RunFor(SLIDE_TIME);
  Press("ProgressPanel/Tab-2");  // the times table
  RunFor(0.1);
  auto expectApart = [&](const std::string& first, const std::string& suffix, int count) {
    std::vector<UiBox> words;
    for (int k = 0; k < count; ++k) {
      GameObject* label = Scene::Find("Canvas/ProgressPanel/" + first + std::to_string(k) + suffix);
      ASSERT_NE(label, nullptr) << first << k;
      LabelFit fit;
      ASSERT_TRUE(engine.GetSubsystem<UiSystem>()->LabelFitOf(*label, fit));
      ExpectFit("progress", label->Path(), label->GetComponent<Text>()->text, fit);
      ScreenRect drawn;
      ASSERT_TRUE(engine.GetSubsystem<UiSystem>()->LabelBoundsOf(*label, drawn));
      words.push_back(FromScreen(drawn, static_cast<float>(HEIGHT)));
    }
    for (size_t k = 1; k < words.size(); ++k)
      EXPECT_GE(words[k].x - (words[k - 1].x + words[k - 1].w), GAP)
          << first << k - 1 << suffix << " (" << Describe(words[k - 1]) << ") runs into the next ("
          << Describe(words[k]) << ")";
  };
  expectApart("Day-", "/Minutes", 7);
  expectApart("Table/ColumnHead-", "", 12);
}

TEST_P(ReadableTextTest, TheReportNoticeOfTheProgressView) {
  const TempFolder folder{"readable-report"};
  const std::string home = folder.Path() + "/home";
  std::filesystem::create_directories(home + "/Documents");
  const char* oldHome = getenv("HOME");
  const std::string savedHome = oldHome ? oldHome : "";
  setenv("HOME", home.c_str(), 1);
  engine.AddSubsystem(std::make_unique<ProgressRecord>(folder.Path()));
  AnswerEveryFact(*engine.GetSubsystem<ProgressRecord>());
  LoadMode(GameMode::CLASSIC, Stored(GameMode::CLASSIC));
  Press("MenuPanel/ProgressButton");
  RunFor(SLIDE_TIME);
  Press("ProgressPanel/ReportButton");
  if (oldHome) setenv("HOME", savedHome.c_str(), 1);
  GameObject* notice = Scene::Find("Canvas/ProgressPanel/ReportNotice");
  const std::string words = notice->GetComponent<Text>()->text;
  ASSERT_NE(words.find("~/Documents"), std::string::npos) << words;
  LabelFit fit;
  ASSERT_TRUE(engine.GetSubsystem<UiSystem>()->LabelFitOf(*notice, fit));
  ExpectFit("progress", notice->Path(), words, fit);
}

INSTANTIATE_TEST_SUITE_P(ElevenLanguages, ReadableTextTest, testing::Range(0, XMLParser::NUMBER_OF_LANGUAGES),
                         [](const testing::TestParamInfo<int>& info) { return XMLParser::LanguageDirs()[info.param]; });

}  // namespace
}  // namespace game_scene
