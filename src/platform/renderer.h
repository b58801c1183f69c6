// Draws each frame: the world through its cameras, then the UI overlay; writes screenshots.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math_types.h"
#include "platform/screen_geometry.h"
#include "platform/screen_rect.h"
#include "platform/sprite_cache.h"
#include "platform/subsystem.h"
#include "platform/text.h"
#include "platform/window.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
class Camera;
class Component;
class Deadline;
class Engine;
class LineRenderer;
class ParticleEmitter;
class SpriteRenderer;
class TextRenderer;

struct TextStyle {
  float size = 32;  // pixels
  Color color;
  Text::Alignment alignment = Text::Alignment::MiddleCenter;
  bool bold = false;
  bool bestFit = true;  // shrink to fit the box (never grow)
  float minSize = 10;
  Color outlineColor{0, 0, 0, 0};
  float outlineWidth = 0;  // pixels
  bool wrap = true;        // break lines where the script allows (see LineBreaker) to fit the width
};

class Renderer : public Subsystem {
 public:
  // Which SDL renderer draws a window.
  enum class Backend { Headless, Software, Accelerated };

  // Where the renderer choice can be forced: "software" or "accelerated".
  static constexpr const char* BACKEND_VARIABLE = "ZIBBIT_RENDERER";

  // No window: headless, drawing into an offscreen surface of the engine's screen size, and only the frames
  // that are captured. A window: drawn by ChooseWindowBackend()'s pick.
  Renderer(Engine& engine, WindowHandle window);
  // A window drawn by the given backend (Headless means the same as Software here).
  Renderer(Engine& engine, WindowHandle window, Backend windowBackend);
  // The renderer that suits this machine's window: BACKEND_VARIABLE, else measured (OpenGL on the CPU ->
  // software). Called before SDL video starts, the measurement runs in a short-lived child process and costs
  // no memory here.
  static Backend ChooseWindowBackend();
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // False when no SDL renderer could be made (logged); the renderer then draws nothing.
  bool Ready() const { return sdl != nullptr; }
  Backend GetBackend() const { return backend; }

  // The labels of the frame laid out and their runs made, label by label until the deadline; true while some
  // are left. Only for a frame that Render will draw.
  bool PrepareRender(const Deadline& deadline) override;
  void Render() override;
  // The bands of a picture made between frames (see SpriteCache::LimitRasterTimePerFrame).
  bool HasWorkBetweenFrames() const override;
  bool WorkBetweenFrames(const Deadline& deadline) override;
  // The last frame drawn showed every picture it asked for: none was left out for a later frame.
  bool ShowsEveryPicture() const { return framesDrawn > 0 && !picturesLeftOut; }

  // Drawn after the world in every frame that is drawn (the UI system registers itself here).
  void SetOverlay(std::function<void(Renderer&)> drawer);
  // True while a frame is being drawn (inside Render()).
  bool Drawing() const;
  // A picture stretched into dst, tinted (colour mod + alpha), turned by angleDegrees COUNTER-clockwise about
  // dst's point (pivotX, pivotY) given as fractions of dst (0,0 = top left). A missing picture draws a
  // visible placeholder.
  void DrawSprite(const Sprite& sprite, const ScreenRect& dst, Color tint, float angleDegrees = 0,
                  float pivotX = 0.5f, float pivotY = 0.5f);
  void FillRect(const ScreenRect& dst, Color color);
  // Lays out (line breaks, wrapping, alignment, shrink to fit) and draws text inside box; returns the size
  // used.
  float DrawText(const std::string& utf8, const TextStyle& style, const ScreenRect& box);
  // Size in pixels of the laid-out text for a maximum width (0: no wrap).
  Vector2 MeasureText(const std::string& utf8, const TextStyle& style, float maxWidth);
  int OutputWidth() const;
  int OutputHeight() const;

  // DrawText turned CCW by angleDegrees about the box centre.
  float DrawText(const std::string& utf8, const TextStyle& style, const ScreenRect& box, float angleDegrees);
  // Limits drawing to a rectangle (UI masks); an empty rect (w or h <= 0) lifts the limit.
  void SetClip(const ScreenRect& clip);

  // Draws one frame now, whether or not a screenshot is pending (benchmarks, tests); does not present.
  void DrawFrame();
  // Where the frame on screen put everything: the last drawn frame's, or, when that is not of this frame
  // (headless frames are drawn only when captured), the current frame laid out now without drawing a pixel.
  const ScreenGeometry& FrameGeometry();
  // What the next drawing calls draw belongs to `owner` (the UI tells it; the world's items are known here).
  void BeginItem(const Component* owner);
  // A UI element's box on screen, recorded while geometry is recorded.
  void NoteBox(const Component* element, const ScreenRect& box);
  // False while only the frame's hash is taken or its labels prepared: geometry is recorded in the drawn and
  // the laid-out frames.
  bool RecordsGeometry() const { return pass == Pass::Draw || pass == Pass::Measure; }
  // A window shows its last picture until what would be drawn changes; this draws the next frame anyway
  // (the window was uncovered, fonts arrived, a benchmark draws every frame).
  void Invalidate() { shownHash = 0; }
  // Window frames in a row that showed nothing new.
  int UnchangedFrames() const { return unchangedFrames; }
  // Frames drawn and presented since the start.
  uint64_t FramesShown() const { return framesShown; }
  // Font files that appeared after start-up (a web page fetches them late): a fresh text renderer finds them.
  // Call between frames; cached text is drawn anew, with the reading face and size scale kept.
  void ReloadFonts();
  // How a world label is set as the main camera shows it; false when it is off screen or has no text.
  bool WorldLabelFit(const Text& text, LabelFit& out);
  SpriteCache& Sprites() { return *sprites; }
  TextRenderer& Texts() { return *texts; }
  SDL_Renderer* Sdl() { return sdl; }

 private:
  enum class Kind { Sprite, Line, Particles, WorldText };
  // Draw: pixels; Hash: the frame's hash only; Measure: the geometry only; Prepare: the labels' layouts and
  // runs only, made ahead of drawing.
  enum class Pass { Draw, Hash, Measure, Prepare };
  struct Drawable {
    int layerRank;
    const std::string* layer;
    int order;
    size_t sequence;
    Component* component;
    Kind kind;
  };
  // World-to-screen mapping of one camera.
  struct View {
    float pixelsPerUnit;
    Vector3 eye;
    float centreX, centreY;  // the viewport's centre, top-left pixels
    ScreenRect viewport;
  };

  void CreateHeadless();
  void CreateForWindow(Backend wanted);
  bool CreateWindowRenderer(Backend wanted);
  void MakeCaches();
  void UseDiskCacheForPictures();
  void Release();
  void MatchOffscreenToScreen();
  void DrawWorld();
  void CollectDrawables();
  void DrawCamera(const Camera& camera, bool isMain);
  void DrawItem(const Drawable& item, const View& view);
  void DrawSpriteRenderer(const SpriteRenderer& sprite, const View& view);
  // A backdrop larger than the screen, drawn pixel for pixel, as only the part of its raster the screen shows;
  // false when it must be drawn whole (turned, stretched, all of it on screen, or no such raster).
  bool DrawShownPart(const Sprite& sprite, const ScreenRect& dst, Color tint);
  void DrawLine(const LineRenderer& line, const View& view);
  void DrawParticles(const ParticleEmitter& emitter, const View& view);
  void DrawWorldText(const Text& text, const View& view);
  // The style and box a world label is drawn with in this view; false when it draws nothing.
  bool WorldTextLayout(const Text& text, const View& view, TextStyle& style, ScreenRect& box) const;
  View ViewOf(const Camera& camera) const;
  // Records the lines that text takes in its box.
  void CoverText(const std::string& utf8, const TextStyle& style, const ScreenRect& box, float angleDegrees);
  // The texture (null: a plain quad) stretched into dst, turned about dst's pivot fraction; flip bits as
  // SDL's.
  void DrawTexture(SDL_Texture* texture, const ScreenRect& dst, Color tint, float angleDegrees, float pivotX,
                   float pivotY, int flip);
  // DrawTexture's copy to the screen alone.
  void CopyTexture(SDL_Texture* texture, const ScreenRect& dst, Color tint, float angleDegrees, float pivotX,
                   float pivotY, int flip);
  void WriteScreenshot();
  void Present();
  // Goes through the frame's drawing with every drawing call only mixing its arguments into a hash.
  uint64_t FrameHash();
  // Goes through the frame's drawing with every drawing call only recording where it would draw.
  void LayOutFrame();
  // Goes through the frame's drawing calls; the pass says what they do.
  void RunPass(Pass kind);
  template <class T>
  void Mix(const T& value);
  void MixBytes(const void* data, size_t size);
  void Clear(Color color);
  SDL_Texture* Picture(const Sprite& sprite, float widthPx, float heightPx);
  // In the Prepare pass: the label made ready for drawing, unless the pass's time is up (then it is left
  // over).
  void PrepareText(const std::string& utf8, const TextStyle& style, const ScreenRect& box);
  // Whether this frame draws at all (headless frames only when captured); the headless screen matched first.
  bool DrawsThisFrame();

  Engine& engine;
  WindowHandle window;
  SDL_Renderer* sdl = nullptr;
  SDL_Surface* offscreen = nullptr;
  SDL_Texture* white = nullptr;  // one pixel, for plain quads
  Backend backend = Backend::Headless;
  std::unique_ptr<SpriteCache> sprites;
  std::unique_ptr<TextRenderer> texts;
  std::function<void(Renderer&)> overlay;
  std::vector<Drawable> drawables;
  bool drawing = false;
  Pass pass = Pass::Draw;  // only Draw reaches the screen
  const Deadline* prepareDeadline = nullptr;  // of the Prepare pass under way
  bool labelsLeft = false;                    // the Prepare pass left labels unprepared
  int labelsPrepared = 0;      // by the Prepare pass under way; -1 for none yet in the frame's first
  uint64_t preparedFrame = 0;  // the frame of the last Prepare pass
  int labelsMadeReady = 0;     // of those, the ones Draw will find made
  ScreenGeometry geometry;
  std::vector<SpriteCache::Request> pictureRequests;  // the pictures the hashed frame asked for, in order
  uint64_t hash = 0;
  uint64_t shownHash = 0;  // of the picture the window shows; 0: none yet
  int settleFrames = 0;    // frames still drawn after the last change
  int unchangedFrames = 0;
  uint64_t framesShown = 0;
  uint64_t framesDrawn = 0;
  bool picturesLeftOut = false;  // by the last frame drawn
};
