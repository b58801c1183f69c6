// The layers hold: the game's folders include no header of the libraries behind the engine, and the engine
// includes no game header. The compiler cannot refuse such an include, because those libraries install their
// headers in its default search path, so the sources are read instead.
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> GAME_FOLDERS = {"store", "run",          "questions", "robot",
                                               "menus", "presentation", "shell"};
// SDL and its add-ons, OpenAL, Box2D, pugixml, vorbis and ogg, libunibreak.
const std::vector<std::string> ENGINE_LIBRARY_PREFIXES = {
    "SDL", "AL/", "box2d/", "pugi", "vorbis/", "ogg/", "linebreak", "unibreak", "wordbreak", "graphemebreak"};

// The header an #include line names, or "" for any other line.
std::string IncludedHeader(const std::string& line) {
  static const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
  std::smatch match;
  return std::regex_search(line, match, include) ? match[1].str() : std::string();
}

bool IsEngineLibraryHeader(const std::string& header) {
  for (const std::string& prefix : ENGINE_LIBRARY_PREFIXES)
    if (header.rfind(prefix, 0) == 0) return true;
  return false;
}

bool IsGameHeader(const std::string& header) {
  for (const std::string& folder : GAME_FOLDERS)
    if (header.rfind(folder + "/", 0) == 0) return true;
  return false;
}

struct Scan {
  int files = 0;
  std::vector<std::string> offences;  // "file:line: header"
};

// Every include of a header that `forbidden` picks, in the C++ files under src/FOLDER.
Scan ScanFolder(const std::string& folder, bool (*forbidden)(const std::string&)) {
  Scan scan;
  const fs::path root = fs::path(ZIBBIT_SOURCE_DIR) / "src" / folder;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string extension = entry.path().extension().string();
    if (extension != ".cpp" && extension != ".h") continue;
    ++scan.files;
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      const std::string header = IncludedHeader(line);
      if (!header.empty() && forbidden(header))
        scan.offences.push_back(entry.path().string() + ":" + std::to_string(number) + ": " + header);
    }
  }
  return scan;
}

std::string Listed(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(LayersTest, IncludeLinesAreReadAsTheCompilerReadsThem) {
  struct Case {
    const char* line;
    const char* header;
    bool engineLibrary;
  };
  const Case cases[] = {
      {"#include <SDL2/SDL.h>", "SDL2/SDL.h", true},
      {"  #  include <SDL_image.h>  // through SDL's own folder", "SDL_image.h", true},
      {"#include <AL/alc.h>", "AL/alc.h", true},
      {"#include <box2d/box2d.h>", "box2d/box2d.h", true},
      {"#include \"pugixml.hpp\"", "pugixml.hpp", true},
      {"#include <vorbis/vorbisfile.h>", "vorbis/vorbisfile.h", true},
      {"#include <linebreak.h>", "linebreak.h", true},
      {"#include \"platform/log.h\"", "platform/log.h", false},
      {"#include <string>", "string", false},
      {"// #include <SDL2/SDL.h> is only mentioned here", "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IncludedHeader(c.line), c.header) << c.line;
    EXPECT_EQ(IsEngineLibraryHeader(c.header), c.engineLibrary) << c.line;
  }
  EXPECT_TRUE(IsGameHeader("menus/xml_parser.h"));
  EXPECT_FALSE(IsGameHeader("platform/store.h")) << "the engine's store is not the game's store/ folder";
}

TEST(LayersTest, GameFoldersIncludeNoHeaderOfTheEngineLibraries) {
  for (const std::string& folder : GAME_FOLDERS) {
    const Scan scan = ScanFolder(folder, IsEngineLibraryHeader);
    EXPECT_GT(scan.files, 0) << "src/" << folder << " was not found";
    EXPECT_TRUE(scan.offences.empty()) << "game code reaches past the engine:\n" << Listed(scan.offences);
  }
}

TEST(LayersTest, TheEngineIncludesNoGameHeader) {
  const Scan scan = ScanFolder("platform", IsGameHeader);
  EXPECT_GT(scan.files, 0);
  EXPECT_TRUE(scan.offences.empty()) << "the engine depends on the game:\n" << Listed(scan.offences);
}

}  // namespace
