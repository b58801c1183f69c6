// What scripts and the built-in player can do through the UI: press a widget by path, move a slider.
#pragma once

#include <string>

class Automation {
 public:
  virtual ~Automation() = default;
  // Taps the centre of the button found by a unique path suffix, through real hit-testing.
  // Returns an empty string, or why it cannot (missing, not unique with the candidates, hidden, covered).
  virtual std::string Press(const std::string& path) = 0;
  virtual std::string Slide(const std::string& path, float value) = 0;
};
