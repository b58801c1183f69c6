// An animation controller: states with keyframed tracks of object properties, and transitions on
// triggers and integer parameters. The controller is a JSON document in the scene file.
#pragma once

#include <map>
#include <set>
#include <string>

#include "platform/component.h"

class Animator : public Component {
 public:
  static void Reflect(TypeBuilder<Animator>& t);

  void Awake() override;
  void Update() override;

  void SetTrigger(const std::string& name) { triggers.insert(name); }
  void ResetTrigger(const std::string& name) { triggers.erase(name); }
  void SetInteger(const std::string& name, int value) { integers[name] = value; }
  int GetInteger(const std::string& name) const {
    auto it = integers.find(name);
    return it == integers.end() ? 0 : it->second;
  }
  // Jumps to a state and plays it from its start.
  void Play(const std::string& state);
  const std::string& CurrentState() const { return currentState; }
  float StateTime() const { return stateTime; }

  // Empty when the controller document can be used, else what is wrong with it.
  std::string ControllerError() const;

  std::string controller;  // JSON
  std::string currentState;
  // Seconds without a touch or key after which a looping state ends its loop and holds its first pose, until
  // the next input (an idle screen then stands still and costs no drawing); 0: never.
  float restAfterIdle = 0;
  // How fast every state plays: 2 plays each in half its time. Set by code, not by the scene.
  float speed = 1;

  struct Impl;

 private:
  std::shared_ptr<const Impl> impl;  // shared by every animator of the same controller
  std::map<std::string, int> integers;
  std::set<std::string> triggers;
  float stateTime = 0;
  float idleTime = 0;  // unscaled seconds since the last input

  bool Rests(float step);
};
