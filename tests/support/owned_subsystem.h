// Giving the engine a subsystem to own while the test keeps a pointer to it.
#pragma once

#include <memory>
#include <utility>

#include "platform/engine.h"
#include "platform/subsystem.h"

// Makes a T from `args`, adds it to the engine and returns it; it lives as long as the engine.
template <class T, class... Args>
T* AddOwnedSubsystem(Engine& engine, Args&&... args) {
  auto made = std::make_unique<T>(std::forward<Args>(args)...);
  T* kept = made.get();
  engine.AddSubsystem(std::move(made));
  return kept;
}
