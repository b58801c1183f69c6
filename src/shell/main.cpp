// Zibbit's entry point; everything else lives in the game library.
#include "shell/app.h"

int main(int argc, char** argv) { return RunApp(argc, argv); }
