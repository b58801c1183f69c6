// Pointing the game's resources at a test's own folder and back.
#include "support/resource_folder.h"

#include "platform/resources.h"

ResourceFolder::ResourceFolder(const std::string& label) : folder(label), savedRoot(Resources::Root()) {
  Resources::SetRoot(folder.Path());
}

ResourceFolder::~ResourceFolder() { Resources::SetRoot(savedRoot); }
