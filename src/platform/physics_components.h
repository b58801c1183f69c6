// 2D physics on the scene: rigid bodies, box colliders and the target joint. The physics subsystem keeps
// Box2D in step with these fields: it reads them before each step and writes them back after it.
#pragma once

#include "platform/component.h"

class Rigidbody2D : public Component {
 public:
  enum class BodyType { Dynamic = 0, Kinematic = 1, Static = 2 };
  static constexpr FieldRule<BodyType> BODY_TYPE{
      [](const BodyType& type) { return type == BodyType::Dynamic || type == BodyType::Kinematic || type == BodyType::Static; },
      "0 dynamic, 1 kinematic or 2 static"};
  static void Reflect(TypeBuilder<Rigidbody2D>& t) {
    t.Field("bodyType", &Rigidbody2D::bodyType, BODY_TYPE)
        .Field("velocity", &Rigidbody2D::velocity, FINITE_VECTOR)
        .Field("angularVelocity", &Rigidbody2D::angularVelocity, FINITE_NUMBER)
        .Field("mass", &Rigidbody2D::mass, POSITIVE_NUMBER)
        .Field("gravityScale", &Rigidbody2D::gravityScale, FINITE_NUMBER)
        .Field("linearDrag", &Rigidbody2D::linearDrag, ZERO_OR_MORE)
        .Field("angularDrag", &Rigidbody2D::angularDrag, ZERO_OR_MORE)
        .Field("freezeRotation", &Rigidbody2D::freezeRotation);
  }
  // Hands the body to the physics subsystem, which makes it in Box2D before the next step.
  void Awake() override;
  BodyType bodyType = BodyType::Dynamic;
  Vector2 velocity;           // world units per second
  float angularVelocity = 0;  // degrees per second, counter-clockwise
  float mass = 1;
  float gravityScale = 1;
  float linearDrag = 0;
  float angularDrag = 0.05f;
  bool freezeRotation = false;
};

// A box in the object's local space: scaled and turned with the object, attached to the nearest body
// on the object or above it.
class BoxCollider2D : public Component {
 public:
  static void Reflect(TypeBuilder<BoxCollider2D>& t) {
    t.Field("size", &BoxCollider2D::size).Field("offset", &BoxCollider2D::offset).Field("isTrigger", &BoxCollider2D::isTrigger);
  }
  // Hands the box to the physics subsystem; during a scene load a box without area refuses the scene.
  void Awake() override;
  Vector2 size{1, 1};
  Vector2 offset;
  bool isTrigger = false;
};

// Pulls an anchor point of the body on its object towards a world target with a spring.
class TargetJoint2D : public Component {
 public:
  static void Reflect(TypeBuilder<TargetJoint2D>& t) {
    t.Field("target", &TargetJoint2D::target, FINITE_POINT)
        .Field("anchor", &TargetJoint2D::anchor, FINITE_POINT)
        .Field("frequency", &TargetJoint2D::frequency, ZERO_OR_MORE)
        .Field("dampingRatio", &TargetJoint2D::dampingRatio, ZERO_OR_MORE)
        .Field("maxForce", &TargetJoint2D::maxForce, ZERO_OR_MORE);
  }
  // Hands the joint to the physics subsystem; it acts while enabled and the object carries a Rigidbody2D.
  void Awake() override;
  Vector2 target;             // world
  Vector2 anchor;             // in the body's local space
  float frequency = 5;        // Hz
  float dampingRatio = 1;
  float maxForce = 1000;      // newtons
};
