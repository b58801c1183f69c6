// A test's own data folder: a fresh, empty folder under the system's temporary folder, removed with all it
// holds when the test is done, so no test reads or writes the player's real folders or the working tree.
#pragma once

#include <string>

class TempFolder {
 public:
  // `label` names the folder ("zibbit-<label>-…") for whoever finds one a crashed test left behind.
  explicit TempFolder(const std::string& label);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder, without a trailing '/'.
  const std::string& Path() const { return path; }

 private:
  std::string path;
};
