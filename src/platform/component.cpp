// Component helpers that reach the engine: delayed calls, routines, type name.
#include "platform/component.h"

#include "platform/engine.h"
#include "platform/registry.h"

void Component::Invoke(const std::string& method, float delay) {
  Engine::Current().ScheduleInvoke(*this, method, delay, 0);
}

void Component::InvokeRepeating(const std::string& method, float delay, float rate) {
  // Invoke passes 0 as the repeat interval for a single call, so a rate of zero or less is raised
  // to 0.0001 s to stay distinct from that.
  Engine::Current().ScheduleInvoke(*this, method, delay, rate > 0 ? rate : 0.0001f);
}

void Component::CancelInvoke() { Engine::Current().CancelInvokes(*this, nullptr); }
void Component::CancelInvoke(const std::string& method) { Engine::Current().CancelInvokes(*this, &method); }
bool Component::IsInvoking(const std::string& method) const { return Engine::Current().HasInvoke(*this, method); }
void Component::StartRoutine(Routine routine) { Engine::Current().StartRoutine(*this, std::move(routine)); }

const std::string& Component::TypeName() const {
  // Static because the name is returned by reference: a local string would be gone by the time the
  // caller read it.
  static const std::string unknown = "Component";
  return typeInfo ? typeInfo->name : unknown;
}
