// Children's answer files for the class report: any bytes are read without a crash, every answer taken is one
// the game could have recorded, and the page is written with every left-out row named.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "menus/xml_parser.h"
#include "reports/answer_csv.h"
#include "reports/class_report.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Fuzz::Prepare();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = Fuzz::ScratchFolder() + "/child.csv";
  static XMLParser* const words = [] {
    auto* english = new XMLParser();  // kept for the whole run
    english->LoadLanguage(0);
    return english;
  }();
  Fuzz::WriteFile(path, data, size);
  AnswerCsv csv;
  std::string error;
  if (!csv.Open(path, error)) {
    Fuzz::Refused(error.c_str());
    return 0;
  }
  CsvAnswer answer;
  while (csv.Next(answer)) {
    Fuzz::Check(static_cast<int>(answer.operation) >= 0 && static_cast<int>(answer.operation) < 4,
                "an answer of no operation was taken");
    Fuzz::Check(std::isfinite(answer.seconds) && answer.seconds >= 0, "an answer time that is no time was taken");
  }
  Fuzz::Check(csv.SkippedRows().size() <= static_cast<size_t>(csv.SkippedCount()), "more rows named than left out");
  ClassReportOutcome outcome;
  const bool written = WriteClassReport({path}, Fuzz::ScratchFolder() + "/class.html", *words, {0, 0}, outcome, error);
  Fuzz::Check(written == (outcome.children == 1), "a page was written without a child, or not with one");
  Fuzz::Check(outcome.skippedRows == csv.SkippedCount(), "the page counts other rows left out than the reader");
  return 0;
}
