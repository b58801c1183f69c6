// Each file is read once, as a stream: a child's families keep only their newest answers, the class's facts
// keep two counts each, so the memory stays small however long the files are.
#include "reports/class_report.h"

#include <algorithm>
#include <array>
#include <deque>
#include <filesystem>
#include <map>

#include "menus/xml_parser.h"
#include "progress/fact.h"
#include "progress/mastery_look.h"
#include "progress/practice_time.h"
#include "reports/answer_csv.h"
#include "reports/html_page.h"

namespace {

constexpr int64_t MS_PER_DAY = 86400000;
// Four operations times three groups each; a family number is operation * 3 + group.
constexpr int FAMILIES = 12;
constexpr size_t WEAKEST_SHOWN = 10;
constexpr int WEAKEST_MIN_ANSWERS = 3;  // a fact asked less often says too little to list
// The game asks a few thousand different facts at most; a file that holds more is no record of its play, and
// the facts past this are counted for their child but not for the class's list.
constexpr size_t MAX_CLASS_FACTS = 100'000;
// Indexed by the group that FamilyOf gets from (table - 1) / 4, so labels and division must change
// together.
constexpr const char* TABLE_GROUPS[3] = {"1–4", "5–8", "9–12"};

// The columns: sums and differences by the size of the larger term, products and divisions by their table.
int FamilyOf(const CsvAnswer& answer, const Fact& fact) {
  const int operation = static_cast<int>(answer.operation);
  if (operation < 2) return operation * 3 + MasteryMap::SizeClass(std::max(fact.left, fact.right));
  // The clamp keeps the group within 0 to 2: table 7 gives (7 - 1) / 4 = 1, while 47 counts as 12
  // and gives 2 instead of 11.
  const int table = std::clamp(fact.left, 1, 12);
  return operation * 3 + (table - 1) / 4;
}

std::string FamilyName(const XMLParser& words, int family) {
  const int operation = family / 3, group = family % 3;
  const std::string sign = OperationSign(static_cast<CalculationType>(operation));
  if (operation < 2) return sign + " " + words.GameText(SizeClassTextKey(group));
  return sign + " " + TABLE_GROUPS[group];
}

struct ChildRow {
  std::string name;
  std::array<std::deque<FactOutcome>, FAMILIES> newest;  // newest first, at most the family's judged answers
  // These cover all unhelped answers in the file, while newest keeps only the latest, so a cell's
  // percentage and its state may rest on different answers.
  std::array<int, FAMILIES> answers{}, right{};
  double minutes = 0, weekMinutes = 0;
};

struct FactKey {
  int operation, left, right;
  // The map's order and its notion of equality both come from this, so a field left out would
  // merge different facts.
  bool operator<(const FactKey& o) const {
    return std::tie(operation, left, right) < std::tie(o.operation, o.left, o.right);
  }
};
struct FactCounts {
  int answers = 0, right = 0;
};

std::string ChildName(const std::string& file) { return std::filesystem::path(file).stem().string(); }

// Reads one child's file; false when nothing of it could be used (the reason is in outcome.skipped).
bool ReadChild(const std::string& file, const MasteryMap::Today& today, ChildRow& child,
               std::map<FactKey, FactCounts>& facts, ClassReportOutcome& outcome) {
  const std::string name = std::filesystem::path(file).filename().string();
  AnswerCsv csv;
  std::string error;
  if (!csv.Open(file, error)) {
    outcome.skipped.push_back(name + ": " + error);
    return false;
  }
  child.name = ChildName(file);
  PracticeTime practice;
  // A rolling week of 7 * 86400000 = 604800000 ms back from now, not a calendar week.
  const int64_t weekStart = today.nowMs - 7 * MS_PER_DAY;
  CsvAnswer answer;
  int used = 0;
  while (csv.Next(answer)) {
    // The division by 60 makes this minutes, the unit of both totals below.
    const double seconds = practice.Add(answer.answeredAtMs, answer.seconds) / 60.0;
    child.minutes += seconds;
    if (answer.answeredAtMs >= weekStart) child.weekMinutes += seconds;
    // Helped answers have already added to the time above but count neither for a family nor for a
    // fact.
    if (answer.helped) continue;
    ++used;
    const Fact fact = FactOf(answer.operation, answer.left, answer.right, answer.result);
    const int family = FamilyOf(answer, fact);
    auto& newest = child.newest[static_cast<size_t>(family)];
    // Rows are not sorted by time here: the last one read counts as newest, so the file must be in
    // the order of play.
    newest.push_front({answer.correct, answer.seconds});
    if (newest.size() > static_cast<size_t>(mastery::FAMILY_RECENT_ANSWERS)) newest.pop_back();
    ++child.answers[static_cast<size_t>(family)];
    if (answer.correct) ++child.right[static_cast<size_t>(family)];
    const FactKey key{static_cast<int>(fact.operation), fact.left, fact.right};
    // At the cap only facts already in the map go on counting; a new one is passed over here,
    // after its family was credited above.
    auto found = facts.find(key);
    if (found == facts.end() && facts.size() < MAX_CLASS_FACTS)
      found = facts.emplace(key, FactCounts{}).first;
    if (found == facts.end()) continue;
    ++found->second.answers;
    if (answer.correct) ++found->second.right;
  }
  for (const AnswerCsv::Skipped& row : csv.SkippedRows())
    outcome.skipped.push_back(name + ": line " + std::to_string(row.line) + ": " + row.why);
  // With 60 skipped rows and 50 of them named, this adds one line for the other 10.
  if (csv.SkippedCount() > static_cast<long>(csv.SkippedRows().size()))
    outcome.skipped.push_back(name + ": " + std::to_string(csv.SkippedCount() - csv.SkippedRows().size()) +
                              " more rows like these");
  if (csv.Truncated())
    outcome.skipped.push_back(name + ": only its first " + std::to_string(AnswerCsv::MAX_ROWS) +
                              " rows were read");
  outcome.skippedRows += csv.SkippedCount();
  // A file with only a header still makes a row. One with skipped rows and no unhelped answer does
  // not; it has then added nothing to facts, though its messages stay in outcome.
  return used > 0 || csv.SkippedCount() == 0;
}

std::string FactText(const FactKey& key) {
  const FactEquation equation =
      EquationOf({static_cast<CalculationType>(key.operation), key.left, key.right});
  return std::to_string(equation.left) + " " + OperationSign(static_cast<CalculationType>(key.operation)) +
         " " + std::to_string(equation.right) + " = " + std::to_string(equation.result);
}

std::string ChildrenTable(const std::vector<ChildRow>& children, const XMLParser& words) {
  std::string out =
      "<table class=\"class\"><tr><th class=\"name\">" + html::Escape(words.GameText("ClassChild")) + "</th>";
  for (int family = 0; family < FAMILIES; ++family)
    out += "<th>" + html::Escape(FamilyName(words, family)) + "</th>";
  out += "<th>" + html::Escape(words.GameText("ClassMinutes")) + "</th><th>" +
         html::Escape(words.GameText("ClassWeekMinutes")) + "</th></tr>";
  for (const ChildRow& child : children) {
    out += "<tr><td class=\"name\">" + html::Escape(child.name) + "</td>";
    for (size_t family = 0; family < FAMILIES; ++family) {
      const std::vector<FactOutcome> newest(child.newest[family].begin(), child.newest[family].end());
      const int answers = child.answers[family];
      // Without answers the share stays blank, which avoids dividing by zero. The 100.0 makes the
      // division a floating one: 3 right of 4 gives 75.
      const std::string share = answers ? html::Number(100.0 * child.right[family] / answers) + "%" : "";
      out += html::StateCell(FamilyState(newest), FamilyName(words, static_cast<int>(family)), share);
    }
    out +=
        "<td>" + html::Number(child.minutes) + "</td><td>" + html::Number(child.weekMinutes) + "</td></tr>";
  }
  return out + "</table>";
}

std::string WeakestFacts(const std::map<FactKey, FactCounts>& facts, const XMLParser& words) {
  std::vector<std::pair<FactKey, FactCounts>> asked;
  // A fact needs three answers and at least one wrong to be listed, so the divisions by answers
  // below are never by zero.
  for (const auto& entry : facts)
    if (entry.second.answers >= WEAKEST_MIN_ANSWERS && entry.second.right < entry.second.answers)
      asked.push_back(entry);
  // Lowest share first: 1 right of 4 (0.25) comes before 2 of 4. On equal shares the fact asked
  // more often leads, so 4 of 8 precedes 2 of 4. Both comparisons are strict, as std::sort
  // requires.
  std::sort(asked.begin(), asked.end(), [](const auto& a, const auto& b) {
    const double shareA = static_cast<double>(a.second.right) / a.second.answers;
    const double shareB = static_cast<double>(b.second.right) / b.second.answers;
    if (shareA != shareB) return shareA < shareB;
    return a.second.answers > b.second.answers;
  });
  if (asked.empty()) return "<p>" + html::Escape(words.GameText("ClassNoWeakFacts")) + "</p>";
  std::string out = "<table class=\"weakest\"><tr><th></th><th>" +
                    html::Escape(words.GameText("ReportRight")) + "</th><th>" +
                    html::Escape(words.GameText("ReportAnswers")) + "</th></tr>";
  for (size_t k = 0; k < std::min(asked.size(), WEAKEST_SHOWN); ++k) {
    const auto& [key, counts] = asked[k];
    out += "<tr><td>" + FactText(key) + "</td><td>" + html::Number(100.0 * counts.right / counts.answers) +
           "%</td><td>" + std::to_string(counts.answers) + "</td></tr>";
  }
  return out + "</table>";
}

}  // namespace

std::vector<std::string> ClassReportFiles(const std::vector<std::string>& inputs) {
  std::vector<std::string> files;
  for (const std::string& input : inputs) {
    std::error_code error;
    // A path that does not exist is no directory either, so it passes through as a file and
    // ReadChild reports that it cannot be read.
    if (!std::filesystem::is_directory(input, error)) {
      files.push_back(input);
      continue;
    }
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(input, error))
      if (entry.path().extension() == ".csv") found.push_back(entry.path().string());
    // Directory order is unspecified; sorting makes the row order repeatable, while the inputs
    // themselves keep the order given.
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
  }
  return files;
}

bool WriteClassReport(const std::vector<std::string>& files, const std::string& htmlPath,
                      const XMLParser& words, const MasteryMap::Today& today, ClassReportOutcome& outcome,
                      std::string& error) {
  std::vector<ChildRow> children;
  std::map<FactKey, FactCounts> facts;
  // All children add to the one facts map, whereas each gets a fresh ChildRow; a file that is
  // turned down leaves only its messages and skipped count in outcome.
  for (const std::string& file : files) {
    ChildRow child;
    if (ReadChild(file, today, child, facts, outcome)) children.push_back(std::move(child));
  }
  outcome.children = static_cast<int>(children.size());
  // outcome is already filled at this point, so a caller can show why files were turned down even
  // on failure.
  if (children.empty()) {
    error = "none of the files held a child's answers";
    return false;
  }
  std::string body = "<h1>" + html::Escape(words.GameText("ClassReportTitle")) + "</h1>" +
                     html::Legend(words) + ChildrenTable(children, words) + "<h2>" +
                     html::Escape(words.GameText("ClassWeakest")) + "</h2>" + WeakestFacts(facts, words);
  if (!outcome.skipped.empty()) {
    body += "<h2>" + html::Escape(words.GameText("ClassSkipped")) + "</h2><ul class=\"skipped\">";
    for (const std::string& line : outcome.skipped) body += "<li>" + html::Escape(line) + "</li>";
    body += "</ul>";
  }
  std::string page;
  // The && means the file is written only once the page has been built, so a failed build does not
  // reach htmlPath.
  return html::Page(words, words.GameText("ClassReportTitle"), body, page, error) &&
         html::WriteFile(htmlPath, page, error);
}
