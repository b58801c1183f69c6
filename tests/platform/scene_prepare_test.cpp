// Scene files read and parsed ahead of their load: the load builds what was read then, once, and a file that
// cannot be prepared is reported by the load just as without preparing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine.h"
#include "platform/scene_loader.h"
#include "support/temp_folder.h"

namespace {

class ScenePrepareTest : public testing::Test {
 protected:
  void SetUp() override { engine.AddScene("Scene", Path("scene.json")); }

  std::string Path(const std::string& name) const { return folder.Path() + "/" + name; }
  void Write(const std::string& name, const std::string& text) const { std::ofstream(Path(name)) << text; }
  // The scene file holding one object and including a second file that holds another.
  void WriteScene(const std::string& inScene, const std::string& inIncluded) const {
    Write("scene.json", R"({"objects": [{"name": ")" + inScene + R"("}], "include": [")" + Path("part.json") +
                            R"("]})");
    Write("part.json", R"({"objects": [{"name": ")" + inIncluded + R"("}]})");
  }
  bool Has(const char* name) { return engine.Find(name) != nullptr; }

  const TempFolder folder{"prepare"};
  Engine engine;
};

TEST_F(ScenePrepareTest, TheLoadBuildsTheFilesAsPreparedAndTheNextLoadReadsThemAgain) {
  WriteScene("Prepared", "PreparedPart");
  ASSERT_TRUE(SceneLoader::Prepare(Path("scene.json")));
  WriteScene("Rewritten", "RewrittenPart");

  engine.LoadSceneNow(0);
  EXPECT_TRUE(Has("Prepared") && Has("PreparedPart"));
  EXPECT_FALSE(Has("Rewritten") || Has("RewrittenPart"));

  engine.LoadSceneNow(0);
  EXPECT_TRUE(Has("Rewritten") && Has("RewrittenPart"));
  EXPECT_FALSE(Has("Prepared") || Has("PreparedPart"));
}

TEST_F(ScenePrepareTest, AFileThatCannotBePreparedIsReportedByTheLoad) {
  struct Case {
    const char* what;
    const char* part;  // the included file's text; null: the file is missing
    const char* reported;
  };
  for (const Case& c : {Case{"broken JSON", "{\"objects\": [", "not valid JSON"},
                        Case{"a missing include", nullptr, "cannot read"}}) {
    SCOPED_TRACE(c.what);
    WriteScene("Scene", "Part");
    if (c.part) Write("part.json", c.part);
    else std::filesystem::remove(Path("part.json"));
    EXPECT_FALSE(SceneLoader::Prepare(Path("scene.json")));
    try {
      engine.LoadSceneNow(0);
      ADD_FAILURE() << "the load went ahead";
    } catch (const SceneError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reported), std::string::npos) << e.what();
    }
  }
}

}  // namespace
