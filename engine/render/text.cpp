/*
 * Turns UTF-8 strings into textured quads, rasterising glyphs with SDL2_ttf into one shared OpenGL
 * atlas the first time they are asked for. Layout breaks text into lines, measures them with
 * LineWidth and emits quads; both reach GlyphFor, which opens fonts through FontFor and packs new
 * bitmaps in rows. When the atlas is full, ResetAtlas empties it and raises a flag, and quads made
 * before that hold outdated texture coordinates. Init has to succeed before any layout, and the
 * OpenGL context must be current throughout, destruction included.
 */
#include "engine/render/text.h"

#include <SDL2/SDL_ttf.h>
#include "engine/render/gl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace ws::render {

struct TextRenderer::Font {
    TTF_Font* font = nullptr;
    int ascent = 0, height = 0, lineSkip = 0;
    ~Font() {
        if (font) TTF_CloseFont(font);
    }
};

namespace {

// Next code point of UTF-8 text; malformed bytes read as U+FFFD.
uint32_t NextCodepoint(const std::string& s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    // The lead byte tells how many continuation bytes follow; -1 marks a stray continuation byte.
    // For é, bytes C3 A9, extra is 1, the mask 0x1F leaves 3, and (3 << 6) | 0x29 gives 233,
    // U+00E9.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so the next call reads it as the start of a new
        // character.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

std::string FindFont(const char* file) {
    std::vector<std::string> dirs;
    if (const char* d = std::getenv("WINGSHOT_FONT_DIR"); d && *d) dirs.emplace_back(d);
    dirs.insert(dirs.end(), {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu",
                             "/usr/share/fonts/TTF", "/usr/local/share/fonts"});
    for (const auto& d : dirs) {
        std::error_code ec;
        std::string p = d + "/" + file;
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return {};
}

std::vector<std::string> SplitLines(const std::string& text) {
    // Starting with one line means even empty text yields a line, and a trailing break adds an
    // empty one.
    std::vector<std::string> out(1);
    for (char c : text) {
        if (c == '\n')
            out.emplace_back();
        else if (c != '\r')
            out.back() += c;
    }
    return out;
}

}  // namespace

TextRenderer::TextRenderer() = default;

TextRenderer::~TextRenderer() {
    // The fonts must close before TTF_Quit, and members would otherwise be destroyed only after
    // this body has run.
    fonts_.clear();
    if (atlas_) glDeleteTextures(1, &atlas_);
    if (clearFbo_) glDeleteFramebuffers(1, &clearFbo_);
    if (ttfUp_) TTF_Quit();
}

bool TextRenderer::Init(std::string* error) {
    regularPath_ = FindFont("DejaVuSans.ttf");
    boldPath_ = FindFont("DejaVuSans-Bold.ttf");
    if (regularPath_.empty() || boldPath_.empty()) {
        if (error)
            *error = "the DejaVu Sans fonts (DejaVuSans.ttf, DejaVuSans-Bold.ttf) are missing; "
                     "install fonts-dejavu-core";
        return false;
    }
    if (TTF_Init() != 0) {
        if (error) *error = std::string("SDL2_ttf does not start: ") + TTF_GetError();
        return false;
    }
    ttfUp_ = true;
    glGenTextures(1, &atlas_);
    ResetAtlas();
    // ResetAtlas raises the flag, but no quads exist yet that it could have outdated.
    reset_ = false;
    return true;
}

void TextRenderer::ResetAtlas() {
    glBindTexture(GL_TEXTURE_2D, atlas_);
    if (!atlasStored_) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlasSize_, atlasSize_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        atlasStored_ = true;
    }
    // Clear white (the glyphs tint it) and transparent, by the driver: the atlas is large, and
    // filling it here and handing it over took longer than anything else of the start. It may
    // be cleared in the middle of a frame, so what the frame has bound stays as it was.
    GLint drawn = 0, read = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    GLfloat colour[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, colour);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    if (!clearFbo_) glGenFramebuffers(1, &clearFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, clearFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, atlas_, 0);
    // glClear honours the scissor box, which would leave old glyphs outside it.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(1, 1, 1, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(colour[0], colour[1], colour[2], colour[3]);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawn));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read));
    glyphs_.clear();
    // The pen starts at 1 and each glyph is followed by one free pixel, so linear filtering at a
    // glyph's edge blends with transparent white, not with a neighbour.
    penX_ = penY_ = 1;
    rowHeight_ = 0;
    reset_ = true;
}

TextRenderer::Font* TextRenderer::FontFor(int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, 4, 400);
    int key = pixelSize * 2 + (bold ? 1 : 0);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second.get();
    auto f = std::make_unique<Font>();
    f->font = TTF_OpenFont((bold ? boldPath_ : regularPath_).c_str(), pixelSize);
    if (f->font) {
        TTF_SetFontHinting(f->font, TTF_HINTING_LIGHT);
        TTF_SetFontKerning(f->font, 1);
        f->ascent = TTF_FontAscent(f->font);
        f->height = TTF_FontHeight(f->font);
        f->lineSkip = TTF_FontLineSkip(f->font);
    }
    Font* raw = f.get();
    // A font that failed to open is cached as well, with a null font, so the file isn't tried
    // again for each glyph. The map holds unique_ptrs, so the returned pointer survives later
    // insertions.
    fonts_.emplace(key, std::move(f));
    return raw;
}

const TextRenderer::Glyph* TextRenderer::GlyphFor(uint32_t cp, int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, 4, 400);
    // The size is at most 400, so size and weight need 10 bits and stay clear of the code point,
    // which starts at bit 12: A (65) at 14 pixels regular gives 65 * 4096 + 28 = 266268.
    uint64_t key = (static_cast<uint64_t>(cp) << 12) | (static_cast<uint64_t>(pixelSize) << 1) | (bold ? 1 : 0);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    Font* f = FontFor(pixelSize, bold);
    if (!f || !f->font) return nullptr;
    // The key was built before this swap, so a missing character is cached under its own code
    // point and the next request finds it at once.
    if (!TTF_GlyphIsProvided32(f->font, cp)) cp = '?';
    int minx, maxx, miny, maxy, advance;
    if (TTF_GlyphMetrics32(f->font, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) return nullptr;
    Glyph g{0, 0, 0, 0, 0, 0, advance};
    if (cp != ' ') {
        SDL_Surface* s = TTF_RenderGlyph32_Blended(f->font, cp, SDL_Color{255, 255, 255, 255});
        if (s) {
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
            SDL_FreeSurface(s);
            if (rgba) {
                g.w = rgba->w;
                g.h = rgba->h;
                // Glyphs fill rows from left to right, each row as tall as its tallest glyph. With
                // penX_ at 2030 and a width of 20, 2051 exceeds 2048 and the glyph opens a new
                // row.
                if (penX_ + g.w + 1 > atlasSize_) {
                    penX_ = 1;
                    penY_ += rowHeight_ + 1;
                    rowHeight_ = 0;
                }
                if (penY_ + g.h + 1 > atlasSize_) {
                    ResetAtlas();
                    // Keep the cache consistent: this glyph goes first in the fresh atlas.
                }
                std::vector<uint8_t> px(static_cast<size_t>(g.w) * static_cast<size_t>(g.h) * 4);
                SDL_LockSurface(rgba);
                for (int y = 0; y < g.h; ++y) {
                    const uint8_t* src = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
                    // Rows are stored bottom first, because quads have y up and v0 belongs to the
                    // lower edge.
                    uint8_t* dst = &px[static_cast<size_t>(g.h - 1 - y) * static_cast<size_t>(g.w) * 4];
                    for (int x = 0; x < g.w; ++x) {
                        dst[x * 4 + 0] = dst[x * 4 + 1] = dst[x * 4 + 2] = 255;
                        dst[x * 4 + 3] = src[x * 4 + 3];
                    }
                }
                SDL_UnlockSurface(rgba);
                SDL_FreeSurface(rgba);
                glBindTexture(GL_TEXTURE_2D, atlas_);
                glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
                glTexSubImage2D(GL_TEXTURE_2D, 0, penX_, penY_, g.w, g.h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
                const float inv = 1.0f / static_cast<float>(atlasSize_);
                g.u0 = static_cast<float>(penX_) * inv;
                g.v0 = static_cast<float>(penY_) * inv;
                g.u1 = static_cast<float>(penX_ + g.w) * inv;
                g.v1 = static_cast<float>(penY_ + g.h) * inv;
                penX_ += g.w + 1;
                rowHeight_ = std::max(rowHeight_, g.h);
            }
        }
    }
    // Inserted only after a possible ResetAtlas, which empties the map. A glyph without a bitmap
    // is stored with w = 0, so it still advances the pen. The pointer holds until the next reset.
    return &glyphs_.emplace(key, g).first->second;
}

// Adds up advances and the kerning between neighbours, as Layout does when placing, so alignment
// matches the drawn line. Measuring goes through GlyphFor and can therefore rasterise glyphs and
// even reset the atlas.
float TextRenderer::LineWidth(const std::string& line, int pixelSize, bool bold) {
    Font* f = FontFor(pixelSize, bold);
    float w = 0;
    uint32_t prev = 0;
    for (size_t i = 0; i < line.size();) {
        uint32_t cp = NextCodepoint(line, i);
        const Glyph* g = GlyphFor(cp, pixelSize, bold);
        if (!g) continue;
        if (prev && f && f->font) w += static_cast<float>(TTF_GetFontKerningSizeGlyphs32(f->font, prev, cp));
        w += static_cast<float>(g->advance);
        prev = cp;
    }
    return w;
}

void TextRenderer::Layout(const std::string& text, const TextBox& box, std::vector<GlyphQuad>& out) {
    Font* f = FontFor(box.pixelSize, box.bold);
    if (!f || !f->font || text.empty()) return;

    // Break into lines: the text's own breaks, then words that overflow the width.
    std::vector<std::string> lines;
    const float spaceW = LineWidth(" ", box.pixelSize, box.bold);
    for (const std::string& para : SplitLines(text)) {
        if (!box.wrap || box.width <= 0) {
            lines.push_back(para);
            continue;
        }
        std::string cur;
        float curW = 0;
        size_t i = 0;
        bool any = false;
        // The <= lets an empty paragraph, or one ending in a space, take a pass with an empty
        // word, so blank lines survive.
        while (i <= para.size()) {
            size_t j = para.find(' ', i);
            if (j == std::string::npos) j = para.size();
            std::string word = para.substr(i, j - i);
            float ww = LineWidth(word, box.pixelSize, box.bold);
            // The first word is accepted at any width, so a word wider than the box overflows and
            // is not split. At width 100, words of 60 and 40 with a space of 4 make 104 and break;
            // the half pixel allows for rounding.
            if (any && curW + spaceW + ww > box.width + 0.5f) {
                lines.push_back(cur);
                cur = word;
                curW = ww;
            } else {
                if (any) {
                    cur += ' ';
                    curW += spaceW;
                }
                cur += word;
                curW += ww;
            }
            any = true;
            i = j + 1;
        }
        lines.push_back(cur);
    }

    const float lineH = static_cast<float>(f->lineSkip) * box.lineSpacing;
    // lines holds at least one entry, so size() - 1 can't wrap around. Spacing counts only between
    // lines.
    const float blockH = static_cast<float>(lines.size() - 1) * lineH + static_cast<float>(f->height);
    // Alignment 5 is row 1, column 2: middle right. With y up, a block of 40 centred in a height
    // of 100 has its top at 70.
    const int vert = box.alignment / 3, horiz = box.alignment % 3;
    float top = vert == 0 ? box.height : vert == 1 ? (box.height + blockH) * 0.5f : blockH;
    top = std::round(top);
    for (size_t li = 0; li < lines.size(); ++li) {
        const std::string& line = lines[li];
        float lw = LineWidth(line, box.pixelSize, box.bold);
        float x = horiz == 0 ? 0.0f : horiz == 1 ? (box.width - lw) * 0.5f : box.width - lw;
        x = std::round(x);
        float lineTop = top - std::round(static_cast<float>(li) * lineH);
        uint32_t prev = 0;
        for (size_t i = 0; i < line.size();) {
            uint32_t cp = NextCodepoint(line, i);
            const Glyph* g = GlyphFor(cp, box.pixelSize, box.bold);
            if (!g) continue;
            if (prev) x += static_cast<float>(TTF_GetFontKerningSizeGlyphs32(f->font, prev, cp));
            if (g->w > 0)
                out.push_back({x, lineTop - static_cast<float>(g->h), x + static_cast<float>(g->w), lineTop,
                               g->u0, g->v0, g->u1, g->v1});
            x += static_cast<float>(g->advance);
            prev = cp;
        }
    }
}

}  // namespace ws::render
