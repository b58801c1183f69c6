// Checks text: every language's characters have a font, wrapping and shrink to fit, alignment, the caches.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/renderer.h"
#include "platform/resources.h"
#include "platform/text_renderer.h"
#include "support/temp_folder.h"
#include "support/owned_subsystem.h"

namespace {

namespace fs = std::filesystem;

// Checks text on a renderer without a window, by asking TextRenderer for faces, sizes and widths
// and by reading drawn pixels back. InkOf draws through the renderer's overlay and returns the box
// around the dark pixels, which the alignment, outline and overflow tests compare with the box
// they asked for. Each test gets a new engine, so the reading face, the size scale and the cache
// limits set in one do not reach the next. The font folder tests make their own renderers instead,
// because they need faces that have not been looked up yet under a changed folder.
constexpr int WIDTH = 400;
constexpr int HEIGHT = 200;

class RenderTextTest : public testing::Test {
 protected:
  // The second engine and the null pointer are the Renderer's own arguments; null means there is
  // no window. The member keeps a plain pointer to the renderer it gets back.
  RenderTextTest() : engine(Engine::Options{true, 1, WIDTH, HEIGHT}) {
    renderer = AddOwnedSubsystem<Renderer>(engine, engine, nullptr);
  }

  TextRenderer& Texts() { return renderer->Texts(); }

  // The bounding box of dark pixels after drawing black text on white.
  SDL_Rect InkOf(const std::string& text, const TextStyle& style, const ScreenRect& box) {
    // The overlay refers to this call's arguments, so the frame has to be drawn before the call
    // returns; a test that draws again sets an overlay of its own first.
    renderer->SetOverlay([&](Renderer& r) {
      r.FillRect({0, 0, WIDTH, HEIGHT}, {1, 1, 1, 1});
      r.DrawText(text, style, box);
    });
    renderer->DrawFrame();
    std::vector<Uint8> rgb(WIDTH * HEIGHT * 3);
    SDL_RenderReadPixels(renderer->Sdl(), nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), WIDTH * 3);
    // The bounds start inside out, so a picture without ink gives a negative size: -1 - 400 + 1 =
    // -400 wide. Callers can tell "nothing drawn" by a width that is not above 0.
    int left = WIDTH, top = HEIGHT, right = -1, bottom = -1;
    for (int y = 0; y < HEIGHT; ++y)
      for (int x = 0; x < WIDTH; ++x) {
        const Uint8* p = &rgb[(y * WIDTH + x) * 3];
        // White adds up to 765 and black to 0. A grey of 100 per channel still counts as ink and
        // one of 101 does not, so the faint edge of a smoothed letter is left out of the box.
        if (p[0] + p[1] + p[2] > 300) continue;
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
    return {left, top, right - left + 1, bottom - top + 1};
  }

  // Only size and colour are set; wrapping, shrinking and the smallest size keep the defaults of
  // TextStyle unless a test changes them.
  static TextStyle Black(float size) {
    TextStyle style;
    style.size = size;
    style.color = {0, 0, 0, 1};
    return style;
  }

  Engine engine;
  Renderer* renderer = nullptr;
};

// Joins the languages' names, each in its own writing, with the full text of the .xml files, tags
// included, so the characters of both are checked for a font.
std::vector<std::string> LanguageTexts() {
  std::vector<std::string> texts = {"English",   "Deutsch", "日本語", "Türkçe",   "Nederlandse", "Español",
                                    "Portugues", "Русский", "한국어", "Français", "Italiano"};
  for (const auto& entry : fs::directory_iterator(Resources::Path("lang"))) {
    if (entry.path().extension() != ".xml") continue;
    std::string content;
    // A file that cannot be read is recorded as a failure, but the loop goes on to the others.
    EXPECT_TRUE(Resources::ReadText(entry.path().string(), content)) << entry.path();
    texts.push_back(content);
  }
  return texts;
}

TEST_F(RenderTextTest, EveryCharacterOfEveryLanguageHasAFont) {
  const std::vector<std::string> texts = LanguageTexts();
  // Eleven names are always in the list, so at least 22 texts means that eleven files were found.
  // Without this, an empty folder would let the test pass on the names alone.
  ASSERT_GE(texts.size(), 11u + 11u) << "the eleven language files";
  for (const std::string& text : texts)
    for (char32_t c : TextRenderer::CodePoints(text)) {
      // Spaces and line breaks need no glyph, so a font without them is no fault.
      if (c == U'\n' || c == U'\r' || c == U'\t' || c == U' ') continue;
      // The bold faces are separate fonts and may lack a character that the regular ones have.
      for (bool bold : {false, true}) {
        EXPECT_GE(Texts().FaceFor(c, bold), 0)
            << "no font has U+" << std::hex << static_cast<unsigned>(c) << (bold ? " (bold)" : "");
      }
    }
}

struct ScriptCase {
  char32_t character;
  const char* face;
};

// GoogleTest finds this by the type of its argument, so it must stay in the same namespace as
// ScriptCase. Failures then show the code point in place of the struct's raw bytes.
void PrintTo(const ScriptCase& c, std::ostream* out) {
  *out << "U+" << std::hex << static_cast<unsigned>(c.character);
}

class FontChainTest : public RenderTextTest, public testing::WithParamInterface<ScriptCase> {};

// Each script gets its own font: the reading font for Latin and Cyrillic, Japanese-style kanji for Japanese.
TEST_P(FontChainTest, ScriptsGetTheirFont) {
  const int face = Texts().FaceFor(GetParam().character);
  ASSERT_GE(face, 0);
  EXPECT_STREQ(TextRenderer::FaceName(face), GetParam().face) << testing::PrintToString(GetParam());
}

// The reading face leads only when asked for: Latin and its digits in OpenDyslexic, every other script still in
// its own font, and a Latin word drawn wider than in Andika.
TEST_F(RenderTextTest, TheReadingFaceLeadsTheChainForLatinAndTheOtherScriptsFallBack) {
  const TextStyle style = Black(40);
  // Measured before the switch, since afterwards the same call answers for the reading face. A
  // width limit of 0 means the text is not wrapped.
  const float andikaWidth = Texts().Measure("Zibbit", style, 0).x;
  Texts().PreferReadingFace(true);
  for (ScriptCase c : {ScriptCase{U'a', "OpenDyslexic"}, ScriptCase{U'7', "OpenDyslexic"}, ScriptCase{U'あ', "M+ 1"},
                       ScriptCase{U'語', "M+ 1"}, ScriptCase{U'한', "NanumGothic"}}) {
    const int face = Texts().FaceFor(c.character);
    ASSERT_GE(face, 0) << testing::PrintToString(c);
    EXPECT_STREQ(TextRenderer::FaceName(face), c.face) << testing::PrintToString(c);
  }
  EXPECT_NE(Texts().Measure("Zibbit", style, 0).x, andikaWidth);
  const SDL_Rect ink = InkOf("ひらがな", style, {0, 0, WIDTH, HEIGHT});
  EXPECT_GT(ink.w, 40) << "a Japanese label is still drawn";
  // Switching the preference off must bring the old chain back at once, without reloading the
  // fonts.
  Texts().PreferReadingFace(false);
  EXPECT_STREQ(TextRenderer::FaceName(Texts().FaceFor(U'a')), "Andika");
}

// A word the wide reading face cannot fit into its box at the smallest size keeps the usual font, whole.
TEST_F(RenderTextTest, AWordTooWideInTheReadingFaceKeepsTheUsualFont) {
  TextStyle style = Black(40);
  // With the smallest size equal to the wanted one there is no room to shrink, so changing the
  // font is the only way to fit.
  style.minSize = 40;
  // Made from the usual font's width: a word 180.3 wide would get a box of 181 + 2 = 183. The
  // ASSERT below makes sure the reading face really is too wide for it.
  const ScreenRect box{0, 0, std::ceil(Texts().Measure("Difficulty", style, 0).x) + 2, 60};
  Texts().PreferReadingFace(true);
  ASSERT_GT(Texts().Measure("Difficulty", style, 0).x, box.w) << "the reading face is the wider";
  EXPECT_TRUE(Texts().FitsWhole("Difficulty", style, box));
  EXPECT_FLOAT_EQ(Texts().FittedSize("Difficulty", style, box), 40);
}

// A box a bit too small for the word in either face: the usual font spills less than the reading face.
TEST_F(RenderTextTest, AWordTooWideInEitherFaceIsSetInTheNarrowerOne) {
  TextStyle style = Black(40);
  style.minSize = 40;
  const float usualWidth = Texts().Measure("Difficulty", style, 0).x;
  // Rounding down and taking 4 off makes the box too narrow for the usual font as well: 180.3
  // would give 176. Starting at x 100 leaves room on both sides, so ink that spills is still
  // measured and not cut off at the picture's edge.
  const ScreenRect box{100, 0, std::floor(usualWidth) - 4, 60};
  Texts().PreferReadingFace(true);
  ASSERT_GT(Texts().Measure("Difficulty", style, 0).x, usualWidth + 8) << "the reading face is the wider";
  EXPECT_FALSE(Texts().FitsWhole("Difficulty", style, box));
  // The reading face is more than 8 wider than the usual one, so an ink width within 1 of the
  // usual width shows which of the two was drawn.
  EXPECT_LE(InkOf("Difficulty", style, box).w, usualWidth + 1);
}

// Larger text: drawn bigger where it has room, and still inside a box that is too small for it.
TEST_F(RenderTextTest, ASizeScaleEnlargesTextAndShrinkToFitStillHoldsIt) {
  TextStyle style = Black(40);
  style.minSize = 20;
  const float plain = Texts().Measure("Zibbit", style, 0).x;
  Texts().SetSizeScale(1.25f);
  // The ratio has some slack because glyph widths need not grow in exact proportion to the size.
  EXPECT_NEAR(Texts().Measure("Zibbit", style, 0).x / plain, 1.25f, 0.08f);
  // The scale applies to the wanted size before fitting: 40 * 1.25 = 50, which a box of 400 by 200
  // holds.
  EXPECT_FLOAT_EQ(Texts().FittedSize("Zibbit", style, {0, 0, WIDTH, HEIGHT}), 50);
  // As wide as the word at size 40, so the enlarged 50 has to come back to about 40 to fit.
  const ScreenRect narrow{0, 0, plain, 60};
  EXPECT_LT(Texts().FittedSize("Zibbit", style, narrow), 41);
  EXPECT_TRUE(Texts().FitsWhole("Zibbit", style, narrow));
}

INSTANTIATE_TEST_SUITE_P(Cases, FontChainTest,
                         testing::Values(ScriptCase{U'a', "Andika"}, ScriptCase{U'ş', "Andika"},
                                         ScriptCase{U'İ', "Andika"}, ScriptCase{U'Ж', "Andika"},
                                         ScriptCase{U'ã', "Andika"}, ScriptCase{U'あ', "M+ 1"},
                                         ScriptCase{U'カ', "M+ 1"}, ScriptCase{U'語', "M+ 1"},
                                         ScriptCase{U'한', "NanumGothic"}));

TEST_F(RenderTextTest, CodePointsSurviveBrokenBytes) {
  EXPECT_EQ(TextRenderer::CodePoints("a\xC3\xA7"), (std::vector<char32_t>{U'a', U'ç'}));
  // A three-byte character cut off after its second byte: both stray bytes become a replacement
  // character of their own.
  EXPECT_EQ(TextRenderer::CodePoints("\xE3\x81"), (std::vector<char32_t>{0xFFFD, 0xFFFD}));
  // The literal is split because b is a hex digit and would otherwise be read as part of the
  // escape.
  EXPECT_EQ(TextRenderer::CodePoints("\xFF"
                                     "b"),
            (std::vector<char32_t>{0xFFFD, U'b'}));
}

TEST_F(RenderTextTest, LongWordShrinksToFitANarrowBoxButNeverGrows) {
  TextStyle style = Black(40);
  style.minSize = 6;
  const std::string word = "Rechenmeisterschaft";
  const ScreenRect narrow{0, 0, 120, 100}, wide{0, 0, 2000, 100};
  // The result must be the largest size that fits. The test measures the word at that size, which
  // fits, and at one more, which does not.
  const float narrowSize = Texts().FittedSize(word, style, narrow);
  EXPECT_LT(narrowSize, 40);
  EXPECT_GE(narrowSize, 6);
  // Fitting may only shrink: 2000 pixels of room still give 40.
  EXPECT_EQ(Texts().FittedSize(word, style, wide), 40);
  style.size = narrowSize;
  EXPECT_LE(Texts().Measure(word, style, 0).x, narrow.w);
  style.size = narrowSize + 1;
  EXPECT_GT(Texts().Measure(word, style, 0).x, narrow.w)
      << "one size larger would not fit, so it shrank no further";
}

// No size from 20 to 40 fits a 10 by 10 box, so the smallest is returned and the text spills over.
// With bestFit off the box is not considered at all.
TEST_F(RenderTextTest, ShrinkStopsAtTheMinimumSizeAndBestFitOffKeepsTheSize) {
  TextStyle style = Black(40);
  style.minSize = 20;
  const ScreenRect tiny{0, 0, 10, 10};
  EXPECT_EQ(Texts().FittedSize("Rechenmeisterschaft", style, tiny), 20);
  style.bestFit = false;
  EXPECT_EQ(Texts().FittedSize("Rechenmeisterschaft", style, tiny), 40);
}

TEST_F(RenderTextTest, ManyLinesShrinkToFitTheBoxHeight) {
  TextStyle style = Black(40);
  const std::string text = "one two three four five six seven eight nine ten eleven twelve";
  const ScreenRect box{0, 0, 300, 120};
  style.size = Texts().FittedSize(text, style, box);
  // Measured with the box's width as the wrapping limit, the same as when fitting, so the height
  // counts the wrapped lines.
  const Vector2 used = Texts().Measure(text, style, box.w);
  EXPECT_LE(used.x, box.w);
  EXPECT_LE(used.y, box.h);
  EXPECT_GT(used.y, style.size * 1.5f) << "it wraps instead of only shrinking";
}

// maxWidth must be less than the text's width on one line at size 24, or there would be nothing to
// wrap; the test checks this first.
struct WrapCase {
  const char* text;
  float maxWidth;
};

void PrintTo(const WrapCase& c, std::ostream* out) { *out << c.text; }

class WrapTest : public RenderTextTest, public testing::WithParamInterface<WrapCase> {};

TEST_P(WrapTest, LinesBreakToFitTheWidth) {
  const TextStyle style = Black(24);
  const Vector2 oneLine = Texts().Measure(GetParam().text, style, 0);
  const Vector2 wrapped = Texts().Measure(GetParam().text, style, GetParam().maxWidth);
  EXPECT_GT(oneLine.x, GetParam().maxWidth);
  EXPECT_LE(wrapped.x, GetParam().maxWidth);
  EXPECT_GE(wrapped.y, 2 * oneLine.y) << "at least two lines";
  // Without wrapping the width limit is ignored, so the height stays that of one line.
  TextStyle noWrap = style;
  noWrap.wrap = false;
  EXPECT_EQ(Texts().Measure(GetParam().text, noWrap, GetParam().maxWidth).y, oneLine.y);
}

// The Japanese text has no spaces, so its lines can break only between characters, while the
// others can break at spaces.
INSTANTIATE_TEST_SUITE_P(Cases, WrapTest,
                         testing::Values(WrapCase{"Tap the right answer before the box falls", 200},
                                         WrapCase{"ただしいこたえをタッチしよう。はこがおちるまえに！", 150},
                                         WrapCase{"상자가 떨어지기 전에 정답을 누르세요", 150},
                                         WrapCase{"Нажми на правильный ответ", 150}));

// The empty line between two breaks takes full height, hence three lines for "Score\n\n12". The
// width is that of the widest line, not the sum of the lines.
TEST_F(RenderTextTest, NewlinesStartNewLines) {
  const TextStyle style = Black(24);
  const float one = Texts().Measure("Score", style, 0).y;
  EXPECT_EQ(Texts().Measure("Score\n12", style, 0).y, 2 * one);
  EXPECT_EQ(Texts().Measure("Score\n\n12", style, 0).y, 3 * one);
  EXPECT_LT(Texts().Measure("Score\n12", style, 0).x, Texts().Measure("Score 12", style, 0).x);
}

struct AlignCase {
  Text::Alignment alignment;
  float column;  // 0 left, 0.5 centre, 1 right: where the ink's middle sits
  float row;
};

void PrintTo(const AlignCase& c, std::ostream* out) { *out << "alignment " << static_cast<int>(c.alignment); }

class AlignmentTest : public RenderTextTest, public testing::WithParamInterface<AlignCase> {};

TEST_P(AlignmentTest, TextSitsWhereItsAlignmentSays) {
  TextStyle style = Black(40);
  style.alignment = GetParam().alignment;
  const SDL_Rect ink = InkOf("Hi", style, {0, 0, WIDTH, HEIGHT});
  ASSERT_GT(ink.w, 0) << "nothing was drawn";
  // The middle of the ink is given as a share of the picture. Columns 0, 0.5 and 1 accept 0 to
  // 0.2, 0.4 to 0.6 and 0.8 to 1; rows accept 0 to 0.3, 0.35 to 0.65 and 0.7 to 1. The bands do
  // not overlap, so no alignment can pass for another.
  const float middleX = (ink.x + ink.w / 2.0f) / WIDTH, middleY = (ink.y + ink.h / 2.0f) / HEIGHT;
  EXPECT_NEAR(middleX, 0.1f + 0.8f * GetParam().column, 0.1f);
  EXPECT_NEAR(middleY, 0.15f + 0.7f * GetParam().row, 0.15f);
}

INSTANTIATE_TEST_SUITE_P(Cases, AlignmentTest,
                         testing::Values(AlignCase{Text::Alignment::UpperLeft, 0, 0},
                                         AlignCase{Text::Alignment::MiddleCenter, 0.5f, 0.5f},
                                         AlignCase{Text::Alignment::LowerRight, 1, 1},
                                         AlignCase{Text::Alignment::UpperRight, 1, 0},
                                         AlignCase{Text::Alignment::MiddleLeft, 0, 0.5f},
                                         AlignCase{Text::Alignment::LowerCenter, 0.5f, 1}));

TEST_F(RenderTextTest, TextStaysInsideItsBoxAfterShrinking) {
  TextStyle style = Black(80);
  // Lies away from the picture's edges, so ink that leaves the box on any side is seen. The single
  // pixel of slack below is for smoothed letter edges.
  const ScreenRect box{100, 50, 150, 60};
  const SDL_Rect ink = InkOf("Multiplication", style, box);
  ASSERT_GT(ink.w, 0);
  EXPECT_GE(ink.x, box.x - 1);
  EXPECT_LE(ink.x + ink.w, box.x + box.w + 1);
  EXPECT_GE(ink.y, box.y - 1);
  EXPECT_LE(ink.y + ink.h, box.y + box.h + 1);
}

TEST_F(RenderTextTest, OutlineDrawsAroundTheLetters) {
  TextStyle plain = Black(40);
  plain.color = {1, 1, 1, 1};  // white on white: only the outline shows
  const SDL_Rect none = InkOf("O", plain, {0, 0, WIDTH, HEIGHT});
  plain.outlineColor = {0, 0, 0, 1};
  plain.outlineWidth = 3;
  const SDL_Rect outlined = InkOf("O", plain, {0, 0, WIDTH, HEIGHT});
  // InkOf gives a negative width when it finds no dark pixel, which is what white letters without
  // an outline must lead to.
  EXPECT_LE(none.w, 0);
  EXPECT_GT(outlined.w, 20);
}

// The same pointer means that the texture was shared and not made again; another size needs its
// own. The textures belong to the cache, so first must not be used once the loop below has pushed
// older ones out.
TEST_F(RenderTextTest, RunTexturesAreSharedAndTheCacheIsBounded) {
  SDL_Texture* first = Texts().RunTexture(0, 24, false, 0, "Score");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Texts().RunTexture(0, 24, false, 0, "Score"), first);
  EXPECT_NE(Texts().RunTexture(0, 25, false, 0, "Score"), first);
  EXPECT_EQ(Texts().RunTexture(0, 24, false, 0, ""), nullptr) << "empty text has no texture";
  Texts().SetTextureCapacity(8);
  for (int i = 0; i < 50; ++i) Texts().RunTexture(0, 24, false, 0, "label " + std::to_string(i));
  EXPECT_EQ(Texts().CachedTextures(), 8u);
}

// A clock or a score drawn large makes a new run texture every time it changes: past the byte budget the ones
// no frame has asked for lately go between frames, while everything the last frame asked for stays.
TEST_F(RenderTextTest, RunTexturesOfEarlierFramesGoPastTheByteBudgetButNoneOfThisFrame) {
  // Each text has a frame of its own, as a clock's would, so at the end 59 of the 60 textures
  // belong to earlier frames.
  for (int second = 0; second < 60; ++second) {
    Texts().StartFrame();
    Texts().RunTexture(0, 160, false, 0, "0:" + std::to_string(second));
  }
  // Old textures are dropped when a frame starts, so one more start is needed before the bytes are
  // compared with the budget.
  Texts().StartFrame();
  EXPECT_LE(Texts().TextureBytes(), TextRenderer::TEXTURE_BUDGET_BYTES);
  EXPECT_LT(Texts().CachedTextures(), 60u) << "the trail was kept";

  // A frame of more text than the budget, then the same lines again after a new one.
  std::vector<SDL_Texture*> drawn;
  auto line = [this](int n) { return Texts().RunTexture(0, 160, false, 0, "line " + std::to_string(n)); };
  // All 40 lines are asked for within one frame and together exceed the budget, yet none may go,
  // since the frame may still be drawing with them.
  for (int n = 0; n < 40; ++n) drawn.push_back(line(n));
  EXPECT_GT(Texts().TextureBytes(), TextRenderer::TEXTURE_BUDGET_BYTES);
  // The start of the next frame must spare what the frame before it used. The extra line makes a
  // new texture first, and the 40 old pointers must still come back unchanged.
  Texts().StartFrame();
  line(99);
  for (int n = 0; n < 40; ++n) EXPECT_EQ(line(n), drawn[n]) << "a texture of the last frame was dropped";
}

TEST_F(RenderTextTest, DrawingTheSameLabelAgainMakesNoNewTextures) {
  const TextStyle style = Black(30);
  renderer->SetOverlay([&](Renderer& r) { r.DrawText("Level 3\nレベル", style, {0, 0, WIDTH, HEIGHT}); });
  renderer->DrawFrame();
  // The second frame calls the overlay again, so an unchanged count shows that its runs were found
  // in the cache.
  const size_t afterFirst = Texts().CachedTextures();
  EXPECT_GE(afterFirst, 2u) << "two fonts, two runs";
  renderer->DrawFrame();
  EXPECT_EQ(Texts().CachedTextures(), afterFirst);
}

// Each open font costs its file's tables and hinting set-up (a CJK face about a millisecond), so asking which
// characters a face has must not open it at a size no label is drawn at.
TEST_F(RenderTextTest, LabelsOpenFontsOnlyAtTheSizesTheyAreDrawnAt) {
  TextStyle bold = Black(20);
  bold.bold = true;
  auto draw = [&](const std::string& text, const TextStyle& style) {
    renderer->SetOverlay([&](Renderer& r) { r.DrawText(text, style, {0, 0, WIDTH, HEIGHT}); });
    renderer->DrawFrame();
  };
  // A font counts once per face and size. The first two texts open one each at 20, and the last
  // needs both faces at 32, which makes 2 + 2 = 4.
  draw("Hello", bold);
  EXPECT_EQ(Texts().OpenFonts(), 1u) << "Andika Bold at 20";
  draw("日本語", bold);
  EXPECT_EQ(Texts().OpenFonts(), 2u) << "and M+ Bold at 20";
  bold.size = 32;
  draw("Hello 日本語", bold);
  EXPECT_EQ(Texts().OpenFonts(), 4u) << "both again at 32";
  EXPECT_EQ(Texts().Lines("Hello 日本語", bold, {0, 0, WIDTH, HEIGHT}), std::vector<std::string>{"Hello 日本語"});
}

// Font folder overrides are read when a face is first opened, so each case uses a fresh text renderer.
class FontFolderTest : public testing::Test {
 protected:
  // Points the font lookup at an empty folder before a test makes its renderer, so no installed
  // font is found unless the test links one in.
  void SetUp() override {
    setenv("ZIBBIT_FONT_DIR", folder.c_str(), 1);
    Log::ClearCaptured();
  }
  // The variable belongs to the whole process, so it is removed again for tests that need the
  // installed fonts.
  void TearDown() override { unsetenv("ZIBBIT_FONT_DIR"); }
  const TempFolder temp{"fonts"};
  const std::string folder = temp.Path();
};

TEST_F(FontFolderTest, MissingFontsWarnAndTheNextFontOfTheChainDraws) {
  TextRenderer full(nullptr);
  const std::string last = full.FacePath(TextRenderer::FaceCount() - 1, false);
  // The override is lifted just long enough for a new renderer to find the installed font's path,
  // then set again so that later renderers see the test's folder.
  unsetenv("ZIBBIT_FONT_DIR");
  const std::string lastInstalled = TextRenderer(nullptr).FacePath(TextRenderer::FaceCount() - 1, false);
  setenv("ZIBBIT_FONT_DIR", folder.c_str(), 1);
  ASSERT_TRUE(last.empty()) << "the folder starts empty";
  ASSERT_FALSE(lastInstalled.empty()) << "the last font of the chain is installed";
  // The link keeps the font's file name, because that is what the lookup goes by in the folder.
  fs::create_symlink(lastInstalled, folder + "/" + fs::path(lastInstalled).filename().string());
  TextRenderer texts(nullptr);
  // The last font is the only one in the folder, so getting its index shows that the whole chain
  // was walked past the missing faces.
  EXPECT_EQ(texts.FaceFor(U'A'), TextRenderer::FaceCount() - 1);
  EXPECT_NE(Log::Captured().find("Andika"), std::string::npos) << Log::Captured();
}

TEST_F(FontFolderTest, FontsThatArriveLaterAreFoundAfterAReload) {
  Engine engine(Engine::Options{true, 1, 100, 50});
  Renderer renderer(engine, nullptr);
  // This first question also makes the renderer remember the face as missing, which the check
  // after the link is made relies on.
  ASSERT_EQ(renderer.Texts().FaceFor(U'A'), -1);
  unsetenv("ZIBBIT_FONT_DIR");
  const std::string andika = TextRenderer(nullptr).FacePath(0, false);
  setenv("ZIBBIT_FONT_DIR", folder.c_str(), 1);
  fs::create_symlink(andika, folder + "/" + fs::path(andika).filename().string());
  EXPECT_EQ(renderer.Texts().FaceFor(U'A'), -1) << "a face missing at its first use stays missing";
  // Forgets what was looked up, so the next question goes to the folder again and finds face 0.
  renderer.ReloadFonts();
  EXPECT_EQ(renderer.Texts().FaceFor(U'A'), 0);
}

TEST_F(FontFolderTest, AMissingReadingFaceIsLoggedAndTheChainDrawsAsEver) {
  unsetenv("ZIBBIT_FONT_DIR");
  const std::string andika = TextRenderer(nullptr).FacePath(0, false);
  setenv("ZIBBIT_FONT_DIR", folder.c_str(), 1);
  // Only the first face of the usual chain is put in the folder; the reading face stays missing,
  // so asking for it must end at index 0.
  fs::create_symlink(andika, folder + "/" + fs::path(andika).filename().string());
  Engine engine(Engine::Options{true, 1, 100, 50});
  Renderer renderer(engine, nullptr);
  renderer.Texts().PreferReadingFace(true);
  EXPECT_EQ(renderer.Texts().FaceFor(U'A'), 0);
  EXPECT_NE(Log::Captured().find("OpenDyslexic"), std::string::npos) << Log::Captured();
  // Reloading drops the looked-up faces but must not drop the player's choice, or a reading face
  // that arrives later would not be used.
  renderer.ReloadFonts();
  EXPECT_TRUE(renderer.Texts().PrefersReadingFace()) << "kept when fonts arrive later";
}

TEST_F(FontFolderTest, NoFontAtAllSkipsTextWithAWarning) {
  Engine engine(Engine::Options{true, 1, 100, 50});
  Renderer renderer(engine, nullptr);
  TextStyle style;
  EXPECT_EQ(renderer.Texts().FaceFor(U'A'), -1);
  renderer.SetOverlay([&](Renderer& r) { r.DrawText("Hello", style, {0, 0, 100, 50}); });
  renderer.DrawFrame();
  // The second frame meets the same missing fonts, so a warning given per frame would appear twice
  // and make find and rfind differ.
  renderer.DrawFrame();
  const std::string& log = Log::Captured();
  const std::string line = "text is not drawn";
  ASSERT_NE(log.find(line), std::string::npos) << log;
  EXPECT_EQ(log.find(line), log.rfind(line)) << "warned once";
}

}  // namespace
