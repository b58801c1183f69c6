// Calls between the page and the running game: the state dump, where widgets are, late fonts, saving.
#include "platform/web_page.h"

#ifdef __EMSCRIPTEN__

#include <cstdio>
#include <emscripten.h>
#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/renderer.h"
#include "platform/state_dump.h"
#include "platform/text_renderer.h"
#include "platform/ui_system.h"

EM_JS(void, WebPersistDataFolder, (), {
  if (Module.zibbitPersist) Module.zibbitPersist();
});
EM_JS(int, WebDataFolderKept, (), {
  return Module.zibbitStorageKept ? Module.zibbitStorageKept() : 1;
});
EM_JS(void, WebKeepScreenAwake, (bool awake), {
  if (Module.zibbitKeepAwake) Module.zibbitKeepAwake(!!awake);
});
EM_JS(void, WebDownloadFile, (const char* path, const char* name, const char* type), {
  const bytes = FS.readFile(UTF8ToString(path));
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([bytes], {type: UTF8ToString(type)}));
  link.download = UTF8ToString(name);
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
});

extern "C" {

// The same JSON as a script's dump command; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* ZibbitDump() {
  static std::string dump;
  dump = Engine::HasCurrent() ? DumpState(Engine::Current()) : "{}";
  return dump.c_str();
}

// Where a UI object (a name, or a path from a root) is drawn now, as JSON [x, y, width, height] in canvas
// pixels from the top left; "null" when it is not found or not laid out. Tests tap there with the browser's
// own touch and mouse events.
EMSCRIPTEN_KEEPALIVE const char* ZibbitScreenRect(const char* path) {
  static char rect[96];
  GameObject* object = Engine::HasCurrent() ? Engine::Current().Find(path) : nullptr;
  UiSystem* ui = object ? Engine::Current().GetSubsystem<UiSystem>() : nullptr;
  ScreenRect box;
  if (!ui || !ui->ScreenRectOf(*object, box)) return "null";
  snprintf(rect, sizeof rect, "[%.1f, %.1f, %.1f, %.1f]", box.x, box.y, box.w, box.h);
  return rect;
}

// Font files written after start-up: a face missing at its first use stays missing for a text renderer, so
// the renderer gets a fresh one (between frames, when nothing holds its textures).
EMSCRIPTEN_KEEPALIVE void ZibbitFontsAdded() {
  Renderer* renderer = Engine::HasCurrent() ? Engine::Current().GetSubsystem<Renderer>() : nullptr;
  if (!renderer || !renderer->Ready()) return;
  TextRenderer& texts = renderer->Texts();
  std::destroy_at(&texts);
  std::construct_at(&texts, renderer->Sdl());
}

}  // extern "C"

#endif
