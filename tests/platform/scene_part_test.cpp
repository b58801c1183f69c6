// A part of a scene built into an object of the scene when it is first needed: its objects come after the
// children the object has, refer to the scene by path, and a file that cannot be used is refused by name.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/engine.h"
#include "platform/scene_loader.h"
#include "platform/ui_widgets.h"
#include "support/temp_folder.h"

namespace {

// Each test starts from a freshly loaded scene in which Panel holds one child, Old, and has its
// own folder for the part file. A test writes JSON there, has SceneLoader build it under Panel,
// then reads the result back through the engine.
class ScenePartTest : public testing::Test {
 protected:
  void SetUp() override {
    engine.LoadSceneFromText("Scene", R"({"objects": [{"name": "Panel", "children": [{"name": "Old"}]}]})",
                             "scene.json");
  }

  // The unnamed stream closes at the end of its statement, so the text is on disk before the path
  // is returned. A second call overwrites the same part.json.
  std::string Write(const std::string& text) const {
    const std::string path = folder.Path() + "/part.json";
    std::ofstream(path) << text;
    return path;
  }
  GameObject& Panel() { return *engine.Find("Panel"); }

  const TempFolder folder{"scene-part"};
  Engine engine;
};

TEST_F(ScenePartTest, ItsObjectsFollowTheChildrenThereAndReferToTheScene) {
  const std::string path = Write(R"({"objects": [
    {"name": "Cell", "position": [3, 4], "children": [{"name": "Text"}],
     "components": [{"type": "Button", "target": "Panel", "method": "Tap"}]},
    {"name": "Head"}]})");
  SceneLoader(engine).LoadChildren(path, Panel());
  // Old plus the part's two top-level objects make 3; Text counts under Cell instead. The
  // assertion stops the test before the indexing below could run past the end.
  ASSERT_EQ(Panel().Children().size(), 3u);
  EXPECT_EQ(Panel().Children()[0]->name, "Old");
  EXPECT_EQ(Panel().Children()[1]->name, "Cell");
  EXPECT_EQ(Panel().Children()[2]->name, "Head");
  GameObject* cell = engine.Find("Panel/Cell");
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->localPosition.x, 3);
  EXPECT_EQ(cell->localPosition.y, 4);
  EXPECT_NE(engine.Find("Panel/Cell/Text"), nullptr);
  // The part itself has no object called Panel, so this target can only come from the scene around
  // it.
  EXPECT_EQ(cell->GetComponent<Button>()->target.get(), &Panel());
  EXPECT_EQ(engine.Roots().size(), 1u) << "nothing of the part became a root of the scene";
}

TEST_F(ScenePartTest, AFileThatCannotBeUsedIsRefusedNamingIt) {
  struct Case {
    const char* what;
    const char* text;  // null: no file
    const char* reported;
  };
  for (const Case& c : {Case{"no file", nullptr, "cannot read"},
                        Case{"broken JSON", R"({"objects": [)", "not valid JSON"},
                        Case{"more than objects", R"({"objects": [], "layers": ["UI"]})",
                             "layers: a part of a scene holds objects only"}}) {
    SCOPED_TRACE(c.what);
    // Write never creates none.json, so the null case names a missing file.
    const std::string path = c.text ? Write(c.text) : folder.Path() + "/none.json";
    try {
      SceneLoader(engine).LoadChildren(path, Panel());
      ADD_FAILURE() << "the part was built";
    } catch (const SceneError& e) {
      // Position 0 means the message begins with the full path.
      EXPECT_EQ(std::string(e.what()).find(path), 0u) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.reported), std::string::npos) << e.what();
    }
  }
  // Panel is shared by all three cases, so a count still at 1 shows that no refused part left an
  // object behind.
  EXPECT_EQ(Panel().Children().size(), 1u);
}

}  // namespace
