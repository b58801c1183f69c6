// The report's sections, each from the map read once; the plot's days come from one grouped query.
#include "reports/html_report.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <string_view>
#include <vector>

#include "menus/xml_parser.h"
#include "platform/database.h"
#include "progress/mastery_look.h"
#include "reports/html_page.h"

namespace {

constexpr int64_t SECONDS_PER_DAY = 86400;
constexpr size_t PLOT_DAYS = 60;  // the newest days with answers the plot shows
// Indexed by the operation's enum value, so the order must follow CalculationType.
constexpr const char* OPERATION_WORDS[MasteryMap::OPERATIONS] = {"ReportAddition", "ReportSubtraction",
                                                                 "ReportMultiplication", "ReportDivision"};

// Answers per local day over the whole record, oldest day first.
constexpr const char* DAILY =
    "SELECT (answered_at / 1000 + ?2) / 86400 AS day, COUNT(*), SUM(correct), AVG(answer_seconds)"
    " FROM answers WHERE player_id = ?1 AND helped = 0 GROUP BY day ORDER BY day";

// One row of DAILY: a local day counted from 1970, its unhelped answers, how many were right, and
// their mean time in seconds. Grouping yields no row for a day without answers, so answers is at
// least 1 and can be divided by.
struct Daily {
  int64_t day = 0;
  int answers = 0;
  int right = 0;
  double seconds = 0;
};

std::string Words(const XMLParser& words, const char* key) { return html::Escape(words.GameText(key)); }

// The rule of a fact known well, in words, with the numbers the game judges by.
std::string MasteredRule(const XMLParser& words) {
  // The rule is filled in as plain text and escaped once at the end, so the language file's words
  // and the inserted numbers are treated alike.
  std::string rule = words.GameText("ReportMasteredRule");
  html::Fill(rule, "{right}", std::to_string(mastery::RIGHT_NEEDED));
  html::Fill(rule, "{recent}", std::to_string(mastery::RECENT_ANSWERS));
  html::Fill(rule, "{seconds}", DecimalText(words, mastery::QUICK_SECONDS, "%g"));
  return html::Escape(rule);
}

// The day number already counts local days, so it is turned into a date as UTC; a local conversion
// would shift it a second time. Day 19844 becomes second 1714521600 and prints as "2024-05-01".
std::string DateOf(int64_t day) {
  const time_t at = static_cast<time_t>(day * SECONDS_PER_DAY);
  tm utc{};
  gmtime_r(&at, &utc);
  char text[16];
  strftime(text, sizeof text, "%Y-%m-%d", &utc);
  return text;
}

std::string MapTable(const MasteryMap& map, const XMLParser& words, CalculationType operation) {
  const int size = MasteryMap::GridSize(operation);
  const bool table = MasteryMap::IsTable(operation);
  // A times-table grid counts its headings from 1, so index 0 prints "1"; other grids name a size
  // class for each index. Rows and columns share the same headings.
  auto head = [&](int k) { return table ? std::to_string(k + 1) : Words(words, SizeClassTextKey(k)); };
  std::string out = std::string("<table class=\"map") + (table ? "" : " families") + "\"><tr><th>" +
                    OperationSign(operation) + "</th>";
  for (int column = 0; column < size; ++column) out += "<th>" + head(column) + "</th>";
  out += "</tr>";
  for (int row = 0; row < size; ++row) {
    out += "<tr><th>" + head(row) + "</th>";
    // A pair that cannot be asked still gets an empty cell, otherwise the rest of its row would
    // slide under the wrong headings.
    for (int column = 0; column < size; ++column)
      out += MasteryMap::CanBeAsked(operation, row, column)
                 ? html::StateCell(map.Cell(operation, row, column).state,
                                   CellCaption(words, operation, row, column))
                 : "<td></td>";
    out += "</tr>";
  }
  return out + "</table>";
}

// The four rows grow side by side, one column per day, and are closed and joined only at the end.
std::string WeekTable(const MasteryMap::Summary& summary, const XMLParser& words, int64_t today) {
  std::string dates = "<tr><th>" + Words(words, "ReportDay") + "</th>";
  std::string answers = "<tr><th>" + Words(words, "ReportAnswers") + "</th>";
  std::string right = "<tr><th>" + Words(words, "ReportRight") + "</th>";
  std::string minutes = "<tr><th>" + Words(words, "ReportMinutes") + "</th>";
  for (int k = 0; k < MasteryMap::TREND_DAYS; ++k) {
    const DayPractice& day = summary.days[static_cast<size_t>(k)];
    // The last column is today and the first lies TREND_DAYS - 1 days back, so the summary's days
    // are read oldest first. Dropping five characters removes the year: "2024-05-01" becomes
    // "05-01".
    dates += "<td>" + DateOf(today - (MasteryMap::TREND_DAYS - 1 - k)).substr(5) + "</td>";
    answers += "<td>" + std::to_string(day.answers) + "</td>";
    // A day without answers shows a dash, which also avoids dividing by zero. The 100.0 keeps the
    // division from being done in integers: 2 right of 3 prints 67%.
    right += "<td>" + (day.answers ? html::Number(100.0 * day.right / day.answers) + "%" : std::string("–")) +
             "</td>";
    minutes += "<td>" + html::Number(day.minutes) + "</td>";
  }
  return "<table class=\"week\">" + dates + "</tr>" + answers + "</tr>" + right + "</tr>" + minutes +
         "</tr></table>";
}

std::string OperationSection(const MasteryMap& map, const XMLParser& words, CalculationType operation,
                             int64_t today) {
  const MasteryMap::Summary& summary = map.OperationSummary(operation);
  return "<section class=\"operation\"><h2>" + Words(words, OPERATION_WORDS[static_cast<int>(operation)]) +
         "</h2><p>" + html::Escape(words.GameTextFor("ProgressSeen", summary.factsSeen)) + " · " +
         html::Escape(words.GameTextFor("ProgressMastered", summary.factsMastered)) + "</p>" +
         MapTable(map, words, operation) + WeekTable(summary, words, today) + "</section>";
}

std::vector<Daily> DailyAnswers(Database& db, int64_t player, const MasteryMap::Today& today) {
  std::vector<Daily> days;
  Database::Statement rows = db.Prepare(DAILY);
  // A query that cannot be prepared gives no days, so the report is still written, with an empty
  // plot.
  if (!rows) return days;
  // The offset is in seconds and is added before the query divides into days. With an offset of
  // 7200, an answer at 23:30 UTC on day 19844 counts for day 19845.
  rows.Bind(1, player).Bind(2, today.utcOffsetSeconds);
  while (rows.Step())
    days.push_back({rows.Int(0), static_cast<int>(rows.Int(1)), static_cast<int>(rows.Int(2)), rows.Real(3)});
  // The rows come oldest first, so cutting from the front keeps the newest: of 75 days the first
  // 15 go.
  if (days.size() > PLOT_DAYS) days.erase(days.begin(), days.end() - PLOT_DAYS);
  return days;
}

// Right answers (a solid blue line, left scale) and seconds to answer (a dashed orange line, right scale),
// one point a day with answers.
std::string Plot(const std::vector<Daily>& days, const XMLParser& words) {
  // The margins leave a drawing area of 600 by 200, with x from 50 to 650 and y from 20 to 220.
  // The SVG strings below repeat these numbers as literals, so both must change together.
  constexpr double W = 700, H = 260, LEFT = 50, RIGHT = 50, TOP = 20, BOTTOM = 40;
  // The top of the seconds scale is at least 10 and otherwise the slowest day's mean rounded up to
  // a multiple of 5, so 12.3 gives 15. No point rises above the plot, and the divisor is never
  // zero.
  double slowest = 10;
  for (const Daily& day : days) slowest = std::max(slowest, std::ceil(day.seconds / 5) * 5);
  // Points are spaced by their place in the list, not by date, so days without answers take no
  // room. Three days lie 300 apart; a single day has step 0 and is centred at x 350. The size test
  // also keeps size() - 1 from wrapping around on an empty list.
  const double step = days.size() > 1 ? (W - LEFT - RIGHT) / static_cast<double>(days.size() - 1) : 0;
  auto x = [&](size_t k) {
    return LEFT + step * static_cast<double>(k) + (days.size() > 1 ? 0 : (W - LEFT - RIGHT) / 2);
  };
  // SVG counts y downward, so the fraction is turned over: 1 lies at 20, 0.75 at 70 and 0 at 220.
  auto y = [&](double fraction) { return TOP + (1 - fraction) * (H - TOP - BOTTOM); };
  std::string right, time;
  for (size_t k = 0; k < days.size(); ++k) {
    const double share = static_cast<double>(days[k].right) / days[k].answers;
    right += html::Number(x(k), "%.1f") + "," + html::Number(y(share), "%.1f") + " ";
    time += html::Number(x(k), "%.1f") + "," + html::Number(y(days[k].seconds / slowest), "%.1f") + " ";
  }
  std::string svg =
      "<svg class=\"plot\" viewBox=\"0 0 700 260\" xmlns=\"http://www.w3.org/2000/svg\" role=\"img\">";
  // Each of the five lines serves both scales. With a slowest of 15, tick 2 lies at y 120 and
  // stands for 50% on the left and 7.5 seconds on the right.
  for (int tick = 0; tick <= 4; ++tick) {
    const double at = y(tick / 4.0);
    svg += "<line x1=\"50\" x2=\"650\" y1=\"" + html::Number(at, "%.1f") + "\" y2=\"" +
           html::Number(at, "%.1f") + "\" stroke=\"#d8dee6\"/><text x=\"44\" y=\"" +
           html::Number(at + 4, "%.1f") + "\" font-size=\"11\" text-anchor=\"end\">" +
           std::to_string(tick * 25) + "%</text><text x=\"656\" y=\"" + html::Number(at + 4, "%.1f") +
           "\" font-size=\"11\">" + DecimalText(words, slowest * tick / 4) + " s</text>";
  }
  // The lines borrow two state colours from the game's look; they do not stand for those states.
  const std::string blue = HexColour(LookOf(MasteryState::MASTERED).color);
  const std::string orange = HexColour(LookOf(MasteryState::NOT_YET).color);
  svg += "<polyline fill=\"none\" stroke=\"" + blue + "\" stroke-width=\"3\" points=\"" + right + "\"/>";
  svg += "<polyline fill=\"none\" stroke=\"" + orange +
         "\" stroke-width=\"3\" stroke-dasharray=\"8 5\" points=\"" + time + "\"/>";
  // Only the first and last day are dated, and an empty list has neither to read.
  if (!days.empty()) {
    svg += "<text x=\"50\" y=\"240\" font-size=\"11\">" + DateOf(days.front().day) + "</text>";
    svg += "<text x=\"650\" y=\"240\" font-size=\"11\" text-anchor=\"end\">" + DateOf(days.back().day) +
           "</text>";
  }
  svg += "<line x1=\"60\" x2=\"90\" y1=\"256\" y2=\"256\" stroke=\"" + blue +
         "\" stroke-width=\"3\"/><text x=\"96\" "
         "y=\"259\" font-size=\"11\">" +
         Words(words, "ReportRightShare") + "</text>";
  svg += "<line x1=\"330\" x2=\"360\" y1=\"256\" y2=\"256\" stroke=\"" + orange +
         "\" stroke-width=\"3\" "
         "stroke-dasharray=\"8 5\"/><text x=\"366\" y=\"259\" font-size=\"11\">" +
         Words(words, "ReportAnswerTime") + "</text>";
  return svg + "</svg>";
}

}  // namespace

bool WriteHtmlReport(const std::string& databasePath, int64_t player, const std::string& htmlPath,
                     const XMLParser& words, const MasteryMap::Today& today, std::string& error) {
  Database db;
  if (!db.OpenForReading(databasePath)) {
    error = "cannot read the record of answers at " + databasePath;
    return false;
  }
  const MasteryMap map = MasteryMap::Load(db, player, today);
  // Today is numbered in local days like the plot's rows, so DateOf serves both.
  const int64_t todayNumber = today.DayOf(today.nowMs);
  std::string made = words.GameText("ReportMadeOn");
  html::Fill(made, "{date}", DateOf(todayNumber));
  std::string body = "<h1>" + Words(words, "ReportTitle") + "</h1><p class=\"made\">" + html::Escape(made) +
                     "</p>" + html::Legend(words) + "<p class=\"rule\">" + MasteredRule(words) + "</p>";
  for (int k = 0; k < MasteryMap::OPERATIONS; ++k)
    body += OperationSection(map, words, static_cast<CalculationType>(k), todayNumber);
  body += "<section class=\"over-time\"><h2>" + Words(words, "ReportOverTime") + "</h2>" +
          Plot(DailyAnswers(db, player, today), words) + "</section>";
  std::string page;
  // The file is opened only once the page has been made, so a missing template leaves an earlier
  // report untouched. Whichever step fails has set the error.
  return html::Page(words, words.GameText("ReportTitle"), body, page, error) &&
         html::WriteFile(htmlPath, page, error);
}

std::string HtmlReportFileName(const std::string& childName, const MasteryMap::Today& today) {
  std::string name;
  for (const char c : childName) {
    // The cast matters where char is signed: bytes of a UTF-8 letter would be negative, count as
    // below 0x20 and turn into dashes. With it, accented and non-Latin names stay whole.
    const bool unsafe = static_cast<unsigned char>(c) < 0x20 || c == 0x7f || c == ' ' ||
                        std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
    name += unsafe ? '-' : c;
  }
  while (!name.empty() && (name.front() == '.' || name.front() == '-')) name.erase(0, 1);
  // The offset is added first and the sum is then read as UTC, which gives the local date without
  // asking for the machine's time zone.
  const time_t localSeconds = static_cast<time_t>(today.nowMs / 1000 + today.utcOffsetSeconds);
  tm day{};
  gmtime_r(&localSeconds, &day);
  char date[16];
  strftime(date, sizeof date, "%Y-%m-%d", &day);
  // Leading dots and dashes are gone by now, so a name made only of such characters is empty and
  // drops out together with its dash, leaving "zibbit-report-2024-05-01.html".
  return "zibbit-report-" + (name.empty() ? std::string() : name + "-") + date + ".html";
}
