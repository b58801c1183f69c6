// Draws implemented on raw 64-bit output, so results are the same with every standard library.
#include "platform/random.h"

int Random::Int(int min, int max) {
  if (max <= min) return min;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  return static_cast<int>(min + static_cast<int64_t>(engine() % span));
}

float Random::Float(float min, float max) {
  if (max <= min) return min;
  // 2^53 - 1 steps reach both ends exactly.
  double unit = static_cast<double>(engine() >> 11) / static_cast<double>((uint64_t{1} << 53) - 1);
  return static_cast<float>(min + (static_cast<double>(max) - min) * unit);
}
