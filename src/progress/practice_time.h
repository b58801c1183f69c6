// PracticeTime: how long a child practised, from the answers alone in the order they were given. Two answers
// close together count the time between them; an answer after a pause (or after the clock jumped, either way)
// counts only its own time to answer, so a clock set back or forward adds no minutes.
#pragma once

#include <cstdint>

class PracticeTime {
 public:
  // Consecutive answers further apart than this are not one stretch of practice.
  static constexpr double MAX_GAP_SECONDS = 120;

  // The seconds of practice this answer adds: answered at `atMs` (wall clock), `answerSeconds` after its
  // question.
  double Add(int64_t atMs, double answerSeconds);

 private:
  bool first = true;
  int64_t previousMs = 0;
};
