// The robot's motion-blur ghost: six pictures that the robot puts into the pose it had a moment ago.
#pragma once

#include <array>

#include "platform/component.h"

class BlurEffect : public Component {
 public:
  static constexpr int ORGAN_COUNT = 6;  // torso, head, arm 1 to 4

  static void Reflect(TypeBuilder<BlurEffect>& t) {
    t.Field("head", &BlurEffect::head).Field("arms", &BlurEffect::arms).Field("torso", &BlurEffect::torso);
  }

  // Finds the children "Head", "Arm1" to "Arm4" and "Torso".
  void Awake() override;

  // World positions and rotations (z is the 2D angle, degrees) of the six parts in organ order; local scales
  // of the torso, arm 3 and arm 4. The other parts keep their scale.
  void SetEffectTransformations(const std::array<Vector3, ORGAN_COUNT>& positions,
                                const std::array<Vector3, ORGAN_COUNT>& rotations,
                                const std::array<Vector3, 3>& scales);
  // 0 torso, 1 head, 2 to 5 arms 1 to 4; any other index changes nothing.
  void SetSprite(int organIndex, const Sprite& sprite);

  ObjectRef head;
  std::array<ObjectRef, 4> arms;
  ObjectRef torso;

 private:
  GameObject* Part(int organIndex) const;
};
