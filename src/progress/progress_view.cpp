// The Progress panel: slides in from the menu like the Options panel, reads the map once as it opens.
#include "progress/progress_view.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>

#include "menus/xml_parser.h"
#include "platform/animator.h"
#include "platform/database.h"
#include "platform/engine.h"
#include "platform/environment.h"
#include "platform/log.h"
#include "platform/scene_loader.h"
#include "platform/text.h"
#include "platform/ui_widgets.h"
#include "presentation/sound_manager.h"
#include "progress/mastery_look.h"
#include "progress/progress_record.h"
#include "reports/html_report.h"
#include "platform/require.h"

#ifdef __EMSCRIPTEN__
#include "platform/web_page.h"
#endif

namespace {

// Keeps the Progress panel in step with the child's record. Opening builds the grids if needed and
// has Reload read the map. ShowAll then redraws every label, tab, cell and bar from that map, the
// shown operation and the selected cell. Choosing an operation redraws from memory, while tapping
// a cell queries its history through the database connection held while the panel is open. Update
// redraws when the menu's language changes, and hides the panel once a closing slide is over.
constexpr LogCategory LOG = LogCategory::Progress;
constexpr Color TAB_CHOSEN{1.0f, 0.62f, 0.11f, 1.0f};  // the menu's orange
constexpr Color TAB_OTHER{1, 1, 1, 1};
constexpr MasteryState LEGEND[] = {MasteryState::MASTERED, MasteryState::PRACTISING, MasteryState::NOT_YET,
                                   MasteryState::NEVER_ASKED};

// Alpha alone would leave an invisible panel taking taps, so the two input flags change with it. A
// null group is ignored.
void SetShown(CanvasGroup* group, bool shown) {
  if (!group) return;
  group->alpha = shown ? 1.0f : 0.0f;
  group->interactable = shown;
  group->blocksRaycasts = shown;
}

// The same trigger serves opening and closing, so the calls have to alternate. The checks of open
// at the top of the two click handlers ensure that.
void SlideCanvas() {
  if (GameObject* canvas = Scene::Find("Canvas"))
    if (auto* animator = canvas->GetComponent<Animator>()) animator->SetTrigger("SwitchProgress");
}

void Replace(std::string& text, const std::string& field, const std::string& value) {
  // The search resumes after the inserted value, so a value that itself contains the field's name
  // can't make the loop run forever.
  for (size_t at = text.find(field); at != std::string::npos; at = text.find(field, at + value.size()))
    text.replace(at, field.size(), value);
}

// Gives the moment in milliseconds since the epoch and the local offset from UTC in seconds: two
// hours east of Greenwich gives 7200. The offset is the one in force at that moment, summer time
// included.
MasteryMap::Today Now() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  const time_t seconds = static_cast<time_t>(ms / 1000);
  tm local{};
  localtime_r(&seconds, &local);
  return {static_cast<int64_t>(ms), static_cast<int64_t>(local.tm_gmtoff)};
}

// Words that cheer on whatever the week holds: that the child grows, what is known, or how to begin.
const char* CheerKey(const MasteryMap::Summary& summary) {
  // The first and last days with answers. Both stay -1 when the week has none, and are equal when
  // it has just one.
  int firstDay = -1, lastDay = -1;
  for (int k = 0; k < MasteryMap::TREND_DAYS; ++k) {
    if (summary.days[static_cast<size_t>(k)].answers == 0) continue;
    if (firstDay < 0) firstDay = k;
    lastDay = k;
  }
  // Call this just for a day that has answers, since it divides by their number. Below, lastDay >
  // firstDay guarantees that for both days.
  auto share = [&](int k) {
    const DayPractice& day = summary.days[static_cast<size_t>(k)];
    return static_cast<double>(day.right) / day.answers;
  };
  // Compares the two end days alone: 6 right of 10 on the first and 9 of 10 on the last is 0.6
  // against 0.9, so better. The days between don't count, and a single day of practice falls
  // through to the next checks.
  if (lastDay > firstDay && share(lastDay) > share(firstDay)) return "ProgressCheerBetter";
  if (summary.factsMastered > 0) return "ProgressCheerKnown";
  return summary.factsSeen > 0 ? "ProgressCheerKeepGoing" : "ProgressCheerStart";
}

}  // namespace

// Constructor and destructor are defined here because the header merely declares Database, and the
// unique_ptr to it needs the complete type to delete it.
ProgressView::ProgressView() = default;
ProgressView::~ProgressView() = default;

void ProgressView::Start() {
  group = GetComponent<CanvasGroup>();
  parser = Scene::FindObjectOfType<XMLParser>();
  if (!parser) LOG_ERROR(LogCategory::Menu, "%s needs an XMLParser in the scene", gameObject->Path().c_str());
  // Draws the texts with an empty map. No record is read and no cell is touched yet, as the grids
  // don't exist before the first opening.
  ShowAll();
}

// ShowAll stores the language it drew in shownLanguage, so one change causes one redraw. The
// countdown to hiding uses unscaled time and thus still runs while game time is stopped.
void ProgressView::Update() {
  // The language can change on the menu at any time; the words follow.
  if (const XMLParser* texts = parser.get();
      texts && static_cast<int>(texts->loadedLanguage) != shownLanguage)
    ShowAll();
  if (open && Engine::Current().GetInput().BackKeyDown()) ClickProgressBackButton();
  // Hundreds of cells off screen would still be drawn every menu frame: once slid away the panel is hidden.
  if (!open && hideIn > 0 && (hideIn -= Time::UnscaledDeltaTime()) <= 0) SetShown(group.get(), false);
}

void ProgressView::ClickProgressButton() {
  if (open) return;
  open = true;
  hideIn = 0;
  // Has to come before Reload, which ends in ShowAll: cells and heads are filled just when
  // gridsMade is already true.
  MakeGrids();
  Reload();
  // An earlier close has set alpha to 0, so the panel must be made visible again before it slides
  // in.
  SetShown(group.get(), true);
  SlideCanvas();
  PlayClick();
}

void ProgressView::ClickProgressBackButton() {
  if (!open) return;
  open = false;
  // Closes the database. The map stays in memory, so the panel keeps its colours while it slides
  // out.
  reader.reset();
  // Taps stop at once, but alpha is left alone so that the panel is still seen sliding. Update
  // sets it to 0 after SLIDE_SECONDS.
  if (CanvasGroup* panel = group.get()) panel->interactable = panel->blocksRaycasts = false;
  hideIn = SLIDE_SECONDS;
  SlideCanvas();
  PlayClick();
}

void ProgressView::ClickProgressOperation(int index) {
  if (index < 0 || index >= MasteryMap::OPERATIONS) {
    LOG_WARNING(LOG, "no operation %d", index);
    return;
  }
  shown = static_cast<CalculationType>(index);
  // An index belongs to one operation's grid; in another it would name a different fact or lie
  // outside.
  selected = -1;
  MakeGrids();
  ShowAll();
  PlayClick();
}

void ProgressView::ClickProgressCell(int index) {
  const int size = MasteryMap::GridSize(shown);
  if (index < 0 || index >= size * size) {
    LOG_WARNING(LOG, "no cell %d", index);
    return;
  }
  selected = index;
  // Nothing but the history line depends on the selected cell, so the rest isn't redrawn.
  ShowHistory();
  PlayClick();
}

void ProgressView::ClickProgressReport() {
  const XMLParser* texts = parser.get();
  const ProgressRecord* record = Engine::Current().GetSubsystem<ProgressRecord>();
  if (!texts) return;
  std::string error;
  const std::string path = SavedReportPath();
  // The order matters: record may be null, and the report is written just when something is being
  // recorded. If either check fails, error stays empty and the log below gives its own reason.
  if (record && record->IsRecording() &&
      WriteHtmlReport(record->FilePath(), record->PlayerId(), path, *texts, Now(), error)) {
    // Set on success alone, so after a failed attempt LastReportPath still names the last page
    // that was saved.
    reportPath = path;
#ifdef __EMSCRIPTEN__
    WebDownloadFile(path.c_str(), std::filesystem::path(path).filename().c_str(), "text/html");
    notice = texts->GameText("ProgressReportDownloaded");
#else
    notice = texts->GameText("ProgressReportSaved");
    // A full path runs past the notice's two lines in most homes, and the page's name (the child's and the
    // day's) with it: the notice names the folder, the log the whole path.
    Replace(notice, "{path}", PathFromHome(std::filesystem::path(path).parent_path().string()));
#endif
    LOG_INFO(LOG, "the report for grown-ups was saved as %s", path.c_str());
  } else {
    LOG_WARNING(LOG, "no report was saved: %s", error.empty() ? "nothing is recorded" : error.c_str());
    notice = texts->GameText("ProgressReportFailed");
  }
  // The notice is also kept in its member, because WriteTexts writes this label again at each full
  // redraw. Reload clears it.
  Write("ReportNotice", notice);
  PlayClick();
}

std::string ProgressView::SavedReportPath() {
  ProgressRecord* record = Engine::Current().GetSubsystem<ProgressRecord>();
  std::string dataFolder = record ? record->FilePath() : std::string();
  // The folder is what stands before the last slash: "/home/data/record.db" gives "/home/data". A
  // bare file name or a null record gives ".".
  const size_t slash = dataFolder.find_last_of('/');
  dataFolder = slash == std::string::npos ? "." : dataFolder.substr(0, slash);
  // Stays empty when no player in the record has the current id.
  std::string child;
  if (record)
    for (const ProgressRecord::Player& each : record->Players())
      if (each.id == record->PlayerId()) child = each.name;
  const std::string name = HtmlReportFileName(child, Now());
#ifdef __EMSCRIPTEN__
  return dataFolder + "/" + name;
#else
  // A data folder given relative to where the game was started says nothing to a parent reading the notice.
  std::error_code error;
  // The error_code overload reports failure without throwing; the page then goes to the data
  // folder instead.
  const std::filesystem::path folder = std::filesystem::absolute(UserDocumentsFolder(dataFolder), error);
  return ((error ? std::filesystem::path(dataFolder) : folder) / name).lexically_normal().string();
#endif
}

// Most launches never open the panel, and its grids are nearly half the scene's objects: they are built here,
// the first time they are needed, instead of at every launch.
void ProgressView::MakeGrids() {
  if (gridsTried) return;
  // Set before loading, so a failed attempt counts too and later calls return at once.
  gridsTried = true;
  gridsMade = true;
  // After the first failure the && skips the remaining files.
  for (const GridFile& grid : GRID_FILES) gridsMade = gridsMade && MakeGrid(grid);
  if (gridsMade) return;
  // Half a grid would show holes and hide faults: without all of them the panel shows none.
  for (const GridFile& grid : GRID_FILES)
    if (GameObject* parent = gameObject->FindChild(grid.child))
      for (GameObject* cell : parent->Children()) Engine::Current().Destroy(cell);
}

// Turns both kinds of failure, a missing child and a file that can't be loaded, into false, so
// MakeGrids can clear up what was already built.
bool ProgressView::MakeGrid(const GridFile& grid) {
  GameObject* parent = RequireChild(*this, grid.child);
  if (!parent) return false;
  try {
    SceneLoader(Engine::Current()).LoadChildren(grid.file, *parent);
    return true;
  } catch (const SceneError& e) {
    LOG_ERROR(LOG, "the Progress view shows no grid: %s", e.what());
    return false;
  }
}

void ProgressView::Reload() {
  // Starts from an empty map, so without a recording, or when the database won't open, the panel
  // shows no earlier child's results.
  map = MasteryMap();
  reader.reset();
  selected = -1;
  notice.clear();
  const ProgressRecord* record = Engine::Current().GetSubsystem<ProgressRecord>();
  if (record && record->IsRecording()) {
    auto db = std::make_unique<Database>();
    if (db->OpenForReading(record->FilePath())) {
      // The player is remembered with the map, so histories asked for later belong to the same
      // child as the colours.
      player = record->PlayerId();
      map = MasteryMap::Load(*db, player, Now());
      // Handed over after a successful opening and load, so a non-null reader is one that can be
      // queried.
      reader = std::move(db);
    }
  }
  ShowAll();
}

void ProgressView::ShowAll() {
  if (const XMLParser* texts = parser.get()) shownLanguage = static_cast<int>(texts->loadedLanguage);
  WriteTexts();
  ShowTabs();
  ShowGrid();
  ShowSummary();
  ShowWeek();
  ShowHistory();
}

// A path without a Text is skipped, and a label that already has the value is left untouched.
void ProgressView::Write(const std::string& path, const std::string& value) {
  if (auto* label = Require<Text>(*this, path.c_str()))
    if (label->text != value) label->text = value;
}

void ProgressView::WriteTexts() {
  const XMLParser* texts = parser.get();
  if (!texts) return;
  Write("Title", texts->GameText("Progress"));
  Write("WeekTitle", texts->GameText("ProgressWeek"));
  Write("ReportButton/Text", texts->GameText("ProgressReport"));
  Write("ReportNotice", notice);
  for (size_t k = 0; k < std::size(LEGEND); ++k) {
    const MasteryLook& look = LookOf(LEGEND[k]);
    const std::string legend = "Legend-" + std::to_string(k);
    Write(legend + "/Text", texts->GameText(look.textKey));
    Write(legend + "/Swatch/Text", look.symbol);
    if (auto* swatch = Require<Image>(*this, (legend + "/Swatch").c_str()))
      swatch->color = look.color;
  }
  // The heads below come from the grid files, so without those there is nothing to write to.
  if (!gridsMade) return;
  const std::string sign = OperationSign(shown);
  for (int k = 0; k < MasteryMap::SIZE_CLASSES; ++k) {
    Write("Families/RowHead-" + std::to_string(k), texts->GameText(SizeClassTextKey(k)));
    Write("Families/ColumnHead-" + std::to_string(k), sign + " " + texts->GameText(SizeClassTextKey(k)));
  }
  for (int k = 0; k < MasteryMap::TABLE_SIZE; ++k) {
    // Indices start at 0 and the tables at 1, so row 6 is headed "7".
    Write("Table/RowHead-" + std::to_string(k), std::to_string(k + 1));
    Write("Table/ColumnHead-" + std::to_string(k), std::to_string(k + 1));
  }
  Write("Table/Corner", sign);
}

void ProgressView::ShowTabs() {
  for (int k = 0; k < MasteryMap::OPERATIONS; ++k)
    if (auto* tab = Require<Image>(*this, ("Tab-" + std::to_string(k)).c_str()))
      tab->color = k == static_cast<int>(shown) ? TAB_CHOSEN : TAB_OTHER;
}

// Names a cell by its path under the panel, as the grid files must name it: "Table/Cell-2-3" is
// row 2, column 3.
std::string ProgressView::CellName(int row, int column) const {
  return std::string(MasteryMap::IsTable(shown) ? "Table" : "Families") + "/Cell-" + std::to_string(row) +
         "-" + std::to_string(column);
}

void ProgressView::ShowGrid() {
  if (GameObject* table = RequireChild(*this, "Table")) table->SetActive(MasteryMap::IsTable(shown));
  if (GameObject* families = RequireChild(*this, "Families"))
    families->SetActive(!MasteryMap::IsTable(shown));
  if (!gridsMade) return;
  const int size = MasteryMap::GridSize(shown);
  for (int row = 0; row < size; ++row)
    for (int column = 0; column < size; ++column) {
      GameObject* cell = RequireChild(*this, CellName(row, column).c_str());
      // Cells of pairs that can't be asked are switched off, leaving a gap in the grid.
      if (cell) cell->SetActive(MasteryMap::CanBeAsked(shown, row, column));
      ShowCell(cell, map.Cell(shown, row, column));
    }
}

// ShowGrid passes on whatever it found, so a missing cell arrives here as null.
void ProgressView::ShowCell(GameObject* cell, const CellStats& stats) {
  if (!cell) return;
  const MasteryLook& look = LookOf(stats.state);
  if (auto* image = cell->GetComponent<Image>()) image->color = look.color;
  if (auto* symbol = RequireIn<Text>(*this, *cell, "Text"))
    if (symbol->text != look.symbol) symbol->text = look.symbol;
}

void ProgressView::ShowSummary() {
  const XMLParser* texts = parser.get();
  if (!texts) return;
  const MasteryMap::Summary& summary = map.OperationSummary(shown);
  Write("Seen", texts->GameTextFor("ProgressSeen", summary.factsSeen));
  Write("Mastered", texts->GameTextFor("ProgressMastered", summary.factsMastered));
  Write("Cheer", texts->GameText(CheerKey(summary)));
}

void ProgressView::ShowWeek() {
  const XMLParser* texts = parser.get();
  const auto& days = map.OperationSummary(shown).days;
  for (int k = 0; k < MasteryMap::TREND_DAYS; ++k) {
    const DayPractice& day = days[static_cast<size_t>(k)];
    const std::string path = "Day-" + std::to_string(k);
    // A day without answers counts as 0, which also avoids dividing by zero.
    const float share = day.answers ? static_cast<float>(day.right) / static_cast<float>(day.answers) : 0.0f;
    if (auto* bar = Require<RectTransform>(*this, (path + "/Bar").c_str()))
      bar->sizeDelta.y = std::fmax(8.0f, share * WEEK_BAR_HEIGHT);
    // The colour tells practice from no practice, whatever the share: a day with all answers wrong
    // has a low bar in the mastered colour.
    if (auto* image = Require<Image>(*this, (path + "/Bar").c_str()))
      image->color = LookOf(day.answers ? MasteryState::MASTERED : MasteryState::NEVER_ASKED).color;
    if (texts) Write(path + "/Minutes", texts->GameTextFor("ProgressMinutes", std::lround(day.minutes)));
  }
}

void ProgressView::ShowHistory() {
  const XMLParser* texts = parser.get();
  const int size = MasteryMap::GridSize(shown);
  if (!texts || selected < 0) {
    Write("History", texts ? texts->GameText("ProgressTapACell") : "");
    return;
  }
  // Undoes row * size + column: in a grid of size 10, cell 23 is row 2, column 3.
  const int row = selected / size, column = selected % size;
  const std::string fact = CellCaption(*texts, shown, row, column);
  // Without an open database the history is a default one, and a cell with no answers selects the
  // text for no history.
  const CellHistory cell = reader ? MasteryMap::History(*reader, player, shown, row, column) : CellHistory{};
  std::string line = texts->GameText(cell.answers ? "ProgressHistory" : "ProgressHistoryNone");
  Replace(line, "{fact}", fact);
  Replace(line, "{answers}", std::to_string(cell.answers));
  Replace(line, "{right}", std::to_string(cell.right));
  Replace(line, "{seconds}", DecimalText(*texts, cell.medianSeconds));
  Write("History", line);
}

void ProgressView::PlayClick() {
  if (auto* sounds = Scene::FindObjectOfType<SoundManager>()) sounds->PlaySound(SoundType::BUTTON_CLICK);
}
