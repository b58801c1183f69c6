// Whole launches with the pictures' disk cache: a warm launch draws what a cold one drew, and a damaged or
// unwritable cache only costs the time of rasterising again.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdlib.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Runs the game binary as a child process, once or several times per test, and compares the PNG
// screenshots byte for byte. Each launch goes through FirstFrame, which returns the picture and
// replaces `output` with that launch's log, so log checks must come right after the launch they
// concern. The tests start with a launch on an empty cache as the reference, then change the cache
// or its path and launch again.
class PictureCacheLaunchTest : public testing::Test {
 protected:
  void SetUp() override { cache = dir + "/cache"; }

  // The first menu frame's picture; the launch's output goes to `output`.
  std::string FirstFrame(const std::string& cacheDir, const std::string& name) {
    const std::string png = dir + "/" + name + ".png";
    // The 60-second timeout turns a hung launch into a non-zero exit status, which the check below
    // reports along with the log.
    const std::string command = "timeout 60 env ZIBBIT_CACHE_DIR=" + cacheDir + " " + ZIBBIT_BINARY +
                                " --headless --data-dir " + dir + "/data --frames 2 --screenshot " + png + " > " +
                                dir + "/out.txt 2>&1";
    const int status = std::system(command.c_str());
    output = Read(dir + "/out.txt");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    return Read(png);
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Empty when the folder does not exist. The order is whatever the directory iterator gives, not
  // sorted.
  std::vector<fs::path> Entries() const {
    std::vector<fs::path> entries;
    if (fs::is_directory(cache))
      for (const auto& entry : fs::directory_iterator(cache)) entries.push_back(entry.path());
    return entries;
  }

  // Must stay above `dir`: members are initialised in declaration order, and `dir` takes its path
  // from this one.
  const TempFolder temp{"picture-cache"};
  const std::string dir = temp.Path();
  std::string cache;
  std::string output;
};

TEST_F(PictureCacheLaunchTest, AWarmLaunchDrawsTheColdLaunchsFirstFramePixelForPixel) {
  const std::string cold = FirstFrame(cache, "cold");
  ASSERT_FALSE(cold.empty()) << output;
  const size_t kept = Entries().size();
  EXPECT_GT(kept, 10u) << "the menu's pictures were not kept";
  const auto written = fs::last_write_time(Entries().front());
  EXPECT_EQ(FirstFrame(cache, "warm"), cold);
  EXPECT_EQ(Entries().size(), kept);
  EXPECT_EQ(fs::last_write_time(Entries().front()), written) << "a warm launch rewrote its cache";
}

TEST_F(PictureCacheLaunchTest, TruncatedEntriesAreRebuiltWithALogLine) {
  const std::string cold = FirstFrame(cache, "cold");
  // Halving leaves each entry present but incomplete, so the next launch meets damaged files
  // rather than missing ones.
  for (const fs::path& entry : Entries()) fs::resize_file(entry, fs::file_size(entry) / 2);
  EXPECT_EQ(FirstFrame(cache, "damaged"), cold);
  EXPECT_NE(output.find("is cut short; rasterising the picture again"), std::string::npos) << output;
  // Rebuilt: the next launch finds every entry sound again.
  EXPECT_EQ(FirstFrame(cache, "again"), cold);
  EXPECT_EQ(output.find("rasterising the picture again"), std::string::npos) << output;
}

TEST_F(PictureCacheLaunchTest, ACacheFolderThatCannotBeMadeOnlyCostsTime) {
  const std::string cold = FirstFrame(cache, "cold");
  // A plain file as the parent makes creating the folder below it fail whatever the user's
  // permissions, even for root.
  std::ofstream(dir + "/a-file") << "not a folder";
  EXPECT_EQ(FirstFrame(dir + "/a-file/cache", "unwritable"), cold);
  EXPECT_NE(output.find("cannot keep pictures in"), std::string::npos) << output;
}

}  // namespace
