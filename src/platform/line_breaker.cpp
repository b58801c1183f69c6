// Where a paragraph's lines end: the Unicode line breaking rules (libunibreak) tailored for our scripts, and a
// wrap that fills each line, keeps words whole where it can and leaves no lone character on a last line.
#include "platform/line_breaker.h"

#include <algorithm>
#include <iterator>
#include <utility>

#ifndef ZIBBIT_NO_UNIBREAK
#include <linebreak.h>
#endif

namespace {

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000 || c == 0xA0; }

bool IsPunctuation(char32_t c) {
  if (c < 0x80) return c > U' ' && !((c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'));
  return c == 0xA1 || c == 0xAB || c == 0xBB || c == 0xBF || (c >= 0x2000 && c <= 0x206F) ||
         (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF01 && c <= 0xFF0F) || (c >= 0xFF1A && c <= 0xFF20) ||
         (c >= 0xFF3B && c <= 0xFF40) || (c >= 0xFF5B && c <= 0xFF65);
}

bool IsKatakana(char32_t c) {
  return (c >= 0x30A1 && c <= 0x30FA) || c == 0x30FC || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF66 && c <= 0xFF9F);
}

bool IsKanaOrKanji(char32_t c) {
  return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0x3400 && c <= 0x4DBF) ||
         (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xFF66 && c <= 0xFF9F);
}

bool IsHangul(char32_t c) {
  return (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F);
}

// Small kana and the long vowel mark: Japanese never starts a line with them (the strict rule, which this
// libunibreak does not apply by itself).
bool IsSmallKana(char32_t c) {
  static constexpr char32_t LIST[] = {0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087,
                                      0x308E, 0x3095, 0x3096, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30C3,
                                      0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5, 0x30F6, 0x30FC};
  return std::find(std::begin(LIST), std::end(LIST), c) != std::end(LIST) || (c >= 0x31F0 && c <= 0x31FF) ||
         (c >= 0xFF67 && c <= 0xFF70);
}

bool EndsJapanesePhrase(char32_t c) { return IsSpace(c) || c == U'、' || c == U'。' || c == U'！' || c == U'？'; }

// Japanese written with spaces between its phrases, as children's books are, breaks at those spaces.
bool WritesPhrasesApart(const std::vector<char32_t>& text, size_t begin, size_t end) {
  bool space = false, kana = false;
  for (size_t i = begin; i < end; ++i) {
    space = space || text[i] == U' ' || text[i] == 0x3000;
    kana = kana || IsKanaOrKanji(text[i]);
  }
  return space && kana;
}

// libunibreak's answer for the break before `cur`, tailored: Korean breaks between words only, and Japanese keeps
// a katakana word (or a phrase the text sets apart with spaces) whole unless it is wider than a line.
LineBreaker::Break Tailored(bool allowed, char32_t prev, char32_t cur, bool phrasesApart) {
  if (!allowed || IsSmallKana(cur)) return LineBreaker::Break::NONE;
  if (!IsSpace(prev) && (IsHangul(prev) || IsHangul(cur))) return LineBreaker::Break::NONE;
  if (IsKatakana(prev) && IsKatakana(cur)) return LineBreaker::Break::INSIDE_WORD;
  if (phrasesApart && !EndsJapanesePhrase(prev) && (IsKanaOrKanji(prev) || IsKanaOrKanji(cur)))
    return LineBreaker::Break::INSIDE_WORD;
  return LineBreaker::Break::WORD;
}

#ifdef ZIBBIT_NO_UNIBREAK
// A browser build without libunibreak: a break after spaces and beside kana, kanji and Hangul, none before
// closing marks; the tailoring above then applies as everywhere.
bool AllowedWithoutLibrary(char32_t prev, char32_t cur) {
  static constexpr char32_t CLOSING[] = {U'、', U'。', U'！', U'？', U'）', U'」', U'!', U'?', U':', U';', U',', U'.', U')'};
  if (IsSpace(cur) || std::find(std::begin(CLOSING), std::end(CLOSING), cur) != std::end(CLOSING)) return false;
  return IsSpace(prev) || IsKanaOrKanji(prev) || IsKanaOrKanji(cur) || IsHangul(prev) || IsHangul(cur);
}
#endif

int Letters(const std::vector<char32_t>& text, size_t begin, size_t end) {
  return static_cast<int>(
      std::count_if(text.begin() + static_cast<std::ptrdiff_t>(begin), text.begin() + static_cast<std::ptrdiff_t>(end),
                    [](char32_t c) { return !IsSpace(c) && !IsPunctuation(c); }));
}

// Widths and letters of runs of pieces, from sums kept once per paragraph.
class PieceSums {
 public:
  explicit PieceSums(const std::vector<LineBreaker::Piece>& pieces) : pieces(pieces), advance{0}, letters{0} {
    for (const LineBreaker::Piece& piece : pieces) {
      advance.push_back(advance.back() + piece.advance);
      letters.push_back(letters.back() + piece.letters);
    }
  }
  // Pieces [first, last): the width of their ink, without the last one's trailing spaces.
  float Ink(size_t first, size_t last) const { return advance[last - 1] - advance[first] + pieces[last - 1].inkWidth; }
  int Letters(size_t first, size_t last) const { return letters[last] - letters[first]; }

 private:
  const std::vector<LineBreaker::Piece>& pieces;
  std::vector<float> advance;
  std::vector<int> letters;
};

// Fills each line with as many whole words as fit; a word wider than a line alone is cut where it may be.
std::vector<size_t> FillLines(const std::vector<LineBreaker::Piece>& pieces, const PieceSums& sums, float limit) {
  std::vector<size_t> starts{0};
  for (size_t word = 0; word < pieces.size();) {
    size_t wordEnd = word + 1;
    while (wordEnd < pieces.size() && pieces[wordEnd].before == LineBreaker::Break::INSIDE_WORD) ++wordEnd;
    if (word > starts.back() && sums.Ink(starts.back(), wordEnd) > limit) starts.push_back(word);
    for (size_t piece = word + 1; piece < wordEnd; ++piece)
      if (sums.Ink(starts.back(), piece + 1) > limit) starts.push_back(piece);
    word = wordEnd;
  }
  return starts;
}

// When the last line holds a single character, moves the break before it earlier: to where the last two lines
// are most even, at a word boundary when there is one.
void KeepLastLineCompany(const std::vector<LineBreaker::Piece>& pieces, const PieceSums& sums, float limit,
                         std::vector<size_t>& starts) {
  if (starts.size() < 2 || sums.Letters(starts.back(), pieces.size()) > 1) return;
  const size_t first = starts[starts.size() - 2];
  std::pair<bool, float> best{true, 0};
  size_t chosen = 0;
  for (size_t at = first + 1; at < starts.back(); ++at) {
    const float upper = sums.Ink(first, at), lower = sums.Ink(at, pieces.size());
    if (upper > limit || lower > limit || sums.Letters(at, pieces.size()) < 2) continue;
    const std::pair<bool, float> cost{pieces[at].before == LineBreaker::Break::INSIDE_WORD, std::max(upper, lower)};
    if (chosen == 0 || cost < best) best = cost, chosen = at;
  }
  if (chosen != 0) starts.back() = chosen;
}

}  // namespace

std::vector<LineBreaker::Break> LineBreaker::Opportunities(const std::vector<char32_t>& text, size_t begin,
                                                           size_t end) {
  std::vector<Break> out(end - begin, Break::NONE);
  if (end - begin < 2) return out;
#ifdef ZIBBIT_NO_UNIBREAK
  std::vector<bool> allowed(out.size());
  for (size_t i = 1; i < out.size(); ++i) allowed[i] = AllowedWithoutLibrary(text[begin + i - 1], text[begin + i]);
#else
  static const bool ready = (init_linebreak(), true);
  (void)ready;
  std::vector<utf32_t> chars(text.begin() + static_cast<std::ptrdiff_t>(begin),
                             text.begin() + static_cast<std::ptrdiff_t>(end));
  std::vector<char> after(chars.size());  // libunibreak: the break after each character
  set_linebreaks_utf32(chars.data(), chars.size(), nullptr, after.data());
  std::vector<bool> allowed(out.size());
  for (size_t i = 1; i < out.size(); ++i)
    allowed[i] = after[i - 1] == LINEBREAK_ALLOWBREAK || after[i - 1] == LINEBREAK_MUSTBREAK;
#endif
  const bool phrasesApart = WritesPhrasesApart(text, begin, end);
  for (size_t i = 1; i < out.size(); ++i)
    out[i] = Tailored(allowed[i], text[begin + i - 1], text[begin + i], phrasesApart);
  return out;
}

std::vector<LineBreaker::Piece> LineBreaker::Pieces(const std::vector<char32_t>& text, size_t begin, size_t end) {
  const std::vector<Break> breaks = Opportunities(text, begin, end);
  std::vector<Piece> pieces;
  for (size_t i = begin; i < end; ++i) {
    if (i == begin || breaks[i - begin] != Break::NONE) {
      if (!pieces.empty()) pieces.back().end = i;
      pieces.push_back(Piece{i, end, breaks[i - begin]});
    }
  }
  for (Piece& piece : pieces) piece.letters = Letters(text, piece.begin, piece.end);
  return pieces;
}

std::vector<size_t> LineBreaker::Wrap(const std::vector<Piece>& pieces, float maxWidth, bool& splitWord) {
  splitWord = false;
  if (pieces.empty()) return {0};
  constexpr float SLACK = 0.5f;  // pixels: rounding in the measured widths
  const float limit = maxWidth + SLACK;
  const PieceSums sums(pieces);
  std::vector<size_t> starts = FillLines(pieces, sums, limit);
  KeepLastLineCompany(pieces, sums, limit, starts);
  splitWord = std::any_of(starts.begin(), starts.end(),
                          [&](size_t start) { return pieces[start].before == Break::INSIDE_WORD; });
  return starts;
}
