// Each command either completes at once or holds the script for some frames (wait, frames, tap, press).
#include "shell/script_driver.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "platform/automation.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/state_dump.h"
#include "platform/subsystem.h"

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";  // editors on Windows like to start a file with it

bool IsNumber(const std::string& s, bool wholeOnly) {
  if (s.empty()) return false;
  char* end = nullptr;
  if (wholeOnly) {
    long v = std::strtol(s.c_str(), &end, 10);
    return *end == '\0' && v >= 0;
  }
  double v = std::strtod(s.c_str(), &end);
  return *end == '\0' && std::isfinite(v) && v >= 0;
}

bool IsFiniteNumber(const std::string& s) {
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  return !s.empty() && *end == '\0' && std::isfinite(v);
}

// A key's name may hold spaces ("Keypad 3"): the words after the verb, one space apart.
std::string JoinedArgs(const std::vector<std::string>& words) {
  std::string joined;
  for (const std::string& word : words) joined += (joined.empty() ? "" : " ") + word;
  return joined;
}

Automation* FindAutomation(Engine& engine) { return engine.GetSubsystem<Automation>(); }

}  // namespace

bool ScriptDriver::Load(const std::string& path, std::string& err) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    err = path + ": is a folder, not a script";
    return false;
  }
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  if (!file) {
    err = path + ": cannot read the script";
    return false;
  }
  return LoadText(text.str(), path, err);
}

bool ScriptDriver::LoadText(const std::string& text, const std::string& name, std::string& err) {
  label = name;
  std::istringstream lines(text.rfind(BYTE_ORDER_MARK, 0) == 0 ? text.substr(BYTE_ORDER_MARK.size()) : text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    Command c{"", {}, number};
    if (!(words >> c.verb) || c.verb[0] == '#') continue;
    for (std::string w; words >> w;) c.args.push_back(w);
    std::string why;
    if (!Check(c, why)) {
      err = label + ":" + std::to_string(number) + ": " + why;
      return false;
    }
    if (c.verb == "key") c.args = {Input::KeyName(JoinedArgs(c.args))};  // as the window would name it
    commands.push_back(c);
  }
  return true;
}

bool ScriptDriver::Check(const Command& c, std::string& why) const {
  auto args = [&](size_t n) {
    if (c.args.size() == n) return true;
    why = c.verb + " takes " + std::to_string(n) + (n == 1 ? " argument" : " arguments");
    return false;
  };
  if (c.verb == "wait") {
    if (!args(1)) return false;
    if (!IsNumber(c.args[0], false)) why = "wait needs seconds";
  } else if (c.verb == "frames") {
    if (!args(1)) return false;
    if (!IsNumber(c.args[0], true)) why = "frames needs a whole number";
  } else if (c.verb == "key") {
    if (c.args.empty()) return args(1);
    const std::string name = JoinedArgs(c.args);
    if (Input::KeyName(name).empty())
      why = "no key is called \"" + name + "\" (keys go by SDL's names: Return, Escape, Backspace, Keypad 3)";
  } else if (c.verb == "dump" || c.verb == "screenshot" || c.verb == "press") {
    return args(1);
  } else if (c.verb == "tap") {
    if (!args(2)) return false;
    if (!IsNumber(c.args[0], false) || !IsNumber(c.args[1], false)) why = "tap needs two pixel coordinates";
  } else if (c.verb == "slide") {
    if (!args(2)) return false;
    if (!IsFiniteNumber(c.args[1])) why = "slide needs a number for the value";
  } else if (c.verb == "quit") {
    return args(0);
  } else {
    why = "unknown command \"" + c.verb + "\"";
  }
  return why.empty();
}

ScriptDriver::Status ScriptDriver::Fail(const Command& c, const std::string& why, Status kind) {
  error = label + ":" + std::to_string(c.line) + ": " + why;
  return kind;
}

ScriptDriver::Status ScriptDriver::BeforeFrame(Engine& engine) {
  while (next < commands.size()) {
    Status status = Status::Running;
    const bool done = Run(commands[next], engine, status);
    if (status != Status::Running) return status;
    if (!done) {
      ++commandFrame;
      return Status::Running;
    }
    ++next;
    commandFrame = 0;
    fingerDownFrame = -1;
  }
  // A screenshot asked for last is taken by the next frame, which a finished headless script would not get.
  return engine.PendingScreenshot().empty() ? Status::Finished : Status::Running;
}

bool ScriptDriver::Run(const Command& c, Engine& engine, Status& status) {
  const TimeState& t = engine.Time();
  if (c.verb == "wait") {
    if (commandFrame == 0) waitUntil = t.unscaledTime + std::strtod(c.args[0].c_str(), nullptr) - 1e-9;
    return t.unscaledTime >= waitUntil;
  }
  if (c.verb == "frames") return commandFrame >= std::strtol(c.args[0].c_str(), nullptr, 10);
  if (c.verb == "tap") return RunTap(c, engine);
  if (c.verb == "press" || c.verb == "slide") return RunWidget(c, engine, status);
  if (c.verb == "key") {
    engine.GetInput().QueueKey(c.args[0]);
  } else if (c.verb == "dump") {
    if (!WriteStateDump(engine, c.args[0])) status = Fail(c, "cannot write " + c.args[0], Status::Broken);
  } else if (c.verb == "screenshot") {
    engine.RequestScreenshot(c.args[0]);
  } else if (c.verb == "quit") {
    if (!engine.PendingScreenshot().empty()) return false;  // let the frame that writes it be drawn first
    engine.RequestQuit(0);
    status = Status::Finished;
  }
  return true;
}

// Script pixels count from the window's top left, as screenshots and the dump's rectangles do; the input
// takes them from the bottom left.
bool ScriptDriver::RunTap(const Command& c, Engine& engine) {
  const float x = std::strtof(c.args[0].c_str(), nullptr);
  const float y = static_cast<float>(engine.ScreenHeight()) - std::strtof(c.args[1].c_str(), nullptr);
  if (commandFrame == 0) {
    engine.GetInput().QueuePointerDown(x, y);
    fingerDownFrame = 0;
  } else if (commandFrame == 1) {
    engine.GetInput().QueuePointerUp(x, y);
  }
  return FingerLifted();
}

// The widget may still be on its way in (a panel fading or sliding): it gets PATIENCE_FRAMES to become
// usable.
bool ScriptDriver::RunWidget(const Command& c, Engine& engine, Status& status) {
  if (fingerDownFrame >= 0) return FingerLifted();
  Automation* ui = FindAutomation(engine);
  if (!ui) {
    status = Fail(c, "this build has no UI to " + c.verb);
    return true;
  }
  const bool press = c.verb == "press";
  const std::string why =
      press ? ui->Press(c.args[0]) : ui->Slide(c.args[0], std::strtof(c.args[1].c_str(), nullptr));
  if (why.empty()) {
    if (press) fingerDownFrame = commandFrame;  // the UI lifts the finger the frame after
    return !press;
  }
  if (commandFrame < PATIENCE_FRAMES) return false;
  status = Fail(c, why);
  return true;
}
