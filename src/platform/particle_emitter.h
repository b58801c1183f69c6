// A small particle emitter: sparks that fly out from the object and fade.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/random.h"

class ParticleEmitter : public Component {
 public:
  struct Particle {
    Vector3 position;  // world
    Vector3 velocity;  // world units per second
    float age = 0;
    float lifetime = 1;
  };

  static void Reflect(TypeBuilder<ParticleEmitter>& t) {
    t.Field("emitting", &ParticleEmitter::emitting)
        .Field("rate", &ParticleEmitter::rate)
        .Field("lifetime", &ParticleEmitter::lifetime)
        .Field("speed", &ParticleEmitter::speed)
        .Field("spreadDegrees", &ParticleEmitter::spreadDegrees)
        .Field("gravity", &ParticleEmitter::gravity)
        .Field("particleSize", &ParticleEmitter::particleSize)
        .Field("sprite", &ParticleEmitter::sprite)
        .Field("color", &ParticleEmitter::color)
        .Field("sortingLayer", &ParticleEmitter::sortingLayer)
        .Field("sortingOrder", &ParticleEmitter::sortingOrder)
        .Field("randomSeed", &ParticleEmitter::randomSeed);
  }

  void Update() override;
  void Play() { emitting = true; }
  void Stop() { emitting = false; }
  // Removes every particle already emitted.
  void Clear() { particles.clear(); }
  const std::vector<Particle>& Particles() const { return particles; }

  bool emitting = false;
  float rate = 40;          // particles per second of game time
  float lifetime = 0.5f;    // seconds
  float speed = 2;          // world units per second
  float spreadDegrees = 180;  // around the object's up direction
  float gravity = -4;       // world units per second squared
  float particleSize = 0.12f;
  Sprite sprite;
  Color color;
  std::string sortingLayer = "Default";
  int sortingOrder = 0;
  // 0: draws from the scene's random stream. Any other value: a stream of the emitter's own with that seed, so a
  // purely decorative emitter never changes which questions the scene's stream deals next.
  int randomSeed = 0;

 private:
  Random& Draws();

  std::vector<Particle> particles;
  float emitDebt = 0;
  Random ownDraws;
  bool ownDrawsSeeded = false;
};
