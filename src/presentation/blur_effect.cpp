// Places the ghost's parts in world terms, so between snapshots they stay where the last one put them.
#include "presentation/blur_effect.h"

#include <string>

#include "platform/log.h"
#include "platform/sprite_renderer.h"

namespace {
ObjectRef ChildOrWarn(const GameObject& owner, const std::string& name) {
  GameObject* child = owner.FindChild(name);
  if (!child)
    LOG_WARNING(LogCategory::Presentation, "%s has no child \"%s\"; that part of the ghost stays hidden", owner.Path().c_str(),
                name.c_str());
  return ObjectRef(child);
}
}  // namespace

void BlurEffect::Awake() {
  torso = ChildOrWarn(*gameObject, "Torso");
  head = ChildOrWarn(*gameObject, "Head");
  for (size_t i = 0; i < arms.size(); ++i) arms[i] = ChildOrWarn(*gameObject, "Arm" + std::to_string(i + 1));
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
  for (size_t k = 0; k < scaledParts.size(); ++k)
    if (GameObject* part = Part(scaledParts[k])) part->localScale = scales[k];
  for (int i = 0; i < ORGAN_COUNT; ++i) {
    GameObject* part = Part(i);
    if (!part) continue;
    part->SetPosition(positions[i]);
    part->SetRotation(rotations[i].z);
  }
}

void BlurEffect::SetSprite(int organIndex, const Sprite& sprite) {
  GameObject* part = Part(organIndex);
  if (!part) return;
  if (auto* picture = part->GetComponent<SpriteRenderer>()) picture->sprite = sprite;
}
