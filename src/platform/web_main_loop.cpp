// One game frame per animation frame of the page; the page hears of the first frame and of the end.
#include "platform/web_main_loop.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>
#include <utility>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/renderer.h"

// The page's hooks, when it has them: the first frame is drawn; every picture of the screen is in, so the loading
// screen can go without showing stand-ins for pictures still being made; a message comes at the end.
EM_JS(void, TellPageFirstFrame, (), {
  if (Module.zibbitFirstFrame) Module.zibbitFirstFrame();
});
EM_JS(void, TellPagePicturesIn, (), {
  if (Module.zibbitPicturesIn) Module.zibbitPicturesIn();
});
EM_JS(void, TellPageEnded, (int exitCode), {
  if (Module.zibbitEnded) Module.zibbitEnded(exitCode);
});

namespace {

std::function<int()> frameStep;
bool firstFrameDone = false;
bool picturesInTold = false;
double firstFrameMs = 0;
// A slow device still loses the loading screen within a second of its first frame.
constexpr double MAX_WAIT_FOR_PICTURES_MS = 1000;

// Between animation frames, or as soon as the browser allows; changed only when it changes. The loop's timing
// is read, not remembered: SDL sets it too (to timeouts) as its renderer sets up the swap interval.
void PaceByAnimationFrames(bool byFrames) {
  int mode = 0;
  int value = 0;
  emscripten_get_main_loop_timing(&mode, &value);
  if (byFrames && mode != EM_TIMING_RAF) {
    emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
  } else if (!byFrames && mode != EM_TIMING_SETIMMEDIATE) {
    emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
  }
}

bool PicturesIn(Engine& engine) {
  const Renderer* renderer = engine.GetSubsystem<Renderer>();
  const bool waitedEnough = emscripten_get_now() - firstFrameMs >= MAX_WAIT_FOR_PICTURES_MS;
  return !renderer || renderer->ShowsEveryPicture() || waitedEnough;
}

void BrowserFrame() {
  Engine& engine = Engine::Current();
  // The page's animation frames pace the game; the window's own pacing would spin on the only thread.
  engine.Time().targetFrameRate = 0;
  const int exitCode = frameStep();
  // Steps of start-up draw nothing, nor do a frame's parts before its last: the page learns of the first frame
  // the game has drawn.
  if (!firstFrameDone && engine.Time().frameCount > 0 && !engine.FrameUnderWay()) {
    firstFrameDone = true;
    firstFrameMs = emscripten_get_now();
    TellPageFirstFrame();
  }
  if (firstFrameDone && !picturesInTold && !engine.FrameUnderWay() && PicturesIn(engine)) {
    picturesInTold = true;
    TellPagePicturesIn();
  }
  PaceByAnimationFrames(exitCode != WEB_RUN_AGAIN_SOON);
  if (exitCode == WEB_KEEP_RUNNING || exitCode == WEB_RUN_AGAIN_SOON) return;
  emscripten_cancel_main_loop();
  LOG_INFO(LogCategory::Web, "the game ended with exit code %d", exitCode);
  TellPageEnded(exitCode);
}

}  // namespace

bool WebFirstScreenWhole() { return picturesInTold; }

void WebRunMainLoop(std::function<int()> step) {
  frameStep = std::move(step);
  emscripten_set_main_loop(BrowserFrame, 0, 1);
}

#endif
