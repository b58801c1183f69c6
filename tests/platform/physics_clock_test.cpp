// Box2D's own step timing is switched off in the game: its clock reads cost more than the steps of a run.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

TEST(PhysicsClock, BoxTwoDTimesNothingAndBodiesStillFall) {
  b2Timer timer;
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(timer.GetMilliseconds(), 0.0f);

  b2World world({0, -10});
  b2BodyDef def;
  def.type = b2_dynamicBody;
  b2Body* body = world.CreateBody(&def);
  b2PolygonShape box;
  box.SetAsBox(0.5f, 0.5f);
  body->CreateFixture(&box, 1);
  for (int step = 0; step < 60; ++step) world.Step(1 / 60.0f, 8, 3);
  EXPECT_NEAR(body->GetPosition().y, -5.0f, 0.3f);  // a second of free fall
  EXPECT_EQ(world.GetProfile().step, 0.0f);
}

}  // namespace
