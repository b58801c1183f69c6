// Runs an automation script between frames: waits, key presses, taps, button presses, dumps, screenshots.
#pragma once

#include <string>
#include <vector>

class Engine;

class ScriptDriver {
 public:
  // Failed: a mistake in the script (exit code 2); Broken: a file it asked for could not be written (1).
  enum class Status { Running, Finished, Failed, Broken };

  // Reads the file (a relative path is taken from the current folder) and checks every line; on a bad line
  // returns false with "FILE:LINE: reason" in `error`.
  bool Load(const std::string& path, std::string& error);
  bool LoadText(const std::string& text, const std::string& label, std::string& error);
  // Runs the commands due before the next frame.
  Status BeforeFrame(Engine& engine);
  const std::string& Error() const { return error; }

  // How many frames a press or slide keeps looking for a widget that is not (yet) there to use, as a panel
  // fades or slides in: one second of headless frames.
  static constexpr long PATIENCE_FRAMES = 60;

 private:
  struct Command {
    std::string verb;
    std::vector<std::string> args;
    int line;
  };
  bool Check(const Command& c, std::string& why) const;
  Status Fail(const Command& c, const std::string& why, Status kind = Status::Failed);
  // Returns true when the command is done, false when it holds the script for another frame.
  bool Run(const Command& c, Engine& engine, Status& status);
  bool RunTap(const Command& c, Engine& engine);
  bool RunWidget(const Command& c, Engine& engine, Status& status);
  // Once the finger went down, a tap or press holds the script for its down frame and its up frame, so the
  // next one has a pointer of its own.
  bool FingerLifted() const { return commandFrame >= fingerDownFrame + 2; }

  std::vector<Command> commands;
  size_t next = 0;
  std::string label;
  std::string error;
  long commandFrame = 0;  // frames the current command has held the script so far
  double waitUntil = -1;
  long fingerDownFrame = -1;  // the current tap or press's finger went down before this frame of the command
};
