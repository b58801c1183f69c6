// Runs an automation script between frames: waits, key presses, taps, button presses, dumps, screenshots.
#pragma once

#include <array>
#include <string>
#include <vector>

class Engine;

class ScriptDriver {
 public:
  enum class Status { Running, Finished, Failed };

  // Reads and checks every line; on a bad line returns false with "FILE:LINE: reason" in `error`.
  bool Load(const std::string& path, std::string& error);
  bool LoadText(const std::string& text, const std::string& label, std::string& error);
  // Runs the commands due before the next frame.
  Status BeforeFrame(Engine& engine);
  const std::string& Error() const { return error; }

 private:
  struct Command {
    std::string verb;
    std::vector<std::string> args;
    int line;
  };
  bool Check(const Command& c, std::string& why) const;
  Status Fail(const Command& c, const std::string& why);
  // Returns true when the command is done, false when it needs more frames.
  bool Run(const Command& c, Engine& engine, Status& status);

  std::vector<Command> commands;
  size_t next = 0;
  std::string label;
  std::string error;
  double waitUntil = -1;
  long framesLeft = -1;
  bool tapPending = false;  // a tap lifts the finger the frame after it went down
  std::array<float, 2> tapAt{};
};
