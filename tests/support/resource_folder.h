// A test's own resources: a temporary folder the game reads its resources from while this lives; the root it
// read from before comes back after.
#pragma once

#include <string>

#include "support/temp_folder.h"

class ResourceFolder {
 public:
  explicit ResourceFolder(const std::string& label);
  ~ResourceFolder();
  ResourceFolder(const ResourceFolder&) = delete;
  ResourceFolder& operator=(const ResourceFolder&) = delete;

  const std::string& Path() const { return folder.Path(); }

 private:
  TempFolder folder;
  std::string savedRoot;
};
