// The interface drawn over the 3D view: the canvases' images (simple, sliced, filled) and
// texts, clipped by their masks, then the engine's own overlays (the loading screen, the
// test ad network's overlays, the toast) and the frame statistics. Everything is batched
// into one vertex buffer per frame, with a draw call per run of one texture.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/gpu.h"
#include "engine/render/text.h"
#include "platform/math.h"
#include "platform/ui.h"

namespace ws::ui {
struct Affine2;
}

namespace ws::render {

struct UiVertex {
    float x, y, u, v;
    float r, g, b, a;
    float cx0, cy0, cx1, cy1;  // clip rectangle, output pixels
};

class UiRenderer {
public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool Init(std::string* error);

    // Draws the canvases of the live scenes and the overlays into the bound framebuffer of
    // `width` x `height` pixels.
    void Draw(int width, int height, GpuCache& cache, DrawCounter& dc);
    // A line of figures in the top-left corner (F3).
    void SetStatsLine(std::string line) { stats_ = std::move(line); }
    // A notice for the player in a strip across the top of the screen; empty: none.
    void SetNotice(std::string line) { notice_ = std::move(line); }

    TextRenderer& text() { return text_; }

private:
public:
    struct Clip {
        float x0, y0, x1, y1;
    };

private:
    struct Batch {
        unsigned int texture;
        size_t first, count;
    };
    void Build(int width, int height, GpuCache& cache);
    void Quad(const Vector2 p[4], const Vector2 uv[4], Color c, unsigned int tex, const Clip& clip);
    void Polygon(const std::vector<Vector2>& pts, const std::vector<Vector2>& uvs, Color c,
                 unsigned int tex, const Clip& clip);
    void FillRect(float x0, float y0, float x1, float y1, Color c, const Clip& clip);
    void DrawImage(const Image& img, const ui::Affine2& m, const ws::Rect& r, Color c, const Clip& clip,
                   GpuCache& cache);
    void DrawText(const Text& t, const ui::Affine2& m, const ws::Rect& r, Color c, const Clip& clip);
    void TextAt(const std::string& s, float x, float y, float w, float h, int px, bool bold,
                int align, Color c, const Clip& clip);
    Clip PixelBox(const RectTransform& rt) const;
    void FocusRing(int width, int height);
    void Overlays(int width, int height);

    Program program_;
    unsigned int vao_ = 0, vbo_ = 0, white_ = 0;
    TextRenderer text_;
    std::vector<UiVertex> verts_;
    std::vector<Batch> batches_;
    std::vector<GlyphQuad> glyphs_;
    std::string stats_;
    std::string notice_;
    Vector2 pointScale_{1, 1};  // layout's screen points -> output pixels
};

}  // namespace ws::render
