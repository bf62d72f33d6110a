// The balancing chart of `wingshot sim --plot`: for every skill a row of stacked bars, one
// per level, with the shares of game over and of one, two and three stars; below them the
// median coins and the median fetch time per level, one line per skill. Written as SVG, or
// as PNG drawn by our own small rasteriser (rectangles, lines and the pixel font) and saved
// through the engine's PNG writer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wsapp {

// One level played at one skill.
struct ChartCell {
    int runs = 0;  // finished runs (the shares are of these)
    int gameOver = 0;
    int stars[4] = {0, 0, 0, 0};  // [s]: runs cleared with s stars (1..3)
    double medianCoins = 0;
    double medianFetchSeconds = -1;  // below 0: no fetch was made
};

struct ChartData {
    std::string title;
    std::vector<int> levels;
    std::vector<bool> bonus;  // per entry of `levels`
    std::vector<double> skills;
    // cells[l * skills.size() + s]: level levels[l] at skill skills[s].
    std::vector<ChartCell> cells;

    const ChartCell& At(size_t level, size_t skill) const {
        return cells[level * skills.size() + skill];
    }
};

// The chart as an SVG document.
std::string ChartSvg(const ChartData& chart);

// The chart as RGBA pixels, rows top first.
struct ChartPixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};
ChartPixels ChartRaster(const ChartData& chart);

// Writes the chart to `path`: SVG or PNG by its extension (.svg, .png, any case). False with
// `error` set when the file cannot be written or the extension is neither.
bool WriteChart(const ChartData& chart, const std::string& path, std::string& error);

// True for a path WriteChart can write (by its extension alone).
bool ChartPathKnown(const std::string& path);

}  // namespace wsapp
