// The browser's side of the frame loop: the game's frame handed to the page's animation frames.
#pragma once

#ifdef __EMSCRIPTEN__

#include <functional>

// What a frame step returns while the game goes on; any other value is the exit code it ended with.
inline constexpr int WEB_KEEP_RUNNING = -1;
// What a step of start-up, or a part of a long frame, returns: the next one runs as soon as the browser has
// had a turn (painted, handled input), not at the next animation frame, so the start is cut into short tasks
// without waiting between them.
inline constexpr int WEB_RUN_AGAIN_SOON = -2;

// True once the page has been told that the first screen shows every picture (or has waited long enough for
// it): until then its pictures may be made turn after turn, under the page's loading screen.
bool WebFirstScreenWhole();

// Runs `step` once per animation frame (or sooner, see above) until it returns an exit code. Never returns: the browser owns the
// loop from here, and the caller's stack (where the engine lives) is kept, not unwound.
void WebRunMainLoop(std::function<int()> step);

#endif
