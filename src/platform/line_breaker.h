// Where a paragraph's lines end: the Unicode line breaking rules (libunibreak) tailored for our scripts, and a
// wrap that fills each line, keeps words whole where it can and leaves no lone character on a last line.
#pragma once

#include <cstddef>
#include <vector>

class LineBreaker {
 public:
  // What a break before a character would cut.
  enum class Break : unsigned char { NONE, INSIDE_WORD, WORD };

  // A piece of a paragraph between two break opportunities; the caller measures the widths.
  struct Piece {
    size_t begin = 0;
    size_t end = 0;
    Break before = Break::NONE;  // the opportunity this piece starts at (NONE for the first)
    int letters = 0;             // characters other than spaces and punctuation
    float inkWidth = 0;          // without trailing spaces, pixels
    float advance = 0;           // with them
  };

  // The opportunity before each character of text[begin, end), a paragraph without line feeds.
  static std::vector<Break> Opportunities(const std::vector<char32_t>& text, size_t begin, size_t end);
  static std::vector<Piece> Pieces(const std::vector<char32_t>& text, size_t begin, size_t end);
  // The index of the first piece of each line; splitWord tells whether a word too wide for a line was cut.
  static std::vector<size_t> Wrap(const std::vector<Piece>& pieces, float maxWidth, bool& splitWord);
};
