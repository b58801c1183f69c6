// Zibbit's entry point; everything else lives in the game library.
#include "shell/app.h"

// A sanitizer's leak check would report the objects a quick exit leaves to the system.
#if defined(__SANITIZE_ADDRESS__)
constexpr AppExit ENDING = AppExit::TEAR_DOWN;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
constexpr AppExit ENDING = AppExit::TEAR_DOWN;
#else
constexpr AppExit ENDING = AppExit::QUICK;
#endif
#else
constexpr AppExit ENDING = AppExit::QUICK;
#endif

int main(int argc, char** argv) { return RunApp(argc, argv, ENDING); }
