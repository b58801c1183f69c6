// Text: fonts chosen per glyph along a fallback chain, line layout, shrink to fit, cached rendered runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/lru_cache.h"
#include "platform/math_types.h"
#include "platform/screen_rect.h"
#include "platform/texture_handle.h"

class FontFile;
struct TextStyle;
typedef struct _TTF_Font TTF_Font;

class TextRenderer {
 public:
  static constexpr size_t DEFAULT_TEXTURES = 512;
  // Run textures kept beyond those of the frame being drawn are dropped, least recently drawn first, past this
  // many bytes: a full-HD run's changing labels (the clock, the scores) would otherwise fill all 512.
  static constexpr size_t TEXTURE_BUDGET_BYTES = 2u << 20;
  static constexpr size_t DEFAULT_LAYOUTS = 512;
  static constexpr size_t MAX_OPEN_FONTS = 48;
  // Line box in units of the font size, the same for every face so mixed scripts share one baseline grid.
  static constexpr float LINE_ASCENT = 0.95f;
  static constexpr float LINE_DESCENT = 0.25f;

  explicit TextRenderer(SDL_Renderer* renderer);
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // Draws the text laid out in box, turned CCW by angleDegrees about the box centre; returns the size used.
  float Draw(const std::string& utf8, const TextStyle& style, const ScreenRect& box, float angleDegrees = 0);
  // Lays the text out in box and makes the runs Draw draws, drawing nothing: a first frame full of labels is
  // then made ahead, label by label.
  void Prepare(const std::string& utf8, const TextStyle& style, const ScreenRect& box);
  // Whether Draw would find the text's layout and runs made (or has nothing to make).
  bool Prepared(const std::string& utf8, const TextStyle& style, const ScreenRect& box);
  // Laid-out size at the style's size; maxWidth 0 = no wrapping.
  Vector2 Measure(const std::string& utf8, const TextStyle& style, float maxWidth);
  // Where Draw puts the lines in box before turning them: empty for empty text or when no font opens.
  ScreenRect Bounds(const std::string& utf8, const TextStyle& style, const ScreenRect& box);
  // The lines the text is drawn in within this box, as text.
  std::vector<std::string> Lines(const std::string& utf8, const TextStyle& style, const ScreenRect& box);
  // The size bestFit settles on for this box (the style's size when it fits or bestFit is off).
  float FittedSize(const std::string& utf8, const TextStyle& style, const ScreenRect& box);
  // Whether the text at that size stays inside the box with no word cut in two.
  bool FitsWhole(const std::string& utf8, const TextStyle& style, const ScreenRect& box);

  // The first face of the chain that has this character; -1 when none has it.
  int FaceFor(char32_t codePoint, bool bold = false);
  // The faces of the fallback chain are 0 .. FaceCount() - 1; the reading face is numbered after them.
  static int FaceCount();
  static const char* FaceName(int face);
  // Where a face's file was found ("" when it is missing).
  std::string FacePath(int face, bool bold) const;
  // One run of text in one face, white (tinted when drawn); cached. Null for empty text or a missing font.
  SDL_Texture* RunTexture(int face, int sizePx, bool bold, int outlinePx, const std::string& utf8);
  size_t CachedTextures() const { return textures.Size(); }
  // Fonts open now: each is one face at one size (and outline).
  size_t OpenFonts() const { return fonts.Size(); }
  size_t TextureBytes() const { return textureBytes; }
  void SetTextureCapacity(size_t entries);
  // Marks the start of a drawn frame; past the budget, the textures the last drawn frame did not ask for go.
  void StartFrame();

  static std::vector<char32_t> CodePoints(const std::string& utf8);

  // With `prefer`, the reading face leads the chain (when its file is missing: one log line, the chain as ever);
  // a text it cannot fit whole into its box is set in the chain's own fonts.
  void PreferReadingFace(bool prefer);
  bool PrefersReadingFace() const { return readingFaceFirst; }
  // Every size is drawn this many times larger; shrink to fit still keeps the text in its box, down to the
  // style's smallest size.
  void SetSizeScale(float scale);
  float SizeScale() const { return sizeScale; }

 private:
  struct Run {
    int face = 0;
    std::string text;
    float x = 0;
    float width = 0;
  };
  struct Line {
    std::vector<Run> runs;
    float width = 0;
  };
  struct Layout {
    int size = 0;
    std::vector<Line> lines;
    float width = 0;
    float height = 0;
    bool splitsWord = false;  // a word wider than the box had to be cut
  };
  struct CachedRun {
    TexturePtr texture;
    size_t bytes = 0;
    long frame = 0;  // the last frame that asked for it
  };
  struct FontCloser {
    void operator()(TTF_Font* font) const;
  };
  using FontPtr = std::unique_ptr<TTF_Font, FontCloser>;

  const Layout& CachedLayout(const std::string& utf8, const TextStyle& style, const ScreenRect& box);
  static std::string LayoutKey(const std::string& utf8, const TextStyle& style, const ScreenRect& box);
  static std::string RunKey(int face, int sizePx, bool bold, int outlinePx, const std::string& utf8);
  // The outline's width in whole pixels when the style's outline is drawn, else 0.
  static int DrawnOutline(const TextStyle& style);
  Layout Fit(const std::vector<char32_t>& text, const TextStyle& style, const ScreenRect& box);
  // The size a fit starts from: the style's, scaled.
  int FirstSize(const TextStyle& style) const;
  Layout FitInChain(const std::vector<char32_t>& text, const TextStyle& style, const ScreenRect& box);
  Layout LayOut(const std::vector<char32_t>& text, int size, bool bold, float outline, float maxWidth);
  void BreakParagraph(const std::vector<char32_t>& text, size_t begin, size_t end, int size, bool bold,
                      float maxWidth, std::vector<std::pair<size_t, size_t>>& lines, bool& splitWord);
  std::vector<Run> Runs(const std::vector<char32_t>& text, size_t begin, size_t end, int size, bool bold);
  float RunsWidth(std::vector<Run>& runs, int size, bool bold);
  void TrimTextures(bool toBudget);
  void DrawLayout(const Layout& layout, const TextStyle& style, const ScreenRect& box, float angleDegrees);
  void DrawRuns(const Layout& layout, const TextStyle& style, const ScreenRect& box, float angleDegrees,
                int outlinePx, Color color);
  // Null when the face cannot be opened (warned once).
  TTF_Font* Font(int face, bool bold, int sizePx, int outlinePx);
  TTF_Font* Open(int face, bool bold, int sizePx);
  const FontFile& OpenedFile(const std::string& path);
  // A font of the face and weight to ask which characters it has, opened at sizePx if none is yet.
  TTF_Font* CoverageFont(int face, bool bold, int sizePx);
  int FaceFor(char32_t codePoint, bool bold, int sizePx);
  // Whether the chain has a font for the style (opening the first that opens, at the style's size and weight).
  bool AnyFont(const TextStyle& style);
  // The face at this place of the chain as it stands (the reading face first when preferred and not set aside).
  bool ReadingFaceLeads() const;
  int ChainFace(int step) const;
  int ChainLength() const;

  SDL_Renderer* renderer;
  bool ttfReady = false;
  std::unordered_map<std::string, std::unique_ptr<FontFile>> fontFiles;  // by path; outlive the fonts read from them
  LruCache<FontPtr> fonts;
  LruCache<CachedRun> textures;  // TrimTextures keeps it within its capacity and budget
  size_t textureCapacity = DEFAULT_TEXTURES;
  size_t textureBytes = 0;
  long frame = 0;
  LruCache<Layout> layouts;
  std::unordered_map<uint64_t, int> faceOfCharacter;  // (code point, reading face leads, bold) -> face
  std::vector<int> faceState;                         // per face and weight: 0 unknown, 1 usable, -1 missing
  std::vector<int> coverageSize;                      // per face and weight: the size CoverageFont opens; 0 none yet
  bool warnedNoFont = false;
  bool readingFaceFirst = false;
  bool fittingWithoutReadingFace = false;  // while Fit tries a text in the chain's own fonts
  float sizeScale = 1;
};
