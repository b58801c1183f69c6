// Places the ghost's parts in world terms, so between snapshots they stay where the last one put them.
#include "presentation/blur_effect.h"

#include <array>

#include "platform/require.h"
#include "platform/sprite_renderer.h"

namespace {
constexpr std::array<const char*, BlurEffect::ORGAN_COUNT> PART_NAMES{"Torso", "Head", "Arm1",
                                                                      "Arm2",  "Arm3", "Arm4"};
}  // namespace

void BlurEffect::Awake() {
  const std::array<ObjectRef*, ORGAN_COUNT> parts{&torso, &head, &arms[0], &arms[1], &arms[2], &arms[3]};
  for (size_t k = 0; k < parts.size(); ++k) {
    *parts[k] = RequireChild(*this, PART_NAMES[k]);
    Require<SpriteRenderer>(*this, PART_NAMES[k]);  // each part wears its organ's sprite
  }
}

GameObject* BlurEffect::Part(int organIndex) const {
  if (organIndex == 0) return torso.get();
  if (organIndex == 1) return head.get();
  if (organIndex >= 2 && organIndex < ORGAN_COUNT) return arms[organIndex - 2].get();
  return nullptr;
}

void BlurEffect::SetEffectTransformations(const std::array<Vector3, ORGAN_COUNT>& positions,
                                          const std::array<Vector3, ORGAN_COUNT>& rotations,
                                          const std::array<Vector3, 3>& scales) {
  // Scales go first: were a part ever nested under another, its world pose would still come out exact.
  const std::array<int, 3> scaledParts{0, 4, 5};
  for (size_t k = 0; k < scaledParts.size(); ++k) Part(scaledParts[k])->localScale = scales[k];
  for (int i = 0; i < ORGAN_COUNT; ++i) {
    GameObject* part = Part(i);
    part->SetPosition(positions[i]);
    part->SetRotation(rotations[i].z);
  }
}

void BlurEffect::SetSprite(int organIndex, const Sprite& sprite) {
  GameObject* part = Part(organIndex);
  if (!part) return;  // not one of the six organs
  part->GetComponent<SpriteRenderer>()->sprite = sprite;
}
