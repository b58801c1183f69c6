// A part of the engine that hooks into the frame: window and input, UI, physics, animation, drawing, audio.
#pragma once

class Deadline;
class GameObject;

class Subsystem {
 public:
  virtual ~Subsystem() = default;
  // After this frame's input has been read: window events, UI clicks.
  virtual void BeginFrame() {}
  // Before each physics step's FixedUpdate calls: push transforms to bodies.
  virtual void BeforePhysicsStep() {}
  // After FixedUpdate: step the world, pull transforms, report contacts. dt is the fixed step.
  virtual void PhysicsStep(float dt) { (void)dt; }
  // After every component's frame step: animation.
  virtual void AfterUpdate() {}
  // Before the scene's objects are torn down for a scene load.
  virtual void BeforeSceneUnload() {}
  // An object (and its components) is about to be freed.
  virtual void OnObjectDestroyed(GameObject& object) { (void)object; }
  // In a frame that loads a scene, before it is drawn: what the drawing will need (labels laid out, their
  // runs made) made ahead, until the deadline; true while some is left, to be called again.
  virtual bool PrepareRender(const Deadline& deadline) {
    (void)deadline;
    return false;
  }
  // Work that a browser gives turns of their own between frames, once a frame is over, until the deadline; true
  // while some is left. Never asked for elsewhere.
  virtual bool HasWorkBetweenFrames() const { return false; }
  virtual bool WorkBetweenFrames(const Deadline& deadline) {
    (void)deadline;
    return false;
  }
  // Draw and present the frame.
  virtual void Render() {}
  // Last thing in a frame: audio streaming.
  virtual void EndFrame() {}
};
