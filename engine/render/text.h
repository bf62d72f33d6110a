// Text for the interface: DejaVu Sans (regular and bold) through SDL2_ttf, rasterised per
// glyph and pixel size into one atlas texture, and laid out in a box (alignment, wrapping,
// line spacing).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace ws::render {

struct GlyphQuad {
    float x0, y0, x1, y1;  // box space, pixels, y up, origin at the box's bottom-left
    float u0, v0, u1, v1;
};

struct TextBox {
    float width = 0, height = 0;  // pixels
    int pixelSize = 14;
    bool bold = false;
    float lineSpacing = 1;
    int alignment = 0;  // upper/middle/lower x left/center/right, as Text::Alignment
    bool wrap = true;
};

class TextRenderer {
public:
    TextRenderer();
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Opens the two fonts; `error` names the missing file and its package.
    bool Init(std::string* error);
    // Appends the glyphs of `text` (UTF-8, "\n" breaks lines) laid out in `box`.
    void Layout(const std::string& text, const TextBox& box, std::vector<GlyphQuad>& out);
    // Width of one line, pixels.
    float LineWidth(const std::string& line, int pixelSize, bool bold);
    unsigned int atlasTexture() const { return atlas_; }
    // Set when glyphs were dropped to make room: quads made before it point at stale
    // places, so the caller lays out the frame again.
    bool atlasReset() const { return reset_; }
    void ClearResetFlag() { reset_ = false; }

private:
    struct Glyph {
        float u0, v0, u1, v1;
        int w, h;      // bitmap size, pixels
        int advance;
    };
    struct Font;
    Font* FontFor(int pixelSize, bool bold);
    const Glyph* GlyphFor(uint32_t codepoint, int pixelSize, bool bold);
    void ResetAtlas();

    std::string regularPath_, boldPath_;
    std::unordered_map<int, std::unique_ptr<Font>> fonts_;   // key: size * 2 + bold
    std::unordered_map<uint64_t, Glyph> glyphs_;
    unsigned int atlas_ = 0;
    int atlasSize_ = 2048;
    bool atlasStored_ = false;
    unsigned int clearFbo_ = 0;  // clears the atlas
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
    bool ttfUp_ = false, reset_ = false;
};

}  // namespace ws::render
