// Checks what a launch sets up around the engine: the headless drivers and where the user's data is kept.
#include "platform/environment.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/log.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Puts the named variables back as they were, so the other tests keep their headless drivers and home.
class EnvironmentTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name :
         {"SDL_VIDEODRIVER", "SDL_RENDER_DRIVER", "ALSOFT_DRIVERS", "HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
      const char* value = getenv(name);
      saved[name] = value ? std::optional<std::string>(value) : std::nullopt;
    }
    Log::ClearCaptured();
  }
  void TearDown() override {
    for (const auto& [name, value] : saved) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }
  static std::string Get(const char* name) {
    const char* value = getenv(name);
    return value ? value : "(unset)";
  }

  std::map<std::string, std::optional<std::string>> saved;
  const TempFolder temp{"environment"};
  const std::string folder = temp.Path();
};

TEST_F(EnvironmentTest, HeadlessDriversFollowTheOptions) {
  struct Case {
    HeadlessOptions options;
    const char* video;
    const char* render;
    const char* sound;
  };
  const Case cases[] = {
      {{}, "dummy", "software", "null"},
      {{.keepDisplay = true}, "x11", "opengl", "null"},
      {{.noSoundBackend = true}, "dummy", "software", "none"},
  };
  for (const Case& c : cases) {
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_RENDER_DRIVER", "opengl", 1);
    setenv("ALSOFT_DRIVERS", "alsa", 1);
    setenv("XDG_CACHE_HOME", "/root/.cache", 1);
    PrepareHeadlessEnvironment(c.options);
    EXPECT_EQ(Get("SDL_VIDEODRIVER"), c.video);
    EXPECT_EQ(Get("SDL_RENDER_DRIVER"), c.render);
    EXPECT_EQ(Get("ALSOFT_DRIVERS"), c.sound);
    EXPECT_EQ(Get("XDG_CACHE_HOME"), HEADLESS_CACHE_FOLDER);
  }
}

TEST_F(EnvironmentTest, TheDataFolderIsMadeInTheUsersDataFolder) {
  setenv("XDG_DATA_HOME", folder.c_str(), 1);
  const std::string data = UserDataFolder();
  // Where every earlier launch kept its scores; no trailing '/', so file names join with one.
  EXPECT_EQ(data, folder + "/Zibbit/zibbit");
  EXPECT_TRUE(fs::is_directory(data));
}

TEST_F(EnvironmentTest, WithoutAHomeTheDataStaysInTheCurrentFolderAndSaysSo) {
  unsetenv("HOME");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(UserDataFolder(), ".");
  EXPECT_NE(Log::Captured().find("no user data folder"), std::string::npos) << Log::Captured();
}

}  // namespace
