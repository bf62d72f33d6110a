/*
 * Turns balancing results into a picture, either SVG text or a pixel image. Layout places
 * everything once as a flat list of shapes in a Drawing, from the title and legend down through
 * one bar panel per skill to the two line panels. ChartSvg writes that list as markup, while
 * ChartRaster paints it onto a Canvas, so both formats share one geometry and differ mainly in
 * their font. The list order is the painting order: whatever is added later covers what came
 * before. WriteChart picks the format from the path's extension.
 */
#include "app/sim_chart.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>

#include "app/display.h"
#include "app/pixel_font.h"

namespace wsapp {
namespace {

// What the chart is made of; both writers draw the same list.
struct Shape {
    enum class Kind { Rect, Line, Text } kind = Kind::Rect;
    // The top left corner of a rectangle, the start of a line, or the anchor point of a text on
    // its baseline.
    double x = 0, y = 0;
    double x2 = 0, y2 = 0;  // a rectangle's far corner, a line's end
    uint32_t colour = 0;    // 0xRRGGBB
    double stroke = 1;
    std::string text{};
    int px = 12;     // text size
    int anchor = 0;  // text: -1 starts at x, 0 is centred on it, 1 ends at it
    bool bold = false;
};

// Collects shapes in painting order; the helpers take a rectangle as position and size but store
// its two corners.
struct Drawing {
    int width = 0, height = 0;
    std::vector<Shape> shapes;

    void Rect(double x, double y, double w, double h, uint32_t colour) {
        shapes.push_back({.kind = Shape::Kind::Rect, .x = x, .y = y, .x2 = x + w, .y2 = y + h,
                          .colour = colour});
    }
    void Line(double x, double y, double x2, double y2, uint32_t colour, double stroke = 1) {
        shapes.push_back({.kind = Shape::Kind::Line, .x = x, .y = y, .x2 = x2, .y2 = y2,
                          .colour = colour, .stroke = stroke});
    }
    // `y` is the baseline.
    void Text(double x, double y, std::string text, int px, int anchor = -1,
              uint32_t colour = kInk, bool bold = false) {
        shapes.push_back({.kind = Shape::Kind::Text, .x = x, .y = y, .colour = colour,
                          .text = std::move(text), .px = px, .anchor = anchor, .bold = bold});
    }

    static constexpr uint32_t kInk = 0x222222;
};

constexpr uint32_t kBackground = 0xffffff;
constexpr uint32_t kGrid = 0xdddddd;
constexpr uint32_t kAxis = 0x888888;
constexpr uint32_t kBonusBand = 0xe6eefa;
constexpr uint32_t kGameOver = 0xc0392b;
// Entry 0 is a filler, so the number of stars indexes the table directly.
constexpr uint32_t kStarColour[4] = {0, 0xf6e7b4, 0xecc04a, 0xb8860b};  // 1, 2, 3 stars
constexpr uint32_t kSkillColour[] = {0x1f5fbf, 0xe07b00, 0x2a9d3a, 0x8e44ad, 0x7f5539, 0xd6336c};

// The pixel font's scale for a text size: its capitals about as tall as the size.
int TextScale(int px) { return std::max(1, static_cast<int>(std::lround(px / 7.0))); }

// Colours repeat from the seventh skill on.
uint32_t SkillColour(size_t s) { return kSkillColour[s % std::size(kSkillColour)]; }

// `fmt` must consume exactly one double; a result longer than 63 characters is cut.
std::string Format(const char* fmt, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

// A round step that splits 0..top into about `parts` pieces: 1, 2, 2.5 or 5 times a power
// of ten.
double NiceStep(double top, int parts) {
    // Keeps zero away from the logarithm below; Lines gets here when no cell has a value above 0.
    if (top <= 0) return 1;
    // For a top of 180 and 4 parts, raw is 45 and power 10; 10, 20 and 25 are too small, so the
    // step is 50.
    double raw = top / parts;
    double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (m * power >= raw) return m * power;
    // Reached only if rounding in log10 or pow leaves even 10 * power just below raw.
    return 10 * power;
}

constexpr double kLeft = 80, kRight = 30;
constexpr double kPanelHeader = 26, kAxisLabels = 28;

// Maps levels and values to picture coordinates. The width is cut into equal slots, one per level,
// and both the bars and the lines use the slot centres, so a level sits at the same x in every
// panel.
struct Panel {
    double top = 0, height = 0;  // the plot area
    double left = kLeft, width = 0;
    size_t slots = 1;

    // The half puts the point in the middle of its slot. With 40 levels on 1490 pixels a slot is
    // 37.25 wide, so level index 0 is centred at 80 + 18.625.
    double SlotX(size_t i) const { return left + width * (static_cast<double>(i) + 0.5) / slots; }
    double SlotWidth() const { return width / slots; }
    // y grows downwards, so 0 lands on the bottom edge and `top_value` on the top one; the clamp
    // keeps other values inside the panel. `top_value` must be above 0. A value of 50 out of 100
    // with top 100 and height 150 gives 175.
    double Y(double value, double top_value) const {
        return top + height - height * std::clamp(value / top_value, 0.0, 1.0);
    }
};

// Header, bonus bands, horizontal grid with its labels, the axis and the level numbers.
void Frame(Drawing& d, const ChartData& c, const Panel& p, const std::string& header,
           uint32_t headerColour, double topValue, double step, const char* labelFormat) {
    d.Text(p.left, p.top - 10, header, 15, -1, headerColour, true);
    // The bands go in before the grid and, since Frame runs first in each panel, before the data,
    // so neither is hidden by them.
    for (size_t l = 0; l < c.levels.size(); ++l)
        if (c.bonus[l])
            d.Rect(p.SlotX(l) - p.SlotWidth() / 2, p.top, p.SlotWidth(), p.height, kBonusBand);
    // `v` gathers rounding error as the steps add up; the small allowance keeps the topmost grid
    // line from being lost to it.
    for (double v = 0; v <= topValue + step * 1e-6; v += step) {
        double y = p.Y(v, topValue);
        d.Line(p.left, y, p.left + p.width, y, v == 0 ? kAxis : kGrid);
        // The baseline sits 5 below the grid line, which centres the 12 pixel figures on it
        // roughly.
        d.Text(p.left - 8, y + 5, Format(labelFormat, v), 12, 1);
    }
    // Every level number while they fit, else every fifth.
    bool every = p.SlotWidth() >= 26;
    // The fifths go by the level's number, not its position, so a list starting at 3 is labelled
    // 5, 10, 15. On 1490 pixels all numbers fit up to 57 levels. Bonus levels are bold.
    for (size_t l = 0; l < c.levels.size(); ++l)
        if (every || c.levels[l] % 5 == 0)
            d.Text(p.SlotX(l), p.top + p.height + 20, std::to_string(c.levels[l]), 12, 0,
                   Drawing::kInk, c.bonus[l]);
}

// One panel for one skill, on a fixed scale of 0 to 100 percent so that the panels compare
// directly. Levels without a finished run leave an empty slot.
void StarBars(Drawing& d, const ChartData& c, size_t skill, const Panel& p) {
    Frame(d, c, p,
          "skill " + Format("%.2f", c.skills[skill]) + ": share of runs by result",
          SkillColour(skill), 100, 25, "%.0f%%");
    double barWidth = std::max(1.0, p.SlotWidth() * 0.78);
    for (size_t l = 0; l < c.levels.size(); ++l) {
        const ChartCell& cell = c.At(l, skill);
        if (cell.runs <= 0) continue;
        // From the baseline up: three stars, two, one, then game over on top, so the
        // three-star share and the clear rate both read straight off the axis.
        const int counts[4] = {cell.stars[3], cell.stars[2], cell.stars[1], cell.gameOver};
        const uint32_t colours[4] = {kStarColour[3], kStarColour[2], kStarColour[1], kGameOver};
        // Percent already stacked. With 10 runs, of which 5 got three stars, 2 two, 1 one and 2
        // were lost, the pieces end at 50, 70, 80 and 100.
        double below = 0;
        for (int k = 0; k < 4; ++k) {
            double share = 100.0 * counts[k] / cell.runs;
            if (share <= 0) continue;
            double yTop = p.Y(below + share, 100), yBottom = p.Y(below, 100);
            d.Rect(p.SlotX(l) - barWidth / 2, yTop, barWidth, yBottom - yTop, colours[k]);
            below += share;
        }
    }
}

// One line per skill through the levels that have a value (`get` below 0: none).
template <typename Get>
void Lines(Drawing& d, const ChartData& c, const Panel& p, const std::string& header,
           const char* labelFormat, Get get) {
    double top = 0;
    // All skills share one scale. Starting from 0 also keeps the negative "no value" marks out of
    // the maximum.
    for (size_t l = 0; l < c.levels.size(); ++l)
        for (size_t s = 0; s < c.skills.size(); ++s) top = std::max(top, get(c.At(l, s)));
    double step = NiceStep(top, 4);
    // Rounds the top up to a whole number of steps: 180 with step 50 becomes 200. The 1e-9 stops a
    // top that is already a multiple from gaining a step through rounding. When all is 0 the top
    // becomes one step, so Panel::Y never divides by zero.
    top = std::max(step, std::ceil(top / step - 1e-9) * step);
    Frame(d, c, p, header, Drawing::kInk, top, step, labelFormat);
    for (size_t s = 0; s < c.skills.size(); ++s) {
        bool have = false;
        double px = 0, py = 0;
        for (size_t l = 0; l < c.levels.size(); ++l) {
            const ChartCell& cell = c.At(l, s);
            double v = get(cell);
            if (cell.runs <= 0 || v < 0) {
                // Breaks the line, so that the next value starts afresh instead of being joined
                // across the gap.
                have = false;
                continue;
            }
            double x = p.SlotX(l), y = p.Y(v, top);
            if (have) d.Line(px, py, x, y, SkillColour(s), 2);
            // The square marker keeps a level visible even when neither neighbour has a value to
            // connect to.
            d.Rect(x - 3, y - 3, 6, 6, SkillColour(s));
            have = true;
            px = x;
            py = y;
        }
    }
}

void Legend(Drawing& d, const ChartData& c, double y) {
    double x = kLeft;
    // Draws one entry at `x` and moves `x` past it, so the calls below run left to right in one
    // row. `y` is the labels' baseline.
    auto swatch = [&](uint32_t colour, const std::string& label, bool line) {
        if (line)
            d.Rect(x, y - 7, 22, 4, colour);
        else
            d.Rect(x, y - 13, 16, 16, colour);
        x += line ? 30 : 22;
        d.Text(x, y, label, 14);
        // As wide as the pixel font draws it, which is wider than the SVG's font.
        x += TextScale(14) * pixel_font::LineWidth(label) + 30;
    };
    swatch(kStarColour[3], "3 stars", false);
    swatch(kStarColour[2], "2 stars", false);
    swatch(kStarColour[1], "1 star", false);
    swatch(kGameOver, "game over", false);
    swatch(kBonusBand, "bonus level", false);
    for (size_t s = 0; s < c.skills.size(); ++s)
        swatch(SkillColour(s), "skill " + Format("%.2f", c.skills[s]), true);
}

// Stacks the panels downwards: `y` is the lower end of what has been placed, and each panel leaves
// room for its header above and its level numbers below. One Panel is reused, with only top and
// height changing.
Drawing Layout(const ChartData& c) {
    Drawing d;
    d.width = 1600;
    const double barsHeight = 150, coinsHeight = 170, fetchHeight = 120;
    double y = 40;
    d.Text(kLeft, y, c.title, 22, -1, Drawing::kInk, true);
    y += 30;
    Legend(d, c, y);
    y += 20;
    Panel p;
    p.width = d.width - kLeft - kRight;
    // At least one slot, so that an empty level list does not divide by zero in SlotWidth.
    p.slots = std::max<size_t>(1, c.levels.size());
    for (size_t s = 0; s < c.skills.size(); ++s) {
        p.top = y + kPanelHeader;
        p.height = barsHeight;
        StarBars(d, c, s, p);
        y = p.top + p.height + kAxisLabels;
    }
    p.top = y + kPanelHeader;
    p.height = coinsHeight;
    Lines(d, c, p, "median coins per run", "%.0f",
          [](const ChartCell& cell) { return cell.medianCoins; });
    y = p.top + p.height + kAxisLabels;
    p.top = y + kPanelHeader;
    p.height = fetchHeight;
    Lines(d, c, p, "median fetch time, seconds from sending the dog to the bird at your feet",
          "%.0f", [](const ChartCell& cell) { return cell.medianFetchSeconds; });
    y = p.top + p.height + kAxisLabels;
    d.Text(kLeft, y + 8, "level", 12, -1, kAxis);
    // Known only now, as each skill adds 26 + 150 + 28 = 204. Three skills make the picture 1124
    // high.
    d.height = static_cast<int>(y + 24);
    return d;
}

std::string Hex(uint32_t colour) {
    char buf[8];
    // Six digits, the hash sign and the end mark fill the buffer exactly; the mask keeps a larger
    // value from needing more.
    std::snprintf(buf, sizeof buf, "#%06x", colour & 0xffffff);
    return buf;
}

std::string Escaped(const std::string& text) {
    std::string out;
    for (char ch : text) {
        switch (ch) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            // The cast matters where char is signed: bytes of UTF-8 letters would be negative
            // there and be dropped as control characters.
            default:
                // Control characters are not allowed in XML text.
                if (static_cast<unsigned char>(ch) >= 0x20 || ch == '\t') out += ch;
        }
    }
    return out;
}

std::string Num(double v) { return Format("%.1f", v); }

// --- pixels ---------------------------------------------------------------------------

class Canvas {
public:
    // Filling every byte with 255 gives opaque white, the same as kBackground, so the raster needs
    // no background rectangle. Widening before the product keeps it out of int range trouble.
    Canvas(int w, int h) : w_(w), h_(h), rgba_(static_cast<size_t>(w) * h * 4, 255) {}

    // Paints the half-open box from x0, y0 up to but not including x1, y1, clipped to the canvas.
    // A box wholly outside paints nothing, so callers need not check their coordinates.
    void Fill(int x0, int y0, int x1, int y1, uint32_t colour) {
        x0 = std::max(x0, 0);
        y0 = std::max(y0, 0);
        x1 = std::min(x1, w_);
        y1 = std::min(y1, h_);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                uint8_t* p = &rgba_[(static_cast<size_t>(y) * w_ + x) * 4];
                p[0] = static_cast<uint8_t>(colour >> 16);
                p[1] = static_cast<uint8_t>(colour >> 8);
                p[2] = static_cast<uint8_t>(colour);
                p[3] = 255;
            }
    }

    void Draw(const Shape& s) {
        switch (s.kind) {
            case Shape::Kind::Rect:
                // The corners are rounded, not the size, so stacked pieces meet at their common
                // edge instead of drifting apart.
                Fill(Round(s.x), Round(s.y), Round(s.x2), Round(s.y2), s.colour);
                break;
            case Shape::Kind::Line: DrawLine(s); break;
            case Shape::Kind::Text: DrawText(s); break;
        }
    }

    // Moves the pixels out, so it must be the last use of the canvas; being callable only on an
    // rvalue makes that visible at the call.
    ChartPixels Take() && { return {w_, h_, std::move(rgba_)}; }

private:
    static int Round(double v) { return static_cast<int>(std::lround(v)); }

    // Squares of the stroke's width stamped along the segment.
    void DrawLine(const Shape& s) {
        int t = std::max(1, Round(s.stroke));
        double length = std::hypot(s.x2 - s.x, s.y2 - s.y);
        // Two stamps per pixel of length leave no holes in a slanted line. At least one step keeps
        // the division below valid when both ends coincide.
        int steps = std::max(1, static_cast<int>(std::ceil(length * 2)));
        for (int i = 0; i <= steps; ++i) {
            double f = static_cast<double>(i) / steps;
            int x = Round(s.x + (s.x2 - s.x) * f - t / 2.0);
            int y = Round(s.y + (s.y2 - s.y) * f - t / 2.0);
            Fill(x, y, x + t, y + t, s.colour);
        }
    }

    void DrawText(const Shape& s) {
        int scale = TextScale(s.px);
        int width = pixel_font::LineWidth(s.text) * scale + (s.bold ? 1 : 0);
        // Moves the start left by nothing, half or all of the width, matching the SVG's start,
        // middle and end.
        int x = Round(s.x) - (s.anchor < 0 ? 0 : s.anchor == 0 ? width / 2 : width);
        // `s.y` is the baseline, so the glyph's top row lies one capital height above it.
        int top = Round(s.y) - pixel_font::kCapHeight * scale;
        for (char ch : s.text) {
            for (int row = 0; row < pixel_font::kRows; ++row) {
                uint8_t bits = pixel_font::Row(ch, row);
                for (int col = 0; col < pixel_font::kWidth; ++col) {
                    // The highest of the kWidth bits is the leftmost column.
                    if (!(bits & (1 << (pixel_font::kWidth - 1 - col)))) continue;
                    int px = x + col * scale, py = top + row * scale;
                    // Bold widens each dot by one pixel to the right, which is the extra pixel
                    // counted in `width`.
                    Fill(px, py, px + scale + (s.bold ? 1 : 0), py + scale, s.colour);
                }
            }
            x += pixel_font::kAdvance * scale;
        }
    }

    int w_, h_;
    std::vector<uint8_t> rgba_;
};

// The part after the last dot in lower case, without the dot: "out.PNG" gives "png". A dot inside
// a folder name does not count, so "v1.2/out" gives an empty string.
std::string Extension(const std::string& path) {
    size_t dot = path.find_last_of('.');
    size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string ext = path.substr(dot + 1);
    for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return ext;
}

}  // namespace

std::string ChartSvg(const ChartData& chart) {
    Drawing d = Layout(chart);
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(d.width) +
           "\" height=\"" + std::to_string(d.height) + "\" viewBox=\"0 0 " +
           std::to_string(d.width) + " " + std::to_string(d.height) + "\">\n";
    // An SVG has no background of its own, so a full-size rectangle is painted first.
    out += "<rect x=\"0\" y=\"0\" width=\"" + std::to_string(d.width) + "\" height=\"" +
           std::to_string(d.height) + "\" fill=\"" + Hex(kBackground) + "\"/>\n";
    out += "<g font-family=\"DejaVu Sans, Verdana, sans-serif\">\n";
    for (const Shape& s : d.shapes) {
        switch (s.kind) {
            case Shape::Kind::Rect:
                out += "<rect x=\"" + Num(s.x) + "\" y=\"" + Num(s.y) + "\" width=\"" +
                       Num(s.x2 - s.x) + "\" height=\"" + Num(s.y2 - s.y) + "\" fill=\"" +
                       Hex(s.colour) + "\"/>\n";
                break;
            case Shape::Kind::Line:
                out += "<line x1=\"" + Num(s.x) + "\" y1=\"" + Num(s.y) + "\" x2=\"" +
                       Num(s.x2) + "\" y2=\"" + Num(s.y2) + "\" stroke=\"" + Hex(s.colour) +
                       "\" stroke-width=\"" + Num(s.stroke) + "\"/>\n";
                break;
            case Shape::Kind::Text: {
                const char* anchor = s.anchor < 0 ? "start" : s.anchor == 0 ? "middle" : "end";
                out += "<text x=\"" + Num(s.x) + "\" y=\"" + Num(s.y) + "\" font-size=\"" +
                       std::to_string(s.px) + "\" text-anchor=\"" + anchor + "\" fill=\"" +
                       Hex(s.colour) + "\"" + (s.bold ? " font-weight=\"bold\"" : "") + ">" +
                       Escaped(s.text) + "</text>\n";
                break;
            }
        }
    }
    out += "</g>\n</svg>\n";
    return out;
}

ChartPixels ChartRaster(const ChartData& chart) {
    Drawing d = Layout(chart);
    Canvas canvas(d.width, d.height);
    for (const Shape& s : d.shapes) canvas.Draw(s);
    return std::move(canvas).Take();
}

bool ChartPathKnown(const std::string& path) {
    std::string ext = Extension(path);
    return ext == "svg" || ext == "png";
}

bool WriteChart(const ChartData& chart, const std::string& path, std::string& error) {
    std::string ext = Extension(path);
    if (ext == "png") {
        ChartPixels pixels = ChartRaster(chart);
        const DisplayCalls* display = Display(&error);
        // Without a display backend there is no PNG writer, and the result is false.
        return display && display->writePng(path, pixels.rgba, pixels.width, pixels.height, &error);
    }
    // Checked before the file is opened, so an unknown extension neither creates nor empties
    // anything.
    if (ext != "svg") {
        error = "a chart is written as .svg or .png, not '" + path + "'";
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << ChartSvg(chart);
    // Closing before the test flushes the buffer, so a write that fails only then, as on a full
    // disk, is still reported.
    out.close();
    if (!out) {
        error = "cannot write the chart " + path;
        return false;
    }
    return true;
}

}  // namespace wsapp
