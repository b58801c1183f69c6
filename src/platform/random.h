// Seeded random draws: integers from [min, max), floats from [min, max] with both ends.
#pragma once

#include <cstdint>
#include <random>

class Random {
 public:
  explicit Random(uint64_t seed = 1) : engine(seed) {}
  void Seed(uint64_t seed) { engine.seed(seed); }
  // Uniform over [min, max); an empty or reversed range yields min.
  int Int(int min, int max);
  // Uniform over [min, max], both ends included; a reversed range yields min.
  float Float(float min, float max);
  // 0 or 1.
  int Coin() { return Int(0, 2); }

 private:
  std::mt19937_64 engine;
};
