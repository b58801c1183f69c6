// Small value types shared by the engine and the game: vectors, colours and a few helpers.
#pragma once

#include <cmath>
#include <string>

struct Vector2 {
  float x = 0;
  float y = 0;
};

struct Vector3 {
  float x = 0;
  float y = 0;
  float z = 0;

  Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  bool operator==(const Vector3& o) const = default;
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

// Colour channels from 0 to 1.
struct Color {
  float r = 1;
  float g = 1;
  float b = 1;
  float a = 1;
  bool operator==(const Color& o) const = default;
};

inline float Lerp(float from, float to, float t) { return from + (to - from) * t; }
inline float Clamp01(float t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }
inline bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Wraps an angle in degrees into (-180, 180].
inline float SignedAngle(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  if (a > 180.0f) a -= 360.0f;
  if (a <= -180.0f) a += 360.0f;
  return a;
}

// A picture by resource name, e.g. "robot_torso#3" (colour set 3 of robot_torso.svg).
struct Sprite {
  std::string name;
  bool operator==(const Sprite& o) const = default;
  bool Empty() const { return name.empty(); }
};

// A sound by resource name, e.g. "click.wav".
struct AudioClip {
  std::string name;
  bool operator==(const AudioClip& o) const = default;
  bool Empty() const { return name.empty(); }
};
