// The real game scene over a data folder of its own, so a test can write the options a child has switched on.
#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "options/player_options.h"
#include "scenario/game_scene.h"
#include "support/temp_folder.h"

namespace game_scene {

class OptionsSceneTest : public GameSceneTest {
 protected:
  void SetUp() override { UseDataFolder(); }

  // A fresh store object over the folder, as a new launch of the game reads it.
  void UseDataFolder() { engine.SetStore(std::make_unique<::Store>(folder + "/zibbit-store.txt")); }
  // The options file as the game would have written it ("LargerButtons=1\n"), read at the next load.
  void WriteOptions(const std::string& lines) {
    std::ofstream(folder + "/" + PlayerOptions::FILE_NAME) << lines;
    UseDataFolder();
  }
  std::string OptionsFile() {
    std::ifstream file(folder + "/" + PlayerOptions::FILE_NAME);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  const TempFolder temp{"options"};
  const std::string folder = temp.Path();
};

}  // namespace game_scene
