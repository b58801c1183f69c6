// One launch of the game: command line, data folder, engine, scenes, the frame loop and the exit code.
#pragma once

// How a launch ends once everything is saved: tearing the engine down piece by piece, or leaving the scene's
// objects, textures, window and sound device for the system to take back at once (the program's own exit only:
// never in a process that goes on, nor where a leak checker would report what was left).
enum class AppExit { TEAR_DOWN, QUICK };

int RunApp(int argc, const char* const* argv, AppExit ending = AppExit::TEAR_DOWN);
