// The main menu's line that says the scores cannot be saved: shown in the menu's language only while true.
#include "menus/store_notice.h"

#include <filesystem>
#include <functional>
#include <memory>

#include "menus/xml_parser.h"
#include "scenario/game_scene.h"
#include "support/temp_folder.h"

namespace game_scene {
namespace {

namespace fs = std::filesystem;

constexpr const char* NOTICE = "MenuPanel/StoreNotice";
constexpr const char* ENGLISH_NOTICE = "Scores can't be saved on this device";

struct BlockedCase {
  const char* name;
  // Makes saving impossible in the folder and returns the store's path there.
  std::function<std::string(const std::string& folder)> block;
  std::function<void(const std::string& folder)> unblock;
};

// GoogleTest finds this by argument lookup and prints the case by its name; without it a failure
// would show the struct's raw bytes.
void PrintTo(const BlockedCase& blocked, std::ostream* out) { *out << blocked.name; }

class StoreNoticeTest : public GameSceneTest, public testing::WithParamInterface<BlockedCase> {
 protected:
  // Call it before Load, so that the scene starts with this store. The engine takes ownership. The
  // leading :: is needed because inside the fixture Store names the method.
  void UseStoreAt(const std::string& file) { engine.SetStore(std::make_unique<::Store>(file)); }
  const std::string& NoticeText() { return RegisteredField<Ref<XMLParser>>(Game(), "parser")->GameText(StoreNotice::TEXT_KEY); }

  // Must stay declared before folder, which takes its path from it: members are initialised in the
  // order of declaration.
  const TempFolder temp{"notice"};
  const std::string folder = temp.Path();
};

TEST_F(StoreNoticeTest, StaysEmptyWhileTheScoresAreSaved) {
  UseStoreAt(folder + "/zibbit-store.txt");
  Load();
  Frames(3);
  EXPECT_EQ(Label(NOTICE), "");
}

TEST_P(StoreNoticeTest, ShowsInTheMenusLanguageWhileSavingIsImpossibleAndGoesOnceASaveWorks) {
  const BlockedCase& blocked = GetParam();
  UseStoreAt(blocked.block(folder));
  Load({{"Language", 0}});
  EXPECT_EQ(Label(NOTICE), ENGLISH_NOTICE);

  Press("MenuPanel/LanguageButton");
  Frames(1);
  EXPECT_EQ(Label(NOTICE), NoticeText());
  EXPECT_NE(Label(NOTICE), ENGLISH_NOTICE) << "German has its own words";

  blocked.unblock(folder);
  // The notice is expected to go after a save that worked, so Flush has to succeed before the next
  // frame is checked.
  ASSERT_TRUE(Store().Flush());
  Frames(1);
  EXPECT_EQ(Label(NOTICE), "");
}

const BlockedCase BLOCKED_CASES[] = {
    {"StorePathIsAFolder",
     [](const std::string& folder) {
       // The inner folder keeps the one at the store's path from being empty, so it can neither be
       // written as a file nor cleared away by a plain remove.
       fs::create_directories(folder + "/zibbit-store.txt/inside");
       return folder + "/zibbit-store.txt";
     },
     [](const std::string& folder) { fs::remove_all(folder + "/zibbit-store.txt"); }},
    {"DataFolderIsMissing", [](const std::string& folder) { return folder + "/absent/zibbit-store.txt"; },
     [](const std::string& folder) { fs::create_directory(folder + "/absent"); }},
};

// The case names become part of the test names, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Blocked, StoreNoticeTest, testing::ValuesIn(BLOCKED_CASES),
                         [](const testing::TestParamInfo<BlockedCase>& info) { return info.param.name; });

}  // namespace
}  // namespace game_scene
