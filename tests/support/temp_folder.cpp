// Making and removing a test's own data folder.
#include "support/temp_folder.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Cases that lock a folder against writing would otherwise keep their files from being removed.
void MakeWritable(const fs::path& folder) {
  std::error_code ignored;
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
  for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ignored), end;
       it != end; it.increment(ignored)) {
    if (it->is_directory(ignored)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
}

}  // namespace

TempFolder::TempFolder(const std::string& label) {
  std::string pattern = (fs::temp_directory_path() / ("zibbit-" + label + "-XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // Without a folder of its own a test would write where it stands; it cannot go on.
  if (!mkdtemp(name.data())) throw std::runtime_error("cannot make a temporary folder from " + pattern);
  path = name.data();
}

TempFolder::~TempFolder() {
  MakeWritable(path);
  std::error_code ignored;
  fs::remove_all(path, ignored);
}
