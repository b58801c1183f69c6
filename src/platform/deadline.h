// When a slice of work must stop: work cut into slices for the browser's one thread checks it between steps.
#pragma once

#include <chrono>
#include <limits>

class Deadline {
 public:
  // `seconds` from now; 0 or less has passed already (one step of the work is still done).
  static Deadline In(double seconds) {
    return Deadline(Clock::now() +
                    std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)));
  }
  // Work given it runs to its end.
  static Deadline Never() { return Deadline(Clock::time_point::max()); }

  bool Passed() const { return at != Clock::time_point::max() && Clock::now() >= at; }
  double SecondsLeft() const {
    if (at == Clock::time_point::max()) return std::numeric_limits<double>::infinity();
    return std::chrono::duration<double>(at - Clock::now()).count();
  }

 private:
  using Clock = std::chrono::steady_clock;
  explicit Deadline(Clock::time_point at) : at(at) {}
  Clock::time_point at;
};
