// Each command either completes at once or holds the script for some frames (wait, frames).
#include "shell/script_driver.h"

#include <cstdlib>
#include <sstream>

#include "platform/automation.h"
#include "platform/engine.h"
#include "platform/resources.h"
#include "platform/state_dump.h"
#include "platform/subsystem.h"

namespace {

bool IsNumber(const std::string& s, bool wholeOnly) {
  if (s.empty()) return false;
  char* end = nullptr;
  if (wholeOnly) {
    long v = std::strtol(s.c_str(), &end, 10);
    return *end == '\0' && v >= 0;
  }
  double v = std::strtod(s.c_str(), &end);
  return *end == '\0' && v >= 0;
}

Automation* FindAutomation(Engine& engine) { return engine.GetSubsystem<Automation>(); }

}  // namespace

bool ScriptDriver::Load(const std::string& path, std::string& err) {
  std::string text;
  if (!Resources::ReadText(path, text)) {
    err = path + ": cannot read the script";
    return false;
  }
  return LoadText(text, path, err);
}

bool ScriptDriver::LoadText(const std::string& text, const std::string& name, std::string& err) {
  label = name;
  std::istringstream lines(text);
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
  } else if (c.verb == "key" || c.verb == "dump" || c.verb == "screenshot" || c.verb == "press") {
    if (c.verb == "key" && c.args.size() > 1) return true;  // names like "Keypad 3"
    return args(1);
  } else if (c.verb == "tap") {
    if (!args(2)) return false;
    if (!IsNumber(c.args[0], false) || !IsNumber(c.args[1], false)) why = "tap needs two pixel coordinates";
  } else if (c.verb == "slide") {
    if (!args(2)) return false;
    char* end = nullptr;
    std::strtod(c.args[1].c_str(), &end);
    if (*end != '\0') why = "slide needs a value";
  } else if (c.verb == "quit") {
    return args(0);
  } else {
    why = "unknown command \"" + c.verb + "\"";
  }
  return why.empty();
}

ScriptDriver::Status ScriptDriver::Fail(const Command& c, const std::string& why) {
  error = label + ":" + std::to_string(c.line) + ": " + why;
  return Status::Failed;
}

ScriptDriver::Status ScriptDriver::BeforeFrame(Engine& engine) {
  if (tapPending) {
    engine.GetInput().QueuePointerUp(tapAt[0], tapAt[1]);
    tapPending = false;
  }
  while (next < commands.size()) {
    Status status = Status::Running;
    if (!Run(commands[next], engine, status)) return status;
    if (status != Status::Running) return status;
    ++next;
  }
  return Status::Finished;
}

bool ScriptDriver::Run(const Command& c, Engine& engine, Status& status) {
  const TimeState& t = engine.Time();
  if (c.verb == "wait") {
    if (waitUntil < 0) waitUntil = t.unscaledTime + std::strtod(c.args[0].c_str(), nullptr) - 1e-9;
    if (t.unscaledTime < waitUntil) return false;
    waitUntil = -1;
  } else if (c.verb == "frames") {
    if (framesLeft < 0) framesLeft = std::strtol(c.args[0].c_str(), nullptr, 10);
    if (framesLeft-- > 0) return false;
    framesLeft = -1;
  } else if (c.verb == "key") {
    std::string name = c.args[0];
    for (size_t i = 1; i < c.args.size(); ++i) name += " " + c.args[i];
    engine.GetInput().QueueKey(name);
  } else if (c.verb == "tap") {
    tapAt = {std::strtof(c.args[0].c_str(), nullptr), std::strtof(c.args[1].c_str(), nullptr)};
    engine.GetInput().QueuePointerDown(tapAt[0], tapAt[1]);
    tapPending = true;
  } else if (c.verb == "dump") {
    if (!WriteStateDump(engine, c.args[0])) status = Fail(c, "cannot write " + c.args[0]);
  } else if (c.verb == "screenshot") {
    engine.RequestScreenshot(c.args[0]);
  } else if (c.verb == "press" || c.verb == "slide") {
    Automation* ui = FindAutomation(engine);
    std::string why = !ui ? "this build has no UI to " + c.verb
                          : (c.verb == "press" ? ui->Press(c.args[0]) : ui->Slide(c.args[0], std::strtof(c.args[1].c_str(), nullptr)));
    if (!why.empty()) status = Fail(c, why);
  } else if (c.verb == "quit") {
    if (!engine.PendingScreenshot().empty()) return false;  // let the frame that writes it be drawn first
    status = Status::Finished;
  }
  return true;
}
