// A small bitmap font of our own for pictures the tools draw without a renderer (the
// balancing chart's PNG): printable ASCII, each glyph 5 pixels wide on a 6-pixel advance,
// capitals 7 pixels tall above the baseline and descenders 2 below it.
#pragma once

#include <cstdint>
#include <string_view>

namespace wsapp::pixel_font {

constexpr int kWidth = 5;
constexpr int kAdvance = 6;
constexpr int kCapHeight = 7;  // rows above the baseline
constexpr int kRows = 9;       // with the descender rows

// Row `row` (0 = top, kCapHeight - 1 sits on the baseline) of the glyph for `c` as 5 bits,
// the leftmost pixel in bit 4. A character outside printable ASCII draws as '?'.
uint8_t Row(char c, int row);

// Width of a line of text in font pixels (before any scaling).
int LineWidth(std::string_view text);

}  // namespace wsapp::pixel_font
