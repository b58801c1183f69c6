// One launch of the game: command line, data folder, engine, scenes, the frame loop and the exit code.
#pragma once

int RunApp(int argc, const char* const* argv);
