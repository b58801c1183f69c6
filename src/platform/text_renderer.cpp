// Text: fonts chosen per glyph along a fallback chain, line layout, shrink to fit, cached rendered runs.
#include "platform/text_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <SDL2/SDL_ttf.h>

#include "platform/font_file.h"
#include "platform/line_breaker.h"
#include "platform/log.h"
#include "platform/renderer.h"

namespace {

struct FaceFile {
  const char* name;
  const char* regular;  // relative to the font folder
  const char* bold;     // null: the package has no bold face, so bold is synthesised
  int index;            // face inside a collection file
};

// The fallback chain, in order: the first face that has a character draws it.
constexpr FaceFile FACES[] = {
    {"Andika", "truetype/andika/Andika-Regular.ttf", "truetype/andika/Andika-Bold.ttf", 0},
    {"M+ 1", "opentype/mplus/Mplus1-Regular.otf", "opentype/mplus/Mplus1-Bold.otf", 0},
    {"NanumGothic", "truetype/nanum/NanumGothic.ttf", "truetype/nanum/NanumGothicBold.ttf", 0},
    {"WenQuanYi Micro Hei", "truetype/wqy/wqy-microhei.ttc", nullptr, 0},
};
constexpr int FACE_COUNT = static_cast<int>(sizeof FACES / sizeof FACES[0]);
// A face made for dyslexic readers: it leads the chain when asked for, and the chain draws what it lacks.
constexpr FaceFile READING_FACE = {"OpenDyslexic", "opentype/opendyslexic/OpenDyslexic-Regular.otf",
                                   "opentype/opendyslexic/OpenDyslexic-Bold.otf", 0};
constexpr int READING = FACE_COUNT;  // the reading face's number, after the chain's own
// Takes a number from 0 to READING and checks nothing itself, so callers must rule out other
// numbers first.
const FaceFile& File(int face) { return face == READING ? READING_FACE : FACES[face]; }
constexpr const char* DEFAULT_FONT_DIR = "/usr/share/fonts";
constexpr int PROBE_SIZE = 24;  // asked for coverage before any text of the face is laid out

// Finds out by opening the file, so one that is there but cannot be opened counts as missing.
bool FileExists(const std::string& path) {
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  if (file) SDL_RWclose(file);
  return file != nullptr;
}

// The file in the font folder, or directly inside it (a flat folder of copies); "" when missing.
std::string FindFontFile(const char* relative) {
  // A variable that is set but empty counts as unset.
  const char* env = std::getenv("ZIBBIT_FONT_DIR");
  const std::string dir = env && *env ? env : DEFAULT_FONT_DIR;
  const std::string rel = relative;
  // For "truetype/andika/Andika-Regular.ttf" the second candidate is "Andika-Regular.ttf" directly
  // in the folder.
  for (const std::string& candidate : {dir + "/" + rel, dir + "/" + rel.substr(rel.rfind('/') + 1)})
    if (FileExists(candidate)) return candidate;
  return "";
}

// 0x3000 is the ideographic space of CJK text. A line feed is not a space here, because LayOut
// splits paragraphs at it.
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// Digits, punctuation and spaces: drawn in the face of the text around them where it has them.
bool IsNeutral(char32_t c) { return c < 0x80 && !((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z')); }

// Encodes one code point as one to four UTF-8 bytes: a lead byte with the top bits, then six bits
// a byte. U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The distance from one baseline to the next. It comes from constants and not from a font's own
// metrics, so lines keep the same spacing whichever faces their runs use.
float Pitch(int size) {
  return (TextRenderer::LINE_ASCENT + TextRenderer::LINE_DESCENT) * static_cast<float>(size);
}

// Layouts are fitted to whole pixels, so one box is one cache entry however it moves.
ScreenRect Rounded(const ScreenRect& box) { return {box.x, box.y, std::round(box.w), std::round(box.h)}; }

// A side of 0 or less is unbounded. The slack forgives fractions of a pixel: a width of 100.4 fits
// a box of 100, one of 100.6 does not.
bool Fits(float width, float height, const ScreenRect& box) {
  constexpr float SLACK = 0.5f;
  return (box.w <= 0 || width <= box.w + SLACK) && (box.h <= 0 || height <= box.h + SLACK);
}

// The share of the free width that goes to the left of the text: 0 at the left, 0.5 centred, 1 at
// the right.
float HorizontalFraction(Text::Alignment a) {
  switch (a) {
    case Text::Alignment::UpperLeft:
    case Text::Alignment::MiddleLeft:
    case Text::Alignment::LowerLeft:
      return 0;
    case Text::Alignment::UpperRight:
    case Text::Alignment::MiddleRight:
    case Text::Alignment::LowerRight:
      return 1;
    default:
      return 0.5f;
  }
}

// As HorizontalFraction, for the free height above the text.
float VerticalFraction(Text::Alignment a) {
  switch (a) {
    case Text::Alignment::UpperLeft:
    case Text::Alignment::UpperCenter:
    case Text::Alignment::UpperRight:
      return 0;
    case Text::Alignment::LowerLeft:
    case Text::Alignment::LowerCenter:
    case Text::Alignment::LowerRight:
      return 1;
    default:
      return 0.5f;
  }
}

// Clamped first, so a colour value outside 0 to 1 cannot wrap round in the byte; 0.5 becomes 128.
Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); }

}  // namespace

void TextRenderer::FontCloser::operator()(TTF_Font* font) const { TTF_CloseFont(font); }

// The per-face tables have two slots a face, regular then bold, for the chain and the reading
// face: (4 + 1) * 2 = 10. The texture cache gets SIZE_MAX as its own limit because TrimTextures
// does the evicting, and must, to keep textureBytes in step with what is held.
TextRenderer::TextRenderer(SDL_Renderer* renderer)
    : renderer(renderer),
      fonts(MAX_OPEN_FONTS),
      textures(SIZE_MAX),
      layouts(DEFAULT_LAYOUTS),
      faceState((FACE_COUNT + 1) * 2, 0),
      coverageSize((FACE_COUNT + 1) * 2, 0) {
  ttfReady = TTF_Init() == 0;
  if (!ttfReady) LOG_ERROR(LogCategory::Text, "cannot start the font library: %s; text is not drawn", TTF_GetError());
}

// Textures and fonts are released here, ahead of the members' own destruction, because the fonts
// have to be closed before TTF_Quit. A failed start is not matched with a quit.
TextRenderer::~TextRenderer() {
  textures.Clear();
  fonts.Clear();
  if (ttfReady) TTF_Quit();
}

int TextRenderer::FaceCount() { return FACE_COUNT; }

const char* TextRenderer::FaceName(int face) {
  return face >= 0 && face <= READING ? File(face).name : "?";
}

// Follows the same choice as Open: the bold file when asked for and found, else the regular one.
// Empty for a number out of range or when no file is found.
std::string TextRenderer::FacePath(int face, bool bold) const {
  if (face < 0 || face > READING) return "";
  std::string boldPath = bold && File(face).bold ? FindFontFile(File(face).bold) : "";
  return boldPath.empty() ? FindFontFile(File(face).regular) : boldPath;
}

// Layouts record which face draws each run and their key does not hold this preference, so they
// are dropped. Rendered runs can stay, since their key names the face, and so can faceOfCharacter,
// whose key has a bit for it.
void TextRenderer::PreferReadingFace(bool prefer) {
  if (prefer == readingFaceFirst) return;
  readingFaceFirst = prefer;
  layouts.Clear();
}

// The scale is not part of the layout key, so old layouts would be found again at the wrong size.
// Rendered runs are keyed by their final pixel size and remain right.
void TextRenderer::SetSizeScale(float scale) {
  if (scale == sizeScale) return;
  sizeScale = scale;
  layouts.Clear();
}

// The second flag is raised by Fit while it tries the text without the reading face. Code that
// walks the chain asks here, so both attempts share the same path.
bool TextRenderer::ReadingFaceLeads() const { return readingFaceFirst && !fittingWithoutReadingFace; }

// Turns a position in the current chain into a face number. With the reading face leading, steps
// 0, 1, 2, 3, 4 give faces 4, 0, 1, 2, 3; otherwise step and face are the same.
int TextRenderer::ChainFace(int step) const { return ReadingFaceLeads() ? (step == 0 ? READING : step - 1) : step; }

int TextRenderer::ChainLength() const { return FACE_COUNT + (ReadingFaceLeads() ? 1 : 0); }

// Decodes UTF-8 into one entry per character. The lead byte's top bits tell how many bytes follow,
// and each of those adds six bits: C3 A9 gives (3 << 6) | 0x29 = 0xE9.
std::vector<char32_t> TextRenderer::CodePoints(const std::string& utf8) {
  std::vector<char32_t> out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int extra = lead < 0x80         ? 0
                      : (lead >> 5) == 6  ? 1
                      : (lead >> 4) == 14 ? 2
                      : (lead >> 3) == 30 ? 3
                                          : -1;
    char32_t c = extra == 0 ? lead : extra == 1 ? (lead & 0x1F) : extra == 2 ? (lead & 0x0F) : (lead & 0x07);
    // A sequence cut off by the end of the text is invalid; testing this first keeps the loop
    // below from reading past the end.
    bool valid = extra >= 0 && i + static_cast<size_t>(extra) < utf8.size();
    for (int k = 1; valid && k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
      valid = (next & 0xC0) == 0x80;
      c = (c << 6) | (next & 0x3F);
    }
    out.push_back(valid ? c : 0xFFFD);  // a broken byte becomes the replacement mark, not a crash
    // After a broken sequence just one byte is passed over, so a good character right behind it
    // survives: E2 41 gives the replacement mark and then "A".
    i += valid ? static_cast<size_t>(extra) + 1 : 1;
  }
  return out;
}

// ---------------------------------------------------------------- fonts

TTF_Font* TextRenderer::Open(int face, bool bold, int sizePx) {
  // 0 means not tried yet, 1 opened, -1 failed. A failure holds for the face and weight at every
  // size, so the missing file is neither looked for nor warned about again.
  int& state = faceState[static_cast<size_t>(face * 2 + (bold ? 1 : 0))];
  if (state < 0 || !ttfReady) return nullptr;
  const FaceFile& file = File(face);
  const std::string boldPath = bold && file.bold ? FindFontFile(file.bold) : "";
  const std::string path = boldPath.empty() ? FindFontFile(file.regular) : boldPath;
  // The 1 in the call below hands the stream to the font library, which closes it with the font.
  SDL_RWops* stream = path.empty() ? nullptr : OpenedFile(path).Stream();
  TTF_Font* font = stream ? TTF_OpenFontIndexRW(stream, 1, sizePx, file.index) : nullptr;
  if (!font) {
    state = -1;
    LOG_WARNING(LogCategory::Text, "font %s (%s) %s; using the next font of the chain", file.name,
                path.empty() ? file.regular : path.c_str(),
                path.empty() ? "not found" : TTF_GetError());
    return nullptr;
  }
  state = 1;
  // Reached both when the package has no bold file and when the bold file was not found: the
  // regular face is then thickened.
  if (bold && boldPath.empty()) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  return font;
}

// Keeps one FontFile per path, shared by all sizes opened from it. The map holds pointers, so a
// returned reference stays good when further paths are added.
const FontFile& TextRenderer::OpenedFile(const std::string& path) {
  std::unique_ptr<FontFile>& opened = fontFiles[path];
  if (!opened) opened = std::make_unique<FontFile>(path);
  return *opened;
}

// Gives an open font from the cache, opening it on a miss; null when the face cannot be opened.
// The cache owns the font, so callers fetch it anew for each use and do not keep the pointer.
TTF_Font* TextRenderer::Font(int face, bool bold, int sizePx, int outlinePx) {
  if (face < 0 || face > READING) return nullptr;
  char key[64];
  snprintf(key, sizeof key, "%d|%d|%d|%d", face, bold ? 1 : 0, sizePx, outlinePx);
  if (FontPtr* found = fonts.Find(key)) return found->get();
  TTF_Font* font = Open(face, bold, sizePx);
  if (!font) return nullptr;
  // The outline is a setting of the font itself, so a plain and an outlined font of one size are
  // separate entries, told apart by outlinePx in the key.
  if (outlinePx > 0) TTF_SetFontOutline(font, outlinePx);
  return fonts.Insert(key, FontPtr(font)).get();
}

// Glyph coverage does not depend on size: the first size a face and weight is opened at answers for every size,
// so no font is opened only to be asked which characters it has (a CJK face takes a millisecond to open).
TTF_Font* TextRenderer::CoverageFont(int face, bool bold, int sizePx) {
  if (face < 0 || face > READING) return nullptr;
  // 0 means that this face and weight has not been asked yet. Once set, the size stays, so later
  // calls find the same cached font whatever size they pass.
  int& size = coverageSize[static_cast<size_t>(face * 2 + (bold ? 1 : 0))];
  if (size == 0) size = sizePx;
  return Font(face, bold, size, 0);
}

// Stops at the first face that opens. It asks at the size layout will start from, so a font opened
// here is of use there too.
bool TextRenderer::AnyFont(const TextStyle& style) {
  for (int step = 0; step < ChainLength(); ++step)
    if (CoverageFont(ChainFace(step), style.bold, FirstSize(style))) return true;
  return false;
}

int TextRenderer::FaceFor(char32_t codePoint, bool bold) { return FaceFor(codePoint, bold, PROBE_SIZE); }

int TextRenderer::FaceFor(char32_t codePoint, bool bold, int sizePx) {
  // The two low bits hold the chain in use and the weight, since either can change the answer. For
  // "A" (65) in bold this is 65 * 4 + 1 = 261, or 263 with the reading face leading.
  const uint64_t key = (static_cast<uint64_t>(codePoint) << 2) | (ReadingFaceLeads() ? 2u : 0u) | (bold ? 1u : 0u);
  if (auto found = faceOfCharacter.find(key); found != faceOfCharacter.end()) return found->second;
  int chosen = -1;
  for (int step = 0; step < ChainLength() && chosen < 0; ++step) {
    TTF_Font* font = CoverageFont(ChainFace(step), bold, sizePx);
    if (font && TTF_GlyphIsProvided32(font, codePoint)) chosen = ChainFace(step);
  }
  // A result of -1 is stored as well, so a character that no face has is not searched for again.
  faceOfCharacter[key] = chosen;
  return chosen;
}

// ---------------------------------------------------------------- layout

std::vector<TextRenderer::Run> TextRenderer::Runs(const std::vector<char32_t>& text, size_t begin, size_t end,
                                                  int size, bool bold) {
  // Splits [begin, end) into stretches that one face can draw, in text order. The x and width of
  // the runs stay 0 until RunsWidth fills them in.
  std::vector<Run> runs;
  for (size_t i = begin; i < end; ++i) {
    const char32_t c = text[i];
    int face = -1;
    // A neutral character stays with the face before it if that has the glyph, so a comma or digit
    // between two CJK characters does not break the run in three.
    if (!runs.empty() && IsNeutral(c)) {
      TTF_Font* current = CoverageFont(runs.back().face, bold, size);
      if (current && TTF_GlyphIsProvided32(current, c)) face = runs.back().face;
    }
    if (face < 0) face = FaceFor(c, bold, size);
    if (face < 0)
      face = runs.empty() ? FaceFor(U'?', bold, size) : runs.back().face;  // drawn as the face's missing-glyph box
    // Comes about when no run exists yet and not even "?" has a face; the character is then left
    // out.
    if (face < 0) continue;
    if (runs.empty() || runs.back().face != face) runs.push_back(Run{face, {}, 0, 0});
    AppendUtf8(runs.back().text, c);
  }
  return runs;
}

// Sets the runs end to end, with x counted from the line's left edge, and returns the total. Runs
// are measured whole and without outline; LayOut adds the outline's room once for the entire
// block. A run whose font cannot be opened gets width 0.
float TextRenderer::RunsWidth(std::vector<Run>& runs, int size, bool bold) {
  float x = 0;
  for (Run& run : runs) {
    int w = 0, h = 0;
    TTF_Font* font = Font(run.face, bold, size, 0);
    if (font) TTF_SizeUTF8(font, run.text.c_str(), &w, &h);
    run.x = x;
    run.width = static_cast<float>(w);
    x += run.width;
  }
  return x;
}

void TextRenderer::BreakParagraph(const std::vector<char32_t>& text, size_t begin, size_t end, int size,
                                  bool bold, float maxWidth, std::vector<std::pair<size_t, size_t>>& lines,
                                  bool& splitWord) {
  // No limit, or nothing to wrap: one range as it stands. An empty paragraph adds its empty range
  // too, so a blank line keeps its height.
  if (maxWidth <= 0 || begin == end) {
    lines.emplace_back(begin, end);
    return;
  }
  std::vector<LineBreaker::Piece> pieces = LineBreaker::Pieces(text, begin, end);
  for (LineBreaker::Piece& piece : pieces) {
    // Each piece is measured twice, without its trailing spaces (inkWidth) and with them
    // (advance), because spaces that end up at a line's end need no room.
    size_t inkEnd = piece.end;
    while (inkEnd > piece.begin && IsSpace(text[inkEnd - 1])) --inkEnd;
    std::vector<Run> ink = Runs(text, piece.begin, inkEnd, size, bold);
    std::vector<Run> all = Runs(text, piece.begin, piece.end, size, bold);
    piece.inkWidth = RunsWidth(ink, size, bold);
    piece.advance = inkEnd == piece.end ? piece.inkWidth : RunsWidth(all, size, bold);
  }
  bool cut = false;
  const std::vector<size_t> starts = LineBreaker::Wrap(pieces, maxWidth, cut);
  // Adds to the flag and does not overwrite it, since LayOut passes the same one for each
  // paragraph of the text.
  splitWord = splitWord || cut;
  // starts holds the index of each line's first piece, and a line runs up to the start of the
  // next. With starts {0, 3} the lines are pieces 0 to 2 and piece 3 to the end.
  for (size_t k = 0; k < starts.size(); ++k)
    lines.emplace_back(pieces[starts[k]].begin, k + 1 < starts.size() ? pieces[starts[k + 1]].begin : end);
}

// Lays the text out at one fixed size: paragraphs at line feeds, wrapped lines within them, then
// runs with their places. It does not judge whether the result fits; FitInChain does that and
// calls again with another size.
TextRenderer::Layout TextRenderer::LayOut(const std::vector<char32_t>& text, int size, bool bold,
                                          float outline, float maxWidth) {
  Layout layout;
  layout.size = size;
  if (text.empty()) return layout;
  std::vector<std::pair<size_t, size_t>> ranges;
  // The outline needs room on both sides. The floor of 1 matters because 0 means no limit: a box
  // of 10 with an outline of 6 would leave -2 and turn wrapping off.
  const float wrapWidth = maxWidth > 0 ? std::max(1.0f, maxWidth - 2 * outline) : 0;
  size_t paragraph = 0;
  // Goes one past the last character so that the end of the text closes a paragraph as a line feed
  // does. "a\n" therefore gives two lines, the second empty.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != U'\n') continue;
    // Drops the carriage return of a CR LF pair, which would otherwise be laid out as a character.
    size_t stop = i > paragraph && text[i - 1] == U'\r' ? i - 1 : i;
    BreakParagraph(text, paragraph, stop, size, bold, wrapWidth, ranges, layout.splitsWord);
    paragraph = i + 1;
  }
  // Trailing spaces go before the line is measured, or they would push centred and right-aligned
  // lines to the left.
  for (auto [begin, end] : ranges) {
    while (end > begin && IsSpace(text[end - 1])) --end;
    Line line;
    line.runs = Runs(text, begin, end, size, bold);
    line.width = RunsWidth(line.runs, size, bold);
    layout.width = std::max(layout.width, line.width);
    layout.lines.push_back(std::move(line));
  }
  // Line widths leave the outline out, while the block's width and height include it on both
  // sides. DrawRuns relies on this when it places the lines.
  layout.width += 2 * outline;
  layout.height = Pitch(size) * static_cast<float>(layout.lines.size()) + 2 * outline;
  return layout;
}

// The reading face is wide: a text it cannot fit whole into its box at the smallest size is set in the
// chain's own fonts instead, so it stays readable and inside its box (where neither fits, the narrower).
TextRenderer::Layout TextRenderer::Fit(const std::vector<char32_t>& text, const TextStyle& style,
                                       const ScreenRect& box) {
  Layout layout = FitInChain(text, style, box);
  if (!ReadingFaceLeads() || !style.bestFit || (Fits(layout.width, layout.height, box) && !layout.splitsWord))
    return layout;
  // While the flag is up, ReadingFaceLeads is false and the whole layout below runs on the plain
  // chain. It has to be lowered again before any return, or later texts would lose the reading
  // face.
  fittingWithoutReadingFace = true;
  Layout plain = FitInChain(text, style, box);
  fittingWithoutReadingFace = false;
  if (Fits(plain.width, plain.height, box) && !plain.splitsWord) return plain;
  // Neither fits: the plain layout is taken if it is narrower and cuts no word, else the reading
  // face stays.
  return plain.width < layout.width && !plain.splitsWord ? plain : layout;
}

// The size layout begins with: the style's size times the user scale in whole pixels, at least 1.
// A size of 48 at scale 1.25 gives 60.
int TextRenderer::FirstSize(const TextStyle& style) const {
  return std::max(1, static_cast<int>(std::lround(style.size * sizeScale)));
}

TextRenderer::Layout TextRenderer::FitInChain(const std::vector<char32_t>& text, const TextStyle& style,
                                              const ScreenRect& box) {
  const int size = FirstSize(style);
  // The minimum is not scaled. Capping it at size keeps the bounds of the later clamp in order
  // when a style's minimum is above its size.
  const int minSize = std::clamp(static_cast<int>(std::lround(style.minSize)), 1, size);
  const float wrapWidth = style.wrap ? box.w : 0;
  auto layOut = [&](int s) { return LayOut(text, s, style.bold, style.outlineWidth, wrapWidth); };
  // A smaller size is better than a word cut in two; at the smallest size a cut word is accepted.
  auto good = [&](const Layout& l) { return Fits(l.width, l.height, box) && (!l.splitsWord || l.size <= minSize); };
  Layout layout = layOut(size);
  if (!style.bestFit || good(layout)) return layout;
  // A first guess from the overflow (wrapped text gains lines as it narrows, hence the root), then single
  // steps.
  float ratio = 1;
  // The tighter side decides. Text 200 wide at size 48 in a box of 150 gives 0.75, so a guess of
  // 36.
  if (box.w > 0 && layout.width > box.w) ratio = std::min(ratio, box.w / layout.width);
  if (box.h > 0 && layout.height > box.h) {
    const float h = box.h / layout.height;
    // Wrapped text that is four times too tall has h = 0.25, and the root gives half the size:
    // lines half as high, and about half as many.
    ratio = std::min(ratio, wrapWidth > 0 ? std::sqrt(h) : h);
  }
  // The top is size - 1 because size itself has just failed; the inner max keeps the range valid
  // when size is already the minimum.
  int guess = std::clamp(static_cast<int>(std::floor(static_cast<float>(size) * ratio)), minSize,
                         std::max(minSize, size - 1));
  layout = layOut(guess);
  if (good(layout)) {
    // The guess may be too small, so sizes are tried upwards and the last good one is kept.
    for (int s = guess + 1; s < size; ++s) {
      Layout bigger = layOut(s);
      if (!good(bigger)) break;
      layout = std::move(bigger);
    }
    return layout;
  }
  // The guess was too large, so go down until a size is good. If none is, the layout at minSize is
  // returned although it spills.
  for (int s = guess - 1; s >= minSize; --s) {
    layout = layOut(s);
    if (good(layout)) break;
  }
  return layout;
}

// Everything in the style and box that changes a layout, after a separator that keeps it apart
// from the text. Colour, alignment and the box's position are left out as they matter just to
// drawing. The size scale and the reading face preference are missing too, so their setters clear
// the cache. A new field that affects layout must be added here.
std::string TextRenderer::LayoutKey(const std::string& utf8, const TextStyle& style, const ScreenRect& box) {
  char params[160];
  snprintf(params, sizeof params, "\x1f%g|%g|%d|%d|%d|%g|%g|%g", style.size, style.minSize,
           style.bold ? 1 : 0, style.bestFit ? 1 : 0, style.wrap ? 1 : 0, style.outlineWidth,
           std::round(box.w), std::round(box.h));
  return utf8 + params;
}

const TextRenderer::Layout& TextRenderer::CachedLayout(const std::string& utf8, const TextStyle& style,
                                                       const ScreenRect& box) {
  std::string key = LayoutKey(utf8, style, box);
  if (const Layout* found = layouts.Find(key)) return *found;
  // Fitted to the rounded box because the key holds rounded sides: boxes that share a key must get
  // the same layout, whichever comes first.
  return layouts.Insert(key, Fit(CodePoints(utf8), style, Rounded(box)));
}

// ---------------------------------------------------------------- drawing

SDL_Texture* TextRenderer::RunTexture(int face, int sizePx, bool bold, int outlinePx,
                                      const std::string& utf8) {
  if (utf8.empty() || !renderer) return nullptr;
  std::string key = RunKey(face, sizePx, bold, outlinePx, utf8);
  if (CachedRun* found = textures.Find(key)) {
    // Stamping the frame on a hit is what keeps a run in use from being trimmed for the budget.
    found->frame = frame;
    return found->texture.get();
  }
  TTF_Font* font = Font(face, bold, sizePx, outlinePx);
  // Rendered in white so that DrawRuns can tint the texture; one texture then serves a text in any
  // colour.
  SDL_Surface* surface =
      font ? TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255}) : nullptr;
  if (!surface) return nullptr;
  TexturePtr texture(SDL_CreateTextureFromSurface(renderer, surface));
  SDL_FreeSurface(surface);
  if (!texture) return nullptr;
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  int w = 0, h = 0;
  SDL_QueryTexture(texture.get(), nullptr, nullptr, &w, &h);
  // Counted at four bytes a pixel: a run of 120 x 50 adds 24000. The figure is stored with the
  // entry so that TrimTextures subtracts exactly what was added.
  const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
  textureBytes += bytes;
  SDL_Texture* made = textures.Insert(key, CachedRun{std::move(texture), bytes, frame}).texture.get();
  // Trims to the capacity alone, as drawing may be under way. The capacity is at least 1 and this
  // run is the newest, so the pointer returned stays valid.
  TrimTextures(false);
  return made;
}

// The text comes last, after a fixed number of fields, so a "|" inside it cannot make two keys
// alike. Prepared looks runs up by this key as well.
std::string TextRenderer::RunKey(int face, int sizePx, bool bold, int outlinePx, const std::string& utf8) {
  char params[64];
  snprintf(params, sizeof params, "%d|%d|%d|%d|", face, sizePx, bold ? 1 : 0, outlinePx);
  return params + utf8;
}

// Between frames: a trim while drawing would drop what the frame asks for after its new labels.
void TextRenderer::StartFrame() {
  // Must come before the counter moves on: frame still names the frame last drawn, whose runs the
  // trim spares.
  TrimTextures(true);
  ++frame;
}

void TextRenderer::SetTextureCapacity(size_t entries) {
  // At least one entry, so that RunTexture never evicts the run it is about to return.
  textureCapacity = std::max<size_t>(1, entries);
  TrimTextures(false);
}

// Past the capacity the oldest goes whatever frame drew it; past the budget (when asked) never one of the
// frame last drawn.
void TextRenderer::TrimTextures(bool toBudget) {
  // The budget gives way to the frame: once the least recent run belongs to the current frame the
  // loop ends, even if textureBytes is still above the budget.
  while (textures.Size() > textureCapacity ||
         (toBudget && textureBytes > TEXTURE_BUDGET_BYTES && textures.LeastRecent()->frame != frame)) {
    // Subtract while the entry still exists; after Erase its size is gone.
    textureBytes -= textures.LeastRecent()->bytes;
    textures.Erase(*textures.LeastRecentKey());
  }
}

// Draws all runs of a layout in one colour, either the plain glyphs (outlinePx 0) or their
// outlined versions. The layout stays relative to its own corner, so alignment, box position and
// rotation are applied here and a label can move without a new layout.
void TextRenderer::DrawRuns(const Layout& layout, const TextStyle& style, const ScreenRect& box,
                            float angleDegrees, int outlinePx, Color color) {
  const float outline = style.outlineWidth;
  // A block 60 high in a box of 100 starts 20 down when centred. One that is higher than the box
  // gives a negative offset and spills evenly above and below.
  const float top = box.y + (box.h - layout.height) * VerticalFraction(style.alignment);
  const SDL_FPoint pivot{box.x + box.w / 2, box.y + box.h / 2};
  const float hAlign = HorizontalFraction(style.alignment);
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    const Line& line = layout.lines[i];
    // line.width has no outline in it, so the outline is taken off the box on both sides before
    // the free width is shared out.
    const float left = box.x + outline + (box.w - 2 * outline - line.width) * hAlign;
    // One baseline for all runs of the line. Subtracting each font's own ascent from it below lets
    // glyphs of different faces stand on the same line.
    const float baseline =
        top + outline + Pitch(layout.size) * static_cast<float>(i) + LINE_ASCENT * layout.size;
    for (const Run& run : line.runs) {
      SDL_Texture* plain = RunTexture(run.face, layout.size, style.bold, 0, run.text);
      SDL_Texture* texture =
          outlinePx > 0 ? RunTexture(run.face, layout.size, style.bold, outlinePx, run.text) : plain;
      TTF_Font* font = Font(run.face, style.bold, layout.size, 0);
      if (!plain || !texture || !font) continue;
      // A plain run of 100 x 40 with an outline of 3 comes back as 106 x 46 and is therefore moved
      // 3 to the left and 3 up.
      int pw = 0, ph = 0, w = 0, h = 0;
      SDL_QueryTexture(plain, nullptr, nullptr, &pw, &ph);
      SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
      // An outlined run is larger on every side; centre it on the plain run.
      SDL_FRect dst{left + run.x - (w - pw) / 2.0f, baseline - TTF_FontAscent(font) - (h - ph) / 2.0f,
                    static_cast<float>(w), static_cast<float>(h)};
      dst.x = std::round(dst.x);  // whole pixels keep glyphs crisp when not turned
      dst.y = std::round(dst.y);
      // Tint and alpha stay on the texture, which labels share through the cache, so they are set
      // anew before each copy.
      SDL_SetTextureColorMod(texture, Channel(color.r), Channel(color.g), Channel(color.b));
      SDL_SetTextureAlphaMod(texture, Channel(color.a));
      if (angleDegrees == 0) {
        SDL_RenderCopyF(renderer, texture, nullptr, &dst);
      } else {
        // SDL wants the centre relative to dst. Measuring it from the middle of the box makes the
        // runs turn together as one block. SDL turns clockwise, so the minus sign makes a positive
        // angle counterclockwise.
        const SDL_FPoint centre{pivot.x - dst.x, pivot.y - dst.y};
        SDL_RenderCopyExF(renderer, texture, nullptr, &dst, -angleDegrees, &centre, SDL_FLIP_NONE);
      }
    }
  }
}

// The outline in whole pixels, 0 when its colour is fully transparent, which saves the second set
// of textures. The layout still reserves room by outlineWidth, so a change of outline colour does
// not move the text.
int TextRenderer::DrawnOutline(const TextStyle& style) {
  const int outlinePx = static_cast<int>(std::lround(style.outlineWidth));
  return style.outlineColor.a > 0 ? std::max(0, outlinePx) : 0;
}

void TextRenderer::DrawLayout(const Layout& layout, const TextStyle& style, const ScreenRect& box,
                              float angleDegrees) {
  // The outline goes first so that the glyphs cover its inner part. Its alpha is multiplied by the
  // text's, so both fade together: 0.8 with a text alpha of 0.5 draws at 0.4.
  const int outlinePx = DrawnOutline(style);
  if (outlinePx > 0)
    DrawRuns(layout, style, box, angleDegrees, outlinePx,
             {style.outlineColor.r, style.outlineColor.g, style.outlineColor.b,
              style.outlineColor.a * style.color.a});
  if (style.color.a > 0) DrawRuns(layout, style, box, angleDegrees, 0, style.color);
}

// Returns the pixel size the text was laid out at after shrinking, or the style's own size when
// nothing could be drawn.
float TextRenderer::Draw(const std::string& utf8, const TextStyle& style, const ScreenRect& box,
                         float angleDegrees) {
  if (utf8.empty() || !renderer) return style.size;
  if (!AnyFont(style)) {
    if (!warnedNoFont) LOG_WARNING(LogCategory::Text, "no font of the chain could be opened; text is not drawn");
    // Stays set for the life of the renderer, so the log gets one line and not one a frame.
    warnedNoFont = true;
    return style.size;
  }
  const Layout& layout = CachedLayout(utf8, style, box);
  DrawLayout(layout, style, box, angleDegrees);
  return static_cast<float>(layout.size);
}

// The runs of both DrawRuns calls of DrawLayout: plain ones always (an outlined run is centred on its plain
// one).
void TextRenderer::Prepare(const std::string& utf8, const TextStyle& style, const ScreenRect& box) {
  if (utf8.empty() || !renderer || !AnyFont(style)) return;
  const Layout& layout = CachedLayout(utf8, style, box);
  const int outlinePx = DrawnOutline(style);
  for (const Line& line : layout.lines)
    for (const Run& run : line.runs) {
      // Called for its effect on the cache; the textures are used when Draw asks for the same
      // keys.
      RunTexture(run.face, layout.size, style.bold, 0, run.text);
      if (outlinePx > 0) RunTexture(run.face, layout.size, style.bold, outlinePx, run.text);
    }
}

// Looks in the caches without opening a font or making anything. It has to build the same keys and
// walk the same runs as Prepare, so the two must change together.
bool TextRenderer::Prepared(const std::string& utf8, const TextStyle& style, const ScreenRect& box) {
  if (utf8.empty() || !renderer) return true;
  const Layout* layout = layouts.Find(LayoutKey(utf8, style, box));
  if (!layout) return false;
  const int outlinePx = DrawnOutline(style);
  for (const Line& line : layout->lines)
    for (const Run& run : line.runs) {
      if (!textures.Find(RunKey(run.face, layout->size, style.bold, 0, run.text))) return false;
      if (outlinePx > 0 && !textures.Find(RunKey(run.face, layout->size, style.bold, outlinePx, run.text)))
        return false;
    }
  return true;
}

// The lines' block, aligned in the box the way DrawRuns places it (the widest line fixes the sides).
ScreenRect TextRenderer::Bounds(const std::string& utf8, const TextStyle& style, const ScreenRect& box) {
  // An empty rectangle when there is nothing to draw, not a box of zero size at the aligned place.
  if (utf8.empty() || !AnyFont(style)) return {};
  const Layout& layout = CachedLayout(utf8, style, box);
  return {box.x + (box.w - layout.width) * HorizontalFraction(style.alignment),
          box.y + (box.h - layout.height) * VerticalFraction(style.alignment), layout.width, layout.height};
}

float TextRenderer::FittedSize(const std::string& utf8, const TextStyle& style, const ScreenRect& box) {
  return static_cast<float>(CachedLayout(utf8, style, box).size);
}

// Against the box the layout was fitted to, so a size the fit accepted is never reported as spilling.
bool TextRenderer::FitsWhole(const std::string& utf8, const TextStyle& style, const ScreenRect& box) {
  // A box 100.6 wide was fitted as 101, which allows 101.5 with the slack. Text of 101.4 passes
  // here but would fail against the unrounded box, which allows 101.1.
  const Layout& layout = CachedLayout(utf8, style, box);
  return Fits(layout.width, layout.height, Rounded(box)) && !layout.splitsWord;
}

// Puts the lines together from their runs, so they show what is drawn: without the spaces trimmed
// at line ends and without characters for which no face was found.
std::vector<std::string> TextRenderer::Lines(const std::string& utf8, const TextStyle& style, const ScreenRect& box) {
  std::vector<std::string> out;
  for (const Line& line : CachedLayout(utf8, style, box).lines) {
    std::string& text = out.emplace_back();
    for (const Run& run : line.runs) text += run.text;
  }
  return out;
}

// Through the layout cache: the UI measures the same labels every frame.
Vector2 TextRenderer::Measure(const std::string& utf8, const TextStyle& style, float maxWidth) {
  // Works on a copy with shrinking off, so the answer is the size at FirstSize. The height of 0
  // below means no limit, as does a maxWidth of 0; maxWidth has an effect if the style wraps.
  TextStyle unfitted = style;
  unfitted.bestFit = false;
  const Layout& layout = CachedLayout(utf8, unfitted, {0, 0, maxWidth, 0});
  return {layout.width, layout.height};
}
