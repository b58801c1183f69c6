// The Progress view in the real game scene over a small record: what each cell shows, a tapped cell's
// history, the families of sums, the back key, the map read afresh on each opening, the grids made once at the
// first opening, and the report the button saves.
#include "progress/progress_view.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdlib.h>
#include <unistd.h>

#include "options/colour_safe_palette.h"
#include "platform/database.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "progress/fact.h"
#include "progress/mastery_map.h"
#include "progress/progress_record.h"
#include "scenario/game_scene.h"
#include "support/resource_folder.h"
#include "support/temp_folder.h"

namespace game_scene {
namespace {

namespace fs = std::filesystem;

// The fixture seeds a record with answers, shows the game scene over it and reads back what the
// panel displays. The engine's ProgressRecord and the fixture's own `writer` use the same database
// file, so a test can add answers even after the scene is loaded. The usual order is Answer, Load,
// Open, then Press and Label; an answer given while the panel is closed shows at its next opening.
// Cells are numbered from zero, so 7 × 8 is Cell-6-7.
class ProgressViewTest : public GameSceneTest {
 protected:
  // The scene is not loaded here, because each test chooses its answers, language, home or
  // resource folder before it calls Load.
  void SetUp() override {
    engine.AddSubsystem(std::make_unique<ProgressRecord>(folder));
    ASSERT_TRUE(writer.Open(folder + "/" + ProgressRecord::FILE_NAME, ProgressRecord::SCHEMA_VERSION));
  }
  void TearDown() override { writer.Close(); }

  // One answer, as the record keeps it, given now.
  void Answer(CalculationType op, int left, int right, int result, bool correct, double seconds = 2) {
    const Fact fact = FactOf(op, left, right, result);
    // The nine placeholders are, in order: operation, left, right, result, expected answer,
    // correct, seconds, and the fact's two sides. The hidden term is the result, so the result is
    // bound twice, as 4 and as 5. Rows belong to player 1, and the time is in whole seconds turned
    // into milliseconds, so answers given in quick succession may share it.
    Database::Statement insert = writer.Prepare(
        "INSERT INTO answers(player_id, answered_at, mode, operation, left_operand, right_operand, result,"
        " hidden_term, difficulty, expected_answer, correct, helped, answer_seconds, fact_left, fact_right)"
        " VALUES(1, strftime('%s', 'now') * 1000, 'classic', ?, ?, ?, ?, 'result', 5, ?, ?, 0, ?, ?, ?)");
    // A failed ASSERT in a helper returns from the helper only; the test goes on and fails as
    // well.
    ASSERT_TRUE(insert.Bind(1, std::string(OperationRecordName(op)))
                    .Bind(2, static_cast<int64_t>(left))
                    .Bind(3, static_cast<int64_t>(right))
                    .Bind(4, static_cast<int64_t>(result))
                    .Bind(5, static_cast<int64_t>(result))
                    .Bind(6, static_cast<int64_t>(correct))
                    .Bind(7, seconds)
                    .Bind(8, static_cast<int64_t>(fact.left))
                    .Bind(9, static_cast<int64_t>(fact.right))
                    .Run());
  }
  // Running for SLIDE_TIME lets the panel finish sliding in before a test reads or presses
  // anything.
  void Open() {
    Press("MenuPanel/ProgressButton");
    RunFor(SLIDE_TIME);
  }
  GameObject* Panel(const std::string& path) { return Scene::Find("Canvas/ProgressPanel/" + path); }
  std::string Label(const std::string& path) {
    // A missing object is recorded as a failure with its path and read as empty text, so the test
    // can go on to its other checks.
    GameObject* object = Panel(path);
    EXPECT_NE(object, nullptr) << path;
    return object ? object->GetComponent<Text>()->text : "";
  }
  Color CellColour(const std::string& path) { return Panel(path)->GetComponent<Image>()->color; }
  // Looked up afresh on each call, so no reference is held across a Load, which some tests repeat
  // in a loop.
  ProgressView& View() { return *Scene::FindObjectOfType<ProgressView>(); }
  // The panel's "Table" or "Families", found even while hidden.
  GameObject& Grid(const char* name) { return *View().gameObject->FindChild(name); }

  // The order of these members matters: `folder` is initialised from `temp`, and as members are
  // destroyed in reverse, `writer` goes before the folder its file lies in.
  const TempFolder temp{"progress-view"};
  const std::string folder = temp.Path();
  Database writer;
};

TEST_F(ProgressViewTest, EachCellShowsItsStateBySymbolAndColourAndATapShowsItsHistory) {
  // Three right answers taking 2, 3 and 4 seconds make the fact mastered, and the history below
  // gives their usual time as 3.0 s.
  for (int k = 0; k < 3; ++k) Answer(CalculationType::MULTIPLICATION, 7, 8, 56, true, 2 + k);
  for (int k = 0; k < 2; ++k) Answer(CalculationType::MULTIPLICATION, 3, 4, 12, false);
  Answer(CalculationType::MULTIPLICATION, 6, 6, 36, true, 9);
  Load();
  Open();
  ASSERT_TRUE(View().IsOpen());
  struct Expected {
    const char* cell;
    const char* symbol;
    Color colour;
  };
  // One cell for each state: 7 × 8 right three times, 3 × 4 wrong twice, 6 × 6 right once, and 8 ×
  // 7 never asked. The last is the mirror of 7 × 8, so it also shows that the two orders are kept
  // as separate cells.
  for (const Expected& e : {Expected{"Table/Cell-6-7", "✓", ColourSafePalette::MASTERED},
                            Expected{"Table/Cell-2-3", "○", ColourSafePalette::NOT_YET},
                            Expected{"Table/Cell-5-5", "●", ColourSafePalette::PRACTISING},
                            Expected{"Table/Cell-7-6", "·", ColourSafePalette::NEVER_ASKED}}) {
    EXPECT_EQ(Label(std::string(e.cell) + "/Text"), e.symbol) << e.cell;
    EXPECT_EQ(CellColour(e.cell), e.colour) << e.cell;
  }
  EXPECT_EQ(Label("Seen"), "Practised: 3 facts");
  EXPECT_EQ(Label("Mastered"), "Known well: 1");
  Press("ProgressPanel/Table/Cell-6-7");
  EXPECT_EQ(Label("History"), "7 × 8 = 56 — answered 3, right 3, usually in 3.0 s");
  // No tab was pressed before this one, so the panel opens on multiplication. The division map has
  // no answers, and its count and cells must not carry over those of the tab just left.
  Press("ProgressPanel/Tab-3");
  EXPECT_EQ(Label("Seen"), "Practised: 0 facts");
  EXPECT_EQ(Label("Table/Cell-6-7/Text"), "·") << "the division map has its own cells";
}

// A tapped cell's usual time is written the way the child's school writes a decimal: 2.5 in English, Japanese
// and Korean, 2,5 in the other languages.
TEST_F(ProgressViewTest, TheUsualTimeIsWrittenWithTheLanguagesDecimalMark) {
  // A single answer is its own usual time, and 2.5 has a fraction, so the decimal mark must
  // appear.
  Answer(CalculationType::MULTIPLICATION, 7, 8, 56, true, 2.5);
  struct Case {
    int language;
    const char* seconds;
  };
  for (const Case& c : {Case{0, "2.5"}, Case{1, "2,5"}, Case{2, "2.5"}, Case{3, "2,5"}, Case{4, "2,5"},
                        Case{5, "2,5"}, Case{6, "2,5"}, Case{7, "2,5"}, Case{8, "2.5"}, Case{9, "2,5"},
                        Case{10, "2,5"}}) {
    // The scene is loaded again for each language over the same record, so the one answer above
    // serves all the cases.
    Load({{"Language", c.language}});
    Open();
    Press("ProgressPanel/Table/Cell-6-7");
    const std::string history = Label("History");
    // Only the number is searched for, since the words around it change with the language.
    EXPECT_NE(history.find(c.seconds), std::string::npos) << "language " << c.language << ": " << history;
  }
}

// One answer is one answer: the line never says "1 times" where the language's word agrees with its count.
TEST_F(ProgressViewTest, ASingleAnswerIsNotCountedInThePlural) {
  Answer(CalculationType::MULTIPLICATION, 7, 8, 56, true);
  struct Case {
    int language;
    const char* wrong;
  };
  // With one answer, and that one right, both counts in the line are 1. Language 9 comes twice
  // because two of its words must agree with a count.
  for (const Case& c : {Case{5, "1 veces"}, Case{6, "1 vezes"}, Case{9, "1 réponses"}, Case{9, "1 justes"},
                        Case{10, "1 volte"}}) {
    Load({{"Language", c.language}});
    Open();
    Press("ProgressPanel/Table/Cell-6-7");
    const std::string history = Label("History");
    EXPECT_EQ(history.find(c.wrong), std::string::npos) << "language " << c.language << ": " << history;
  }
}

TEST_F(ProgressViewTest, SumsShowAsFamiliesBySizeOfTheirTerms) {
  // Row and column are the digits of the left and right terms less one: 23 + 4 falls in Cell-1-0
  // and 3 + 4 in Cell-0-0.
  Answer(CalculationType::SUMMATION, 23, 4, 27, false);
  Answer(CalculationType::SUMMATION, 3, 4, 7, true);
  Load();
  Open();
  Press("ProgressPanel/Tab-0");
  // The hidden grid is reached through the view's own FindChild, as Grid does, so that it is found
  // while inactive.
  ASSERT_NE(View().gameObject->FindChild("Table"), nullptr);
  EXPECT_FALSE(View().gameObject->FindChild("Table")->ActiveInHierarchy()) << "the times-table grid is hidden";
  ASSERT_NE(Panel("Families"), nullptr);
  EXPECT_TRUE(Panel("Families")->ActiveInHierarchy());
  EXPECT_EQ(Label("Families/RowHead-1"), "2 digits");
  EXPECT_EQ(Label("Families/ColumnHead-0"), "+ 1 digit");
  EXPECT_EQ(Label("Families/Cell-1-0/Text"), "○");
  EXPECT_EQ(Label("Families/Cell-0-0/Text"), "●");
  Press("ProgressPanel/Families/Cell-1-0");
  EXPECT_EQ(Label("History"), "2 digits + 1 digit — answered 1, right 0, usually in 2.0 s");
  // Checked under sums first, where one digit plus two digits is a real family, so that the check
  // after Tab-1 proves that the tab hides the cell. Both tabs share the one Families grid.
  EXPECT_TRUE(View().gameObject->FindChild("Families/Cell-0-1")->ActiveInHierarchy());
  Press("ProgressPanel/Tab-1");
  EXPECT_EQ(Label("Families/ColumnHead-1"), "− 2 digits");
  EXPECT_FALSE(View().gameObject->FindChild("Families/Cell-0-1")->ActiveInHierarchy())
      << "no difference takes a two-digit number from a one-digit one";
  EXPECT_TRUE(View().gameObject->FindChild("Families/Cell-1-0")->ActiveInHierarchy());
}

TEST_F(ProgressViewTest, TheBackKeyClosesItAndReopeningReadsTheNewAnswers) {
  Load();
  Open();
  EXPECT_EQ(Label("Table/Cell-1-2/Text"), "·");
  EXPECT_EQ(Label("Cheer"), "Play a game and your map fills up!");
  Key("Escape");
  RunFor(SLIDE_TIME);
  EXPECT_FALSE(View().IsOpen());
  Frames(2);
  EXPECT_EQ(View().GetComponent<CanvasGroup>()->alpha, 0.0f) << "slid away, the panel is no longer drawn";
  // These answers are written after the scene was loaded and the map first shown, so a map kept
  // from the first opening would still show "·".
  for (int k = 0; k < 3; ++k) Answer(CalculationType::MULTIPLICATION, 2, 3, 6, true);
  Open();
  EXPECT_EQ(Label("Table/Cell-1-2/Text"), "✓");
  // Three answers of 2 seconds come to 6 seconds, too little to show as a minute.
  EXPECT_EQ(Label("Day-6/Minutes"), "0 min");
}

TEST_F(ProgressViewTest, TheKeyboardOpensItAndItsCellsTakeTheFocus) {
  Answer(CalculationType::MULTIPLICATION, 2, 2, 4, false);
  Load();
  UiSystem& ui = *engine.GetSubsystem<UiSystem>();
  // The limit on presses makes an unreachable button fail at the checks below instead of looping
  // for ever. Before anything has the focus, FocusedWidget is null, so it is tested before its
  // name is read.
  for (int k = 0; k < 20 && (!ui.FocusedWidget() || ui.FocusedWidget()->name != "ProgressButton"); ++k)
    Key("Tab");
  ASSERT_NE(ui.FocusedWidget(), nullptr);
  ASSERT_EQ(ui.FocusedWidget()->name, "ProgressButton");
  Key("Return");
  RunFor(SLIDE_TIME);
  EXPECT_TRUE(View().IsOpen());
  for (int k = 0; k < 40 && (!ui.FocusedWidget() || ui.FocusedWidget()->name != "Cell-1-1"); ++k) Key("Tab");
  ASSERT_NE(ui.FocusedWidget(), nullptr);
  EXPECT_EQ(ui.FocusedWidget()->name, "Cell-1-1");
  // Return on a focused cell must do what a tap does, which is to show its history.
  Key("Return");
  EXPECT_EQ(Label("History"), "2 × 2 = 4 — answered 1, right 0, usually in 2.0 s");
}

TEST_F(ProgressViewTest, ItsGridsAreMadeAtTheFirstOpeningWhereTheyWereAndOnlyOnce) {
  Answer(CalculationType::MULTIPLICATION, 4, 5, 20, false);
  Load();
  EXPECT_TRUE(Grid("Table").Children().empty()) << "a launch builds no cell of a panel still closed";
  EXPECT_TRUE(Grid("Families").Children().empty());
  Open();
  GameObject* cell = Panel("Table/Cell-3-4");
  ASSERT_NE(cell, nullptr);
  // The exact place and size pin down the layout, so a change to how the grid is built cannot move
  // its cells unnoticed.
  EXPECT_EQ(cell->localPosition.x, -70);
  EXPECT_EQ(cell->localPosition.y, -700);
  EXPECT_EQ(cell->GetComponent<RectTransform>()->sizeDelta.x, 66);
  EXPECT_EQ(cell->GetComponent<RectTransform>()->sizeDelta.y, 66);
  EXPECT_EQ(Label("Table/Cell-3-4/Text"), "○");
  EXPECT_EQ(CellColour("Table/Cell-3-4"), ColourSafePalette::NOT_YET);
  EXPECT_EQ(Label("Table/ColumnHead-11"), "12");
  EXPECT_EQ(Label("Table/Corner"), "×");
  Press("ProgressPanel/Table/Cell-3-4");
  EXPECT_EQ(Label("History"), "4 × 5 = 20 — answered 1, right 0, usually in 2.0 s");
  const size_t tableObjects = Grid("Table").Children().size();
  const size_t familyObjects = Grid("Families").Children().size();
  // One corner, 12 column heads, 12 row heads and 12 × 12 cells make 169 objects; the families
  // have 3 heads each way and 3 × 3 cells, 15 with no corner. Both are counted before Tab-0 is
  // pressed, so the first opening makes both grids.
  EXPECT_EQ(tableObjects, 1u + 12 + 12 + 144);
  EXPECT_EQ(familyObjects, 3u + 3 + 9);
  const size_t objects = engine.ObjectCount();
  Key("Escape");
  RunFor(SLIDE_TIME);
  Open();
  // The other tab is pressed before counting, so that showing the families is also proved to make
  // nothing new.
  Press("ProgressPanel/Tab-0");
  EXPECT_EQ(engine.ObjectCount(), objects) << "opening again makes no second set of cells";
  EXPECT_EQ(Grid("Table").Children().size(), tableObjects);
  EXPECT_EQ(Grid("Families").Children().size(), familyObjects);
  EXPECT_EQ(Label("Families/ColumnHead-2"), "+ 3 digits");
}

TEST_F(ProgressViewTest, AGridFileThatCannotBeUsedIsLoggedAndThePanelWorksWithoutGrids) {
  // Read before `resources` is made, because the links below must lead to the folder in use until
  // then.
  const std::string real = Resources::Root();
  const ResourceFolder resources("progress-grids");
  for (const char* part : {"lang", "reports", "sounds", "sprites"})
    fs::create_directory_symlink(real + "/" + part, resources.Path() + "/" + part);
  // The scenes are copied, not linked like the other folders, because one of them is overwritten
  // next and a link would carry that into the real file.
  fs::copy(real + "/scenes", resources.Path() + "/scenes");
  // The text stops inside the array, so it cannot be parsed. The unnamed stream closes at the end
  // of the statement, so the file is complete on disk before Load.
  std::ofstream(resources.Path() + "/scenes/progress_families.json") << R"({"objects": [)";
  Answer(CalculationType::MULTIPLICATION, 4, 5, 20, false);
  Load();
  // Cleared after loading, so the captured log holds only what opening the panel and changing tabs
  // write.
  Log::ClearCaptured();
  Open();
  Press("ProgressPanel/Tab-0");
  const std::string& log = Log::Captured();
  EXPECT_NE(log.find("the Progress view shows no grid: scenes/progress_families.json: not valid JSON"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("needs a child"), std::string::npos) << "the missing cells are not looked for:\n" << log;
  // Only the families' file is broken, yet the times table stays empty too: one unusable file
  // leaves both grids unmade.
  EXPECT_TRUE(Grid("Table").Children().empty()) << "no grid is shown half made";
  Press("ProgressPanel/Tab-2");
  EXPECT_EQ(Label("Seen"), "Practised: 1 fact");
}

// HOME points at a test's own home while the fixture lives; the real one comes back after.
class TestHome {
 public:
  // getenv returns null for a variable that is not set, and a string must not be built from null.
  // XDG_CONFIG_HOME is unset because it would take the place of the `.config` folder under the
  // test's HOME.
  explicit TestHome(const std::string& home) : saved(getenv("HOME") ? getenv("HOME") : "") {
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
  }
  ~TestHome() { setenv("HOME", saved.c_str(), 1); }

 private:
  std::string saved;
};

// Today's page of a child, as the report button names it.
std::string TodaysPage(const std::string& child) {
  const time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  char date[16];
  strftime(date, sizeof date, "%Y-%m-%d", &local);
  return "zibbit-report-" + child + "-" + date + ".html";
}

TEST_F(ProgressViewTest, TheReportButtonSavesThePageInTheDocumentsFolderAndSaysWhere) {
  const std::string home = folder + "/home";
  // The folder is deliberately not called Documents, so the page can only land here if the name is
  // read from user-dirs.dirs.
  fs::create_directories(home + "/Schoolwork");
  fs::create_directories(home + "/.config");
  {
    // The inner block closes the stream, so the settings are written out before the game reads
    // them. `$HOME` stands in the file as plain text, and the reader has to expand it.
    std::ofstream dirs(home + "/.config/user-dirs.dirs");
    dirs << "# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/Schoolwork\"\n";
  }
  const TestHome testHome(home);
  Answer(CalculationType::DIVISION, 56, 8, 7, true);
  Load();
  Open();
  Press("ProgressPanel/ReportButton");
  const std::string page = home + "/Schoolwork/" + TodaysPage(ProgressRecord::DEFAULT_PLAYER_NAME);
  EXPECT_TRUE(fs::exists(page));
  EXPECT_EQ(View().LastReportPath(), page);
  EXPECT_EQ(Label("ReportNotice"), "Report saved in ~/Schoolwork");
}

// Each child's page is kept beside the others', named by child and day, never one page over another.
TEST_F(ProgressViewTest, EachChildsReportIsKeptUnderTheirOwnNameAndTheDay) {
  const std::string home = folder + "/home";
  // There is no user-dirs.dirs in this home, so the plain Documents folder is the one expected.
  fs::create_directories(home + "/Documents");
  const TestHome testHome(home);
  ProgressRecord& record = *engine.GetSubsystem<ProgressRecord>();
  const std::optional<int64_t> ada = record.AddPlayer("Ada Lovelace/2");
  ASSERT_TRUE(ada);
  Load();
  Open();
  Press("ProgressPanel/ReportButton");
  // The child is changed while the panel stays open, so the second press must take the name chosen
  // now. Adding the child did not choose them: the first page is expected under the default name.
  ASSERT_TRUE(record.ChoosePlayer(*ada));
  Press("ProgressPanel/ReportButton");
  EXPECT_TRUE(fs::exists(home + "/Documents/" + TodaysPage(ProgressRecord::DEFAULT_PLAYER_NAME)));
  // The space and the slash both become hyphens; a slash left in the name would be taken as a
  // folder separator.
  EXPECT_EQ(View().LastReportPath(), home + "/Documents/" + TodaysPage("Ada-Lovelace-2"));
  EXPECT_TRUE(fs::exists(View().LastReportPath()));
}

// With no documents folder the page goes to the data folder, and the notice says where that really is even
// when the game was started with a data folder relative to the current one.
class RelativeDataFolderTest : public ProgressViewTest {
 protected:
  // The fixture's own SetUp is not called, since it would add a record on the absolute folder. The
  // game gets the relative "data", while `writer` opens the same file by its whole path.
  void SetUp() override {
    ASSERT_EQ(chdir(folder.c_str()), 0);
    fs::create_directories("data");
    engine.AddSubsystem(std::make_unique<ProgressRecord>("data"));
    ASSERT_TRUE(writer.Open(folder + "/data/" + ProgressRecord::FILE_NAME, ProgressRecord::SCHEMA_VERSION));
  }
  // The writer is closed first. The current folder belongs to the whole process, so it is put back
  // for the tests that follow and before the temporary folder goes.
  void TearDown() override {
    ProgressViewTest::TearDown();
    ASSERT_EQ(chdir(startedIn.c_str()), 0);
  }
  // Set when the fixture is constructed, before SetUp changes the current folder.
  const std::string startedIn = fs::current_path().string();
};

TEST_F(RelativeDataFolderTest, TheReportNoticeNamesTheFolderByItsWholePath) {
  // This home is never created, so it has no documents folder to offer and the page falls back to
  // the data folder.
  const TestHome testHome(folder + "/no-documents");
  Load();
  Open();
  Press("ProgressPanel/ReportButton");
  // The canonical path has its symbolic links resolved, to match a whole path worked out from the
  // current folder even where the temporary folder is reached through a link.
  const std::string page = fs::canonical(folder).string() + "/data/" + TodaysPage(ProgressRecord::DEFAULT_PLAYER_NAME);
  EXPECT_TRUE(fs::exists(page));
  EXPECT_EQ(View().LastReportPath(), page);
  EXPECT_EQ(Label("ReportNotice"), "Report saved in " + fs::canonical(folder).string() + "/data");
}

}  // namespace
}  // namespace game_scene
