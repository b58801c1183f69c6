// Calls between the web page and the game: saving the data folder to the browser's storage, the wake lock.
#pragma once

#ifdef __EMSCRIPTEN__

// Copies the data folder to IndexedDB soon (the page coalesces calls); its files live in memory until then.
extern "C" void WebPersistDataFolder();  // JavaScript, in web_page.cpp
// 0 while the browser's storage failed the last read or copy (storage blocked, or full), else 1.
extern "C" int WebDataFolderKept();  // JavaScript, in web_page.cpp
// Holds the page's screen wake lock (and tells the page a run is on) or lets it go.
extern "C" void WebKeepScreenAwake(bool awake);  // JavaScript, in web_page.cpp
// Hands a file of the page's memory to the browser as a download named `name`.
extern "C" void WebDownloadFile(const char* path, const char* name, const char* type);  // JavaScript

#endif
