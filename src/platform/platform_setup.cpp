// The one place that knows which components and subsystems make up the platform layer.
#include "platform/platform_setup.h"

#include <cstddef>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/animator.h"
#include "platform/audio_source.h"
#include "platform/audio_system.h"
#include "platform/speech.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/line_renderer.h"
#include "platform/particle_emitter.h"
#include "platform/physics_components.h"
#include "platform/physics_system.h"
#include "platform/registry.h"
#include "platform/renderer.h"
#include "platform/sprite_renderer.h"
#include "platform/text.h"
#include "platform/ui_system.h"
#include "platform/ui_widgets.h"
#include "platform/window.h"

namespace {

// A window's pictures are megabytes each and come and go (read back as a run starts, made ahead, dropped past
// the budget). glibc raises its mapping threshold to the largest block freed, so later rasters came from the
// heap, whose freed space stayed counted against the game: 3 to 5 MB of a full-HD run's peak. A fixed
// threshold gives every raster back when it goes; below a megabyte (the smaller textures and the renderer's
// per-frame buffers) blocks stay in the heap, as mapping them afresh each time made frames late.
void GiveLargeBlocksBack() {
#ifdef __GLIBC__
  constexpr int LARGE_BLOCK_BYTES = 1 << 20;  // mapped on its own from this size up
  mallopt(M_MMAP_THRESHOLD, LARGE_BLOCK_BYTES);
#endif
}

}  // namespace

void RegisterPlatformComponents() {
  Registry& r = Registry::Get();
  r.Add<SpriteRenderer>("SpriteRenderer");
  r.Add<LineRenderer>("LineRenderer");
  r.Add<ParticleEmitter>("ParticleEmitter");
  r.Add<Camera>("Camera");
  r.Add<Text>("Text");
  r.Add<Canvas>("Canvas");
  r.Add<CanvasScaler>("CanvasScaler");
  r.Add<RectTransform>("RectTransform");
  r.Add<CanvasGroup>("CanvasGroup");
  r.Add<Image>("Image");
  r.Add<RawImage>("RawImage");
  r.Add<Button>("Button");
  r.Add<Slider>("Slider");
  r.Add<Animator>("Animator");
  r.Add<AudioSource>("AudioSource");
  r.Add<Rigidbody2D>("Rigidbody2D");
  r.Add<BoxCollider2D>("BoxCollider2D");
  r.Add<TargetJoint2D>("TargetJoint2D");
}

bool InstallPlatformSubsystems(Engine& engine, const PlatformSettings& settings) {
  Renderer::Backend backend = Renderer::Backend::Headless;
  if (!InstallWindow(engine, settings, backend)) return false;
  InstallDrawingAndSound(engine, settings, backend);
  return true;
}

bool InstallWindow(Engine& engine, const PlatformSettings& settings, Renderer::Backend& backend) {
  engine.SetScreenSize(settings.width, settings.height);
  backend = Renderer::Backend::Headless;
  if (settings.headless) return true;
  // The window first: its events and screen size come before everyone else's frame work.
  GiveLargeBlocksBack();
  backend = Renderer::ChooseWindowBackend();  // before SDL video starts, so it can measure in a child process
  auto windowSystem = std::make_unique<WindowSystem>(engine, settings.width, settings.height);
  if (!windowSystem->Ok()) return false;
  engine.AddSubsystem(std::move(windowSystem));
  return true;
}

void InstallDrawingAndSound(Engine& engine, const PlatformSettings& settings, Renderer::Backend backend) {
  const WindowSystem* windowSystem = engine.GetSubsystem<WindowSystem>();
  const WindowHandle window = windowSystem ? windowSystem->Window() : WindowHandle();
  engine.AddSubsystem(std::make_unique<Renderer>(engine, window, backend));
  engine.AddSubsystem(std::make_unique<UiSystem>(engine));
  // The browser may start sound only in answer to a gesture, so its device opens at the first tap or key.
#ifdef __EMSCRIPTEN__
  constexpr AudioSystem::Output SOUND_OUTPUT = AudioSystem::Output::AtFirstInput;
#else
  constexpr AudioSystem::Output SOUND_OUTPUT = AudioSystem::Output::DefaultDevice;
#endif
  engine.AddSubsystem(
      std::make_unique<AudioSystem>(settings.soundDevice ? SOUND_OUTPUT : AudioSystem::Output::Silent));
  engine.AddSubsystem(std::make_unique<Speech>());
  engine.AddSubsystem(std::make_unique<PhysicsSystem>(engine));
}
