// ProgressView: the Progress panel of the menu. A grid per operation, each cell coloured and marked by how
// well its fact (or family of sums or differences) is known, a tapped cell's history, a summary with the last
// seven days, and a button that saves the report for grown-ups. The map is read from the record once each
// time the panel opens and drawn from memory after that; the grids' cells are made the first time it opens.
#pragma once

#include <memory>
#include <string>

#include "platform/component.h"
#include "platform/ref.h"
#include "progress/mastery_map.h"

class CanvasGroup;
class Database;
class XMLParser;

class ProgressView : public Component {
 public:
  static constexpr int WEEK_BAR_HEIGHT = 100;  // canvas units of a day that was all right
  static constexpr float SLIDE_SECONDS = 0.4f;  // the canvas slide, after which a closed panel is not drawn
  // The grids' cells and heads, by the panel's child they fill: made when the panel first opens.
  struct GridFile {
    const char* child;
    const char* file;
  };
  static constexpr GridFile GRID_FILES[] = {{"Table", "scenes/progress_table.json"},
                                            {"Families", "scenes/progress_families.json"}};

  static void Reflect(TypeBuilder<ProgressView>& t) {
    t.Method("ClickProgressButton", &ProgressView::ClickProgressButton)
        .Method("ClickProgressBackButton", &ProgressView::ClickProgressBackButton)
        .Method("ClickProgressOperation", &ProgressView::ClickProgressOperation)
        .Method("ClickProgressCell", &ProgressView::ClickProgressCell)
        .Method("ClickProgressReport", &ProgressView::ClickProgressReport);
  }

  ProgressView();
  ~ProgressView() override;

  void Start() override;
  void Update() override;

  void ClickProgressButton();
  void ClickProgressBackButton();
  // index: a CalculationType value.
  void ClickProgressOperation(int index);
  // index: row * grid size + column of the shown operation's grid.
  void ClickProgressCell(int index);
  void ClickProgressReport();

  bool IsOpen() const { return open; }
  CalculationType ShownOperation() const { return shown; }
  const MasteryMap& Map() const { return map; }
  // Where the last report was saved, "" before one.
  const std::string& LastReportPath() const { return reportPath; }

 private:
  void MakeGrids();
  bool MakeGrid(const GridFile& grid);
  void Reload();
  void ShowAll();
  void ShowTabs();
  void ShowGrid();
  void ShowCell(GameObject* cell, const CellStats& stats);
  void ShowSummary();
  void ShowWeek();
  void ShowHistory();
  void WriteTexts();
  void Write(const std::string& path, const std::string& value);
  std::string CellName(int row, int column) const;
  // Where the report button saves the page of the child in play: named by child and day, always absolute.
  std::string SavedReportPath();
  void PlayClick();

  Ref<CanvasGroup> group;
  Ref<XMLParser> parser;
  std::unique_ptr<Database> reader;  // open while the panel is, for the tapped cells' histories
  MasteryMap map;
  int64_t player = 0;  // whose map is shown
  CalculationType shown = CalculationType::MULTIPLICATION;
  int selected = -1;  // the tapped cell of the shown grid
  std::string history;
  std::string notice;  // what the report button did
  std::string reportPath;
  int shownLanguage = -1;
  bool open = false;
  bool gridsTried = false;  // made once: a file that failed is not read again
  bool gridsMade = false;
  float hideIn = 0;  // unscaled seconds until the closed panel, slid away, stops being drawn
};
