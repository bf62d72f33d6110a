/*
 * Builds the interface for one frame as a single vertex list and draws it over what the target
 * holds. Draw calls Build, which walks the canvases, turns images and texts into quads in output
 * pixels, then adds the focus ring and overlays; the batches are drawn in that same order, which
 * blending depends on. Quad appends the vertices, and each vertex carries its clip box, so a
 * change of mask doesn't start a new batch. Init must succeed before Draw, and the methods that
 * Build calls rely on the pointScale_ it has set.
 */
#include "engine/render/ui_renderer.h"

#include "engine/render/gl.h"

#include <algorithm>
#include <cmath>

#include "engine/render/shaders.h"
#include "engine/core/engine.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout.h"
#include "engine/ui/ui_walk.h"
#include "platform/assets.h"
#include "platform/input.h"
#include "platform/scenes.h"
#include "platform/ui.h"

namespace ws::render {

namespace {

Vector2 Apply(const ui::Affine2& m, Vector2 p, Vector2 scale) {
    Vector2 s = m.Apply(p);
    return {s.x * scale.x, s.y * scale.y};
}

// Where a ray from `c` along `d` leaves the rectangle [lo, hi] (c inside or on its edge).
Vector2 ExitPoint(Vector2 c, Vector2 d, Vector2 lo, Vector2 hi) {
    // Each axis gives the distance to the side the ray heads for, and the nearest one wins: from
    // (50, 50) in a square of 100 along (0.6, 0.8), y gives 62.5 and x 83.3, so it leaves at
    // (87.5, 100).
    float t = 1e30f;
    if (d.x > 1e-6f) t = std::min(t, (hi.x - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (lo.x - c.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (hi.y - c.y) / d.y);
    // The threshold matters when c lies on an edge: the float sine of 180 degrees is about -1e-7,
    // and taking it for a downward direction would stop the ray at the bottom edge with t = 0.
    if (d.y < -1e-6f) t = std::min(t, (lo.y - c.y) / d.y);
    return c + d * std::max(t, 0.0f);
}

}  // namespace

UiRenderer::~UiRenderer() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (white_) glDeleteTextures(1, &white_);
}

bool UiRenderer::Init(std::string* error) {
    if (!program_.Build("interface", shaders::kUiVertex, shaders::kUiFragment, error)) return false;
    if (!text_.Init(error)) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    // Offsets follow the twelve floats that Quad writes for a vertex: position at 0, uv at 2,
    // colour at 4, clip box at 8. A change to UiVertex has to be made in both places.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
    glBindVertexArray(0);
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
}

void UiRenderer::Quad(const Vector2 p[4], const Vector2 uv[4], Color c, unsigned int tex, const Clip& k) {
    if (c.a <= 0.001f) return;
    // Batches keep the drawing order, so equal textures are joined only when adjacent: white,
    // white, atlas, white makes three batches.
    if (batches_.empty() || batches_.back().texture != tex) batches_.push_back({tex, verts_.size(), 0});
    // The points must run around the outline, since the two triangles share the diagonal from 0 to
    // 2; uv uses the same order.
    static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
    for (int i : kOrder)
        verts_.push_back({p[i].x, p[i].y, uv[i].x, uv[i].y, c.r, c.g, c.b, c.a, k.x0, k.y0, k.x1, k.y1});
    batches_.back().count += 6;
}

void UiRenderer::Polygon(const std::vector<Vector2>& pts, const std::vector<Vector2>& uvs, Color c,
                         unsigned int tex, const Clip& k) {
    // A fan from the first point: the filled shapes are convex.
    for (size_t i = 1; i + 1 < pts.size(); ++i) {
        // Repeating the last point makes Quad's second triangle empty, so each call draws one fan
        // triangle. uvs must match pts in length; fewer than three points draw nothing.
        Vector2 p[4] = {pts[0], pts[i], pts[i + 1], pts[i + 1]};
        Vector2 uv[4] = {uvs[0], uvs[i], uvs[i + 1], uvs[i + 1]};
        Quad(p, uv, c, tex, k);
    }
}

void UiRenderer::FillRect(float x0, float y0, float x1, float y1, Color c, const Clip& k) {
    Vector2 p[4] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    Vector2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    Quad(p, uv, c, white_, k);
}

void UiRenderer::DrawImage(const Image& img, const ui::Affine2& m, const ws::Rect& r0, Color c,
                           const Clip& k, GpuCache& cache) {
    // Without a sprite, or when its texture isn't found, the image is a flat rectangle in c:
    // native and border stay zero, which also turns off the aspect and slicing steps below.
    unsigned int tex = white_;
    Vector2 uvMin{0, 0}, uvMax{1, 1};
    Vector4 border{};
    Vector2 native{};
    if (img.sprite) {
        auto t = Assets::Find<Texture>(img.sprite->texture);
        GpuTexture* g = t ? cache.TextureFor(t, false) : nullptr;
        if (g) {
            tex = g->id;
            const ws::Rect tr = img.sprite->textureRect;
            float tw = static_cast<float>(t->width), th = static_cast<float>(t->height);
            // textureRect is in texture pixels: x 64 and width 32 in a texture 128 wide give u
            // from 0.5 to 0.75. An empty rect means the whole texture.
            if (tr.width > 0 && tr.height > 0) {
                uvMin = {tr.x / tw, tr.y / th};
                uvMax = {(tr.x + tr.width) / tw, (tr.y + tr.height) / th};
                native = tr.size();
            } else {
                native = {tw, th};
            }
            border = img.sprite->border;
        }
    }
    ws::Rect r = r0;
    if (img.preserveAspect && native.x > 0 && native.y > 0 && img.type != Image::Sliced) {
        // A sprite of 64 x 32 wants 2; in a square of 100 the height becomes 50 and y moves up by
        // 25, so the image stays centred.
        float want = native.x / native.y;
        if (r.width / std::max(r.height, 1e-4f) > want) {
            float w = r.height * want;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            float h = r.width / want;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    const Vector2 lo = r.min(), hi = r.max(), sz = r.size();
    // Maps a point of the fitted rectangle to the sprite's uv, so a partly filled image is
    // cropped, not squeezed; a zero size gives 0 where it would otherwise divide by zero.
    auto uvAt = [&](Vector2 p) {
        Vector2 n{sz.x > 0 ? (p.x - lo.x) / sz.x : 0, sz.y > 0 ? (p.y - lo.y) / sz.y : 0};
        return Vector2{uvMin.x + (uvMax.x - uvMin.x) * n.x, uvMin.y + (uvMax.y - uvMin.y) * n.y};
    };
    auto emit = [&](Vector2 a, Vector2 b, Vector2 ua, Vector2 ub) {
        Vector2 p[4] = {Apply(m, a, pointScale_), Apply(m, {a.x, b.y}, pointScale_), Apply(m, b, pointScale_),
                        Apply(m, {b.x, a.y}, pointScale_)};
        Vector2 uv[4] = {ua, {ua.x, ub.y}, ub, {ub.x, ua.y}};
        Quad(p, uv, c, tex, k);
    };

    if (img.type == Image::Sliced && (border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0) &&
        native.x > 0) {
        float L = border.x, B = border.y, R = border.z, T = border.w;
        // Corners shrink together when the rectangle is smaller than the borders.
        float sx = L + R > sz.x ? sz.x / (L + R) : 1.0f, sy = B + T > sz.y ? sz.y / (B + T) : 1.0f;
        float xs[4] = {lo.x, lo.x + L * sx, hi.x - R * sx, hi.x};
        float ys[4] = {lo.y, lo.y + B * sy, hi.y - T * sy, hi.y};
        // This is uv per sprite pixel. The borders keep their full texture size even when sx or sy
        // shrinks them on screen: borders of 20 and 20 in a width of 30 take 15 each and leave no
        // middle.
        float du = (uvMax.x - uvMin.x) / native.x, dv = (uvMax.y - uvMin.y) / native.y;
        float us[4] = {uvMin.x, uvMin.x + L * du, uvMax.x - R * du, uvMax.x};
        float vs[4] = {uvMin.y, uvMin.y + B * dv, uvMax.y - T * dv, uvMax.y};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                if (i == 1 && j == 1 && !img.fillCenter) continue;
                if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
                emit({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]});
            }
        return;
    }
    if (img.type == Image::Filled) {
        float f = Mathf::Clamp01(img.fillAmount);
        if (f <= 0) return;
        if (img.fillMethod == Image::Horizontal || img.fillMethod == Image::Vertical) {
            Vector2 a = lo, b = hi;
            bool horiz = img.fillMethod == Image::Horizontal;
            if (horiz) {
                if (img.fillOrigin == 0) b.x = lo.x + sz.x * f;
                else a.x = hi.x - sz.x * f;
            } else {
                if (img.fillOrigin == 0) b.y = lo.y + sz.y * f;
                else a.y = hi.y - sz.y * f;
            }
            emit(a, b, uvAt(a), uvAt(b));
            return;
        }
        if (f < 1.0f) {
            // Radial: a fan from the centre (or a corner, or an edge's middle) through the
            // rectangle's corners that the sweep passes.
            Vector2 center = (lo + hi) * 0.5f;
            float start = 0, sweep = 360;
            int o = img.fillOrigin & 3;
            if (img.fillMethod == Image::Radial360) {
                static constexpr float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
                start = kStart[o];
            } else if (img.fillMethod == Image::Radial180) {
                static constexpr Vector2 kCenter[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
                static constexpr float kStart[4] = {180, 90, 0, -90};
                center = {lo.x + sz.x * kCenter[o].x, lo.y + sz.y * kCenter[o].y};
                start = kStart[o];
                sweep = 180;
            } else {
                static constexpr Vector2 kCenter[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
                static constexpr float kStart[4] = {90, 0, -90, 180};
                center = {lo.x + sz.x * kCenter[o].x, lo.y + sz.y * kCenter[o].y};
                start = kStart[o];
                sweep = 90;
            }
            const float dir = img.fillClockwise ? -1.0f : 1.0f;
            // The tables of the half and quarter sweeps hold the clockwise start.
            // Counter-clockwise covers the same area from its other end: a quarter at the lower
            // left starts at 90 going down to 0, or at 0 going up to 90.
            if (!img.fillClockwise && img.fillMethod != Image::Radial360) start -= dir * sweep;
            float total = sweep * f;
            std::vector<float> angles = {0.0f, total};
            Vector2 corners[4] = {lo, {lo.x, hi.y}, hi, {hi.x, lo.y}};
            for (Vector2 cn : corners) {
                Vector2 d = cn - center;
                // A quarter sweep has its centre on a corner, and that corner has no direction
                // from itself.
                if (d.sqrMagnitude() < 1e-8f) continue;
                float a = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
                // Degrees from the start in the sweep's direction; adding 720 keeps fmod's operand
                // positive. Clockwise from the bottom of a square with fill 0.25, start is -90 and
                // total 90; the lower left corner at -135 gives 45 and is added, the others give
                // 135, 225 and 315.
                float rel = std::fmod((a - start) * dir + 720.0f, 360.0f);
                if (rel > 0 && rel < total) angles.push_back(rel);
            }
            // The rim points must follow the sweep in order or the fan would fold over itself. The
            // centre comes first and sees the whole rim, so fills beyond a half work too.
            std::sort(angles.begin(), angles.end());
            std::vector<Vector2> pts = {Apply(m, center, pointScale_)}, uvs = {uvAt(center)};
            for (float rel : angles) {
                float a = (start + dir * rel) * Mathf::Deg2Rad;
                Vector2 p = ExitPoint(center, {std::cos(a), std::sin(a)}, lo, hi);
                pts.push_back(Apply(m, p, pointScale_));
                uvs.push_back(uvAt(p));
            }
            Polygon(pts, uvs, c, tex, k);
            return;
        }
    }
    emit(lo, hi, uvMin, uvMax);
}

void UiRenderer::DrawText(const Text& t, const ui::Affine2& m, const ws::Rect& r, Color c, const Clip& k) {
    if (t.text.empty()) return;
    // Rect units to output pixels: the square root of the area scale, so a turn doesn't change it.
    // With a transform scale of 1.5 and pointScale_ of 2, s is 3, and size 20 is rasterised at 60
    // rather than stretched.
    float s = std::sqrt(std::fabs(m.determinant())) * std::sqrt(pointScale_.x * pointScale_.y);
    if (s <= 1e-4f) return;
    TextBox box;
    box.width = r.width * s;
    box.height = r.height * s;
    box.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(t.fontSize) * s)));
    box.bold = t.bold;
    box.lineSpacing = t.lineSpacing;
    box.alignment = t.alignment;
    box.wrap = t.wrap;
    glyphs_.clear();
    text_.Layout(t.text, box, glyphs_);
    // Unturned text lands on whole pixels, which keeps small sizes crisp.
    const bool upright = std::fabs(m.b) < 1e-5f && std::fabs(m.c) < 1e-5f;
    auto glyphs = [&](Vector2 shift, Color colour) {
        for (const GlyphQuad& g : glyphs_) {
            Vector2 a{r.x + g.x0 / s + shift.x, r.y + g.y0 / s + shift.y};
            Vector2 b{r.x + g.x1 / s + shift.x, r.y + g.y1 / s + shift.y};
            Vector2 p[4] = {Apply(m, a, pointScale_), Apply(m, {a.x, b.y}, pointScale_), Apply(m, b, pointScale_),
                            Apply(m, {b.x, a.y}, pointScale_)};
            if (upright) {
                // The first corner decides the shift for all four, so the glyph keeps its size: at
                // x 10.3 each corner moves by -0.3.
                float dx = std::round(p[0].x) - p[0].x, dy = std::round(p[0].y) - p[0].y;
                for (Vector2& q : p) q += Vector2{dx, dy};
            }
            Vector2 uv[4] = {{g.u0, g.v0}, {g.u0, g.v1}, {g.u1, g.v1}, {g.u1, g.v0}};
            Quad(p, uv, colour, text_.atlasTexture(), k);
        }
    };
    // The outline: the glyphs in its colour, shifted around the eight points of a circle.
    if (t.outlineColor.a > 0.001f && t.outlineWidth > 0) {
        // Drawn before the text so it lies beneath, and fades with the text through c.a. The
        // diagonal offset of 0.7071 d puts those copies at distance d as well.
        Color o = t.outlineColor;
        o.a = Mathf::Clamp01(o.a * c.a);
        const float d = t.outlineWidth, e = d * 0.7071f;
        for (Vector2 shift : {Vector2{d, 0}, Vector2{-d, 0}, Vector2{0, d}, Vector2{0, -d}, Vector2{e, e},
                              Vector2{-e, e}, Vector2{e, -e}, Vector2{-e, -e}})
            glyphs(shift, o);
    }
    glyphs({0, 0}, c);
}

void UiRenderer::TextAt(const std::string& s, float x, float y, float w, float h, int px, bool bold,
                        int align, Color c, const Clip& k) {
    TextBox box{w, h, px, bold, 1.0f, align, true};
    glyphs_.clear();
    text_.Layout(s, box, glyphs_);
    for (const GlyphQuad& g : glyphs_) {
        Vector2 p[4] = {{x + g.x0, y + g.y0}, {x + g.x0, y + g.y1}, {x + g.x1, y + g.y1}, {x + g.x1, y + g.y0}};
        Vector2 uv[4] = {{g.u0, g.v0}, {g.u0, g.v1}, {g.u1, g.v1}, {g.u1, g.v0}};
        Quad(p, uv, c, text_.atlasTexture(), k);
    }
}

// The box a rectangle covers, in output pixels.
UiRenderer::Clip UiRenderer::PixelBox(const RectTransform& rt) const {
    Vector2 c[4];
    rt.GetScreenCorners(c);
    // Inverted at the start so the first corner sets all four sides. A turned rectangle yields the
    // upright box around it, and Build clips masks to that box.
    Clip box{1e30f, 1e30f, -1e30f, -1e30f};
    for (Vector2 p : c) {
        box.x0 = std::min(box.x0, p.x * pointScale_.x), box.x1 = std::max(box.x1, p.x * pointScale_.x);
        box.y0 = std::min(box.y0, p.y * pointScale_.y), box.y1 = std::max(box.y1, p.y * pointScale_.y);
    }
    return box;
}

// A ring around the control in keyboard or controller focus, over the interface.
void UiRenderer::FocusRing(int width, int height) {
    Engine* e = Engine::current();
    EventSystem* events = e ? e->Get<EventSystem>() : nullptr;
    Selectable* s = events ? events->focused() : nullptr;
    auto* rt = s && s->IsInteractable() ? s->GetComponent<RectTransform>() : nullptr;
    if (!rt) return;
    const auto box = PixelBox(*rt);
    const float t = std::max(3.0f, static_cast<float>(height) / 1080.0f * 7.0f), g = t;
    const Clip all{0, 0, static_cast<float>(width), static_cast<float>(height)};
    const Color ring{1.0f, 0.82f, 0.25f, 1}, edge{0.1f, 0.08f, 0.02f, 0.9f};
    auto frame = [&](float grow, float thick, Color col) {
        const auto [x0, y0, x1, y1] = box;
        float a = x0 - grow, b = y0 - grow, cx = x1 + grow, d = y1 + grow;
        FillRect(a, b, cx, b + thick, col, all);
        FillRect(a, d - thick, cx, d, col, all);
        // The side bars stop short of the top and bottom ones, so the translucent edge colour
        // isn't blended twice in the corners.
        FillRect(a, b + thick, a + thick, d - thick, col, all);
        FillRect(cx - thick, b + thick, cx, d - thick, col, all);
    };
    // At a height of 1080 the dark band lies 5 to 16 pixels outside the control and the ring 7 to
    // 14, leaving 2 dark pixels on either side.
    frame(g + t + 2, t + 4, edge);  // a dark edge keeps the ring clear on light buttons
    frame(g + t, t, ring);
}

void UiRenderer::Overlays(int width, int height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const Clip all{0, 0, w, h};
    const float u = h / 1080.0f;  // one reference unit, in pixels
    // Covers everything drawn so far while a load with an overlay runs; a finished or failed load
    // shows nothing here, and the notice and stats lines still come on top.
    if (auto load = Scenes::current(); load && load->overlay && !load->isDone && !load->failed) {
        FillRect(0, 0, w, h, {0.09f, 0.13f, 0.10f, 1}, all);
        TextAt("Loading...", 0, h * 0.5f, w, 90 * u, static_cast<int>(std::lround(64 * u)), true, 4,
               {0.96f, 0.92f, 0.80f, 1}, all);
        float bw = 900 * u, bh = 34 * u, bx = (w - bw) * 0.5f, by = h * 0.5f - 80 * u;
        FillRect(bx - 4 * u, by - 4 * u, bx + bw + 4 * u, by + bh + 4 * u, {0.96f, 0.92f, 0.80f, 1}, all);
        FillRect(bx, by, bx + bw, by + bh, {0.16f, 0.20f, 0.16f, 1}, all);
        FillRect(bx, by, bx + bw * Mathf::Clamp01(load->progress), by + bh, {0.96f, 0.70f, 0.22f, 1}, all);
    }
    // Below the play screen's top bar (120 reference units), which holds the counters.
    float top = h - 128 * u;
    if (!notice_.empty()) {
        int px = std::max(14, static_cast<int>(std::lround(34 * u)));
        // Under the level's top bar, clear of the controls along the bottom.
        float strip = px * 2.2f, y0 = h - 140 * u - strip;
        FillRect(0, y0, w, y0 + strip, {0.45f, 0.08f, 0.06f, 0.9f}, all);
        TextAt(notice_, 0, y0, w, strip, px, true, 4, {1, 0.96f, 0.88f, 1}, all);
        top = y0 - 8 * u;  // the frame-time line goes under the notice
    }
    if (!stats_.empty()) {
        int px = std::max(12, static_cast<int>(std::lround(22 * u)));
        // Measured first so the backdrop fits, with half of px free on each side; the text box is
        // wider than the line, so it doesn't wrap.
        float lw = text_.LineWidth(stats_, px, false);
        FillRect(0, top - px * 1.6f, lw + px, top, {0, 0, 0, 0.55f}, all);
        TextAt(stats_, px * 0.5f, top - px * 1.5f, lw + px, px * 1.4f, px, false, 3, {1, 1, 0.85f, 1}, all);
    }
}

// Starts from empty lists, as Draw may run it twice in a frame. pointScale_ must be set before the
// walk, since PixelBox and the draw methods read it; 1280 x 720 points on 2560 x 1440 pixels give
// 2 and 2.
void UiRenderer::Build(int width, int height, GpuCache& cache) {
    verts_.clear();
    batches_.clear();
    // The interface is laid out in the input's screen points; map them onto our pixels.
    const int sw = Screen::width(), sh = Screen::height();
    pointScale_ = {sw > 0 ? static_cast<float>(width) / static_cast<float>(sw) : 1.0f,
                   sh > 0 ? static_cast<float>(height) / static_cast<float>(sh) : 1.0f};
    const Clip screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
    for (Canvas* canvas : ui::RootCanvases()) {
        ui::VisitGraphics(*canvas, [&](const ui::GraphicVisit& v) {
            Color c = v.graphic->color * v.graphic->stateTint;
            c.a *= v.group.alpha;
            c = {Mathf::Clamp01(c.r), Mathf::Clamp01(c.g), Mathf::Clamp01(c.b), Mathf::Clamp01(c.a)};
            if (c.a <= 0.001f) return;
            Clip k = screen;
            // Masks only ever shrink the clip box: 0 to 100 and 50 to 200 leave 50 to 100. An
            // empty result skips the graphic.
            for (const RectTransform* mask : *v.masks) {
                const auto [x0, y0, x1, y1] = PixelBox(*mask);
                k = {std::max(k.x0, x0), std::max(k.y0, y0), std::min(k.x1, x1), std::min(k.y1, y1)};
            }
            if (k.x1 <= k.x0 || k.y1 <= k.y0) return;
            ui::Placement pl = ui::Resolve(v.rect->gameObject());
            if (auto* img = dynamic_cast<const Image*>(v.graphic))
                DrawImage(*img, pl.toScreen, pl.rect, c, k, cache);
            else if (auto* txt = dynamic_cast<const Text*>(v.graphic))
                DrawText(*txt, pl.toScreen, pl.rect, c, k);
        });
    }
    FocusRing(width, height);
    Overlays(width, height);
}

void UiRenderer::Draw(int width, int height, GpuCache& cache, DrawCounter& dc) {
    Build(width, height, cache);
    if (text_.atlasReset()) {
        // New glyphs pushed old ones out of the atlas mid-frame: lay out once more.
        text_.ClearResetFlag();
        Build(width, height, cache);
    }
    if (verts_.empty()) return;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The alpha channel gets its own factors so that an opaque target stays opaque: half alpha
    // over 1 gives 0.5 + 0.5 = 1, where SRC_ALPHA would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    glUniform2f(program_.Uniform("uScreen"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(program_.Uniform("uTex"), 0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts_.size() * sizeof(UiVertex)), verts_.data(),
                 GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    for (const Batch& b : batches_) {
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
        dc.drawCalls++;
        dc.triangles += static_cast<int64_t>(b.count / 3);
    }
    // Only blending is undone; depth testing and face culling stay off after the call.
    glDisable(GL_BLEND);
}

}  // namespace ws::render
