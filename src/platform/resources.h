// Game resources (scenes, languages, pictures, sounds) by name, read through SDL_RWops so the same
// code reads from a folder, an Android APK or a web bundle.
#pragma once

#include <string>

namespace Resources {

// The folder that holds scenes/, lang/, sprites/ and sounds/.
void SetRoot(const std::string& folder);
const std::string& Root();
// Finds the resources next to the binary when installed, else the source tree's folder.
std::string DefaultRoot(const char* argv0);
// "lang/ENG.xml" -> full path; absolute paths are kept.
std::string Path(const std::string& name);
bool ReadText(const std::string& name, std::string& out);
bool Exists(const std::string& name);

}  // namespace Resources
