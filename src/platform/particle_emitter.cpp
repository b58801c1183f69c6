// Particles live in game time, so they freeze with the game when it is paused.
#include "platform/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"

// Ages, moves and removes existing particles before emitting, so a new one starts at the object
// with age 0 and first moves on the next update. Draws picks the random stream behind its angle,
// speed and lifetime.
void ParticleEmitter::Update() {
  float dt = Time::DeltaTime();
  for (auto& p : particles) {
    p.age += dt;
    p.velocity.y += gravity * dt;
    p.position = p.position + p.velocity * dt;
  }
  std::erase_if(particles, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!emitting) {
    emitDebt = 0;
    return;
  }
  // Fractions carry over: at rate 40 and dt 0.02 the debt goes 0.8, then 1.6, which emits one and
  // keeps 0.6.
  emitDebt += rate * dt;
  Random& random = Draws();
  float up = gameObject->Rotation() + 90;
  for (; emitDebt >= 1; emitDebt -= 1) {
    float angle = (up + random.Float(-spreadDegrees, spreadDegrees)) * 3.14159265f / 180;
    float s = speed * random.Float(0.5f, 1.0f);
    particles.push_back({gameObject->Position(), {std::cos(angle) * s, std::sin(angle) * s, 0}, 0,
                         lifetime * random.Float(0.6f, 1.0f)});
  }
}

Random& ParticleEmitter::Draws() {
  if (randomSeed == 0) return Scene::Rng();
  if (!ownDrawsSeeded) {
    ownDraws.Seed(static_cast<uint64_t>(randomSeed));
    ownDrawsSeeded = true;
  }
  return ownDraws;
}
