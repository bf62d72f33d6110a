// Pictures drawn in code from distance functions: the icons (star, lock, coin, bird, dog,
// gun, pause, dog button, crosshair, a view of each hunting ground), the interface's
// rounded panels and buttons, and the particle shapes (feather, smoke, flash, spark).
// Edges are anti-aliased by the distance.
#include <functional>
#include <map>
#include <vector>

#include "game/art/mesh_builder.h"
#include "game/art/models.h"
#include "game/art/terrain.h"

namespace ws::art {

namespace {

// Points are in -1..1 across the picture, y up.
using Field = std::function<float(Vector2)>;  // signed distance, negative inside

float Circle(Vector2 p, Vector2 c, float r) { return (p - c).magnitude() - r; }
// `half` is the full half size, corners included: the box is first shrunk by r and the distance
// then reduced by r. With half 0.97 and r 0.3, the point (0.97, 0) has d.x = 0.3, which less r
// gives 0, right on the edge. The min term supplies the negative distance deep inside, where both
// parts of d are below zero.
float RoundBox(Vector2 p, Vector2 c, Vector2 half, float r) {
    Vector2 d{std::fabs(p.x - c.x) - half.x + r, std::fabs(p.y - c.y) - half.y + r};
    Vector2 o{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
    return o.magnitude() + std::min(std::max(d.x, d.y), 0.0f) - r;
}
// A line with round ends, r to either side. h is the nearest place along it, held to 0..1; the
// small floor under the division lets a and b coincide, which gives a circle.
float Segment(Vector2 p, Vector2 a, Vector2 b, float r) {
    Vector2 pa = p - a, ba = b - a;
    float h = Mathf::Clamp01(Vector2::Dot(pa, ba) / std::max(Vector2::Dot(ba, ba), 1e-6f));
    return (pa - ba * h).magnitude() - r;
}
// Exact at the edge but only an estimate away from it: with radii 0.5 and 0.16, a point 0.1 beyond
// the long end measures 0.2 * 0.16 = 0.032. Growing an ellipse therefore scales it rather than
// adding an even rim.
float Ellipse(Vector2 p, Vector2 c, Vector2 r) {
    Vector2 q{(p.x - c.x) / r.x, (p.y - c.y) / r.y};
    return (q.magnitude() - 1.0f) * std::min(r.x, r.y);
}
// Keeps the smallest squared distance to an edge and takes the root once at the end. The sign
// flips at each edge that a level ray from p crosses, so an odd count means inside; rising and
// falling edges are both handled, so the points may run either way round and the outline may be
// concave. Needs at least one point, and neighbouring points must differ, as the edge's squared
// length is a divisor.
float Polygon(Vector2 p, const std::vector<Vector2>& v) {
    float d = Vector2::Dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        Vector2 e = v[j] - v[i], w = p - v[i];
        Vector2 b = w - e * Mathf::Clamp01(Vector2::Dot(w, e) / Vector2::Dot(e, e));
        d = std::min(d, Vector2::Dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
std::vector<Vector2> StarPoints(Vector2 c, float r, float inner) {
    std::vector<Vector2> v;
    // Ten corners 36 degrees apart, starting straight up and alternating between r and r * inner,
    // which makes five tips.
    for (int i = 0; i < 10; ++i) {
        float a = Mathf::PI * 0.5f + static_cast<float>(i) * Mathf::PI / 5.0f;
        float rr = i % 2 ? r * inner : r;
        v.push_back({c.x + std::cos(a) * rr, c.y + std::sin(a) * rr});
    }
    return v;
}

// While set, canvases only take their size: what a picture's texture needs before it is drawn.
thread_local bool tSizeOnly = false;

// A square picture painted in layers, later shapes over earlier ones. Colours are kept
// unpremultiplied, so partly covered pixels hold the shape's full colour with a lower alpha.
class Canvas {
public:
    explicit Canvas(int size, Color base = Color::white())
        : n_(size), px_(tSizeOnly ? 0 : static_cast<size_t>(size * size), base) {
        // Pixels start clear but keep the base's colour, so filtering at a shape's edge blends
        // towards that colour rather than towards black.
        for (auto& c : px_) c.a = 0;
    }
    // Paints a shape: colour from `paint` (by point) where the field is inside.
    void Fill(const Field& f, const std::function<Color(Vector2)>& paint) {
        if (tSizeOnly) return;
        // The width of one pixel in picture units, 2 / 128 = 0.015625 on a 128 px canvas. Fields
        // are divided by it to turn distances into pixels.
        const float pix = 2.0f / static_cast<float>(n_);
        for (int y = 0; y < n_; ++y)
            for (int x = 0; x < n_; ++x) {
                // Samples the pixel's centre. Row 0 is the top, so y is turned over to point up.
                Vector2 p{(static_cast<float>(x) + 0.5f) * pix - 1.0f, 1.0f - (static_cast<float>(y) + 0.5f) * pix};
                // Fades over one pixel: full half a pixel inside the edge, 0.5 on it, none half a
                // pixel outside. This relies on the field growing about as fast as the distance
                // does.
                float cov = Mathf::Clamp01(0.5f - f(p) / pix);
                if (cov <= 0) continue;
                Color s = paint(p);
                s.a *= cov;
                Color& d = px_[static_cast<size_t>(y * n_ + x)];
                // The usual "over" blend for unpremultiplied colours. Dividing by the joint alpha
                // undoes the weighting, and on a clear pixel it leaves just the paint, so the base
                // colour does not seep in; the check avoids a division by zero.
                float a = s.a + d.a * (1.0f - s.a);
                if (a > 0)
                    d = {(s.r * s.a + d.r * d.a * (1 - s.a)) / a, (s.g * s.a + d.g * d.a * (1 - s.a)) / a,
                         (s.b * s.a + d.b * d.a * (1 - s.a)) / a, a};
            }
    }
    void Fill(const Field& f, Color c) {
        Fill(f, [c](Vector2) { return c; });
    }
    // Sets alpha directly from a function (soft particle shapes).
    void Soft(const std::function<float(Vector2)>& alpha, Color c) {
        if (tSizeOnly) return;
        const float pix = 2.0f / static_cast<float>(n_);
        for (int y = 0; y < n_; ++y)
            for (int x = 0; x < n_; ++x) {
                Vector2 p{(static_cast<float>(x) + 0.5f) * pix - 1.0f, 1.0f - (static_cast<float>(y) + 0.5f) * pix};
                Color& d = px_[static_cast<size_t>(y * n_ + x)];
                // Replaces the pixel instead of blending, so earlier layers are lost and the alpha
                // of `c` is ignored.
                d = c;
                d.a = Mathf::Clamp01(alpha(p));
            }
    }
    std::shared_ptr<Texture> Done(const std::string& name) const {
        auto t = std::make_shared<Texture>();
        t->name = name;
        t->width = t->height = n_;
        // A size-only texture leaves here with its name and size but no pixels, and its revision
        // is not set to 1.
        if (tSizeOnly) return t;
        t->rgba.resize(px_.size() * 4);
        for (size_t i = 0; i < px_.size(); ++i) {
            t->rgba[i * 4 + 0] = static_cast<uint8_t>(std::lround(Mathf::Clamp01(px_[i].r) * 255.0f));
            t->rgba[i * 4 + 1] = static_cast<uint8_t>(std::lround(Mathf::Clamp01(px_[i].g) * 255.0f));
            t->rgba[i * 4 + 2] = static_cast<uint8_t>(std::lround(Mathf::Clamp01(px_[i].b) * 255.0f));
            t->rgba[i * 4 + 3] = static_cast<uint8_t>(std::lround(Mathf::Clamp01(px_[i].a) * 255.0f));
        }
        t->revision = 1;
        return t;
    }

private:
    // The side in pixels, kept apart because px_ is empty while just the size is wanted.
    int n_;
    // Row by row from the top.
    std::vector<Color> px_;
};

// Moves the edge outward by `by`, or inward when it is negative. The field is captured by value,
// so the result may outlive the one passed in.
Field Grow(Field f, float by) {
    return [f, by](Vector2 p) { return f(p) - by; };
}
std::function<Color(Vector2)> Gradient(Color top, Color bottom) {
    return [=](Vector2 p) { return Color::Lerp(bottom, top, p.y * 0.5f + 0.5f); };
}

const Color kInk = Hex(0x2b2118), kGold = Hex(0xffc83a), kGoldDark = Hex(0xb97a12), kCream = Hex(0xfff6e0);

std::shared_ptr<Texture> Star(const std::string& name, bool empty) {
    Canvas c(128, kGold);
    // The centre is lowered a little to make room at the top: the upper tip is at 0.89, and the
    // rounding of 0.04 and the rim of 0.02 bring it to 0.95, still inside the picture.
    auto pts = StarPoints({0, -0.06f}, 0.95f, 0.45f);
    Field star = [pts](Vector2 p) { return Polygon(p, pts) - 0.04f; };
    // The dark star is 0.11 larger all round than the face painted over it, and what stays visible
    // is the rim.
    c.Fill(Grow(star, 0.02f), kGoldDark);
    if (empty)
        c.Fill(Grow(star, -0.09f), Hex(0x6b5a45));
    else
        c.Fill(Grow(star, -0.09f), Gradient(Hex(0xffe27a), Hex(0xf6a81c)));
    return c.Done(name);
}

// A view over the ground from its stand, in its own colours: sky, far hills (snow-capped
// where the ground's hills are), the canyon's mesas, the near land and its water.
std::shared_ptr<Texture> GroundView(const std::string& name, const GroundLook& g) {
    Canvas c(128, g.grass);
    Field frame = [](Vector2 p) { return RoundBox(p, {}, {0.97f, 0.97f}, 0.3f); };
    auto below = [](std::function<float(float)> h) -> Field {
        return [h](Vector2 p) { return p.y - h(p.x); };
    };
    // From here the layers go from back to front, each hiding the lower part of the one behind.
    // Changing the order would show hill and mesa feet that the near land is meant to cover.
    c.Fill(frame, kInk);
    Field inner = Grow(frame, -0.06f);
    // Each ground's own light: the wetland's grey, autumn's and the canyon's dusk.
    const std::string_view n = g.name;
    const Color skyTop = n == "Wetland"  ? Hex(0x8fa3ad)
                         : n == "Autumn" ? Hex(0x7f9fc4)
                         : n == "Canyon" ? Hex(0x5a4f86)
                                         : Hex(0x6ea6d8);
    const Color skyLow = n == "Wetland"  ? Hex(0xd9dcd2)
                         : n == "Autumn" ? Hex(0xf3d6a4)
                         : n == "Canyon" ? Hex(0xf29a5c)
                                         : Hex(0xe3eef2);
    c.Fill(inner, Gradient(skyTop, skyLow));
    // The larger of two distances is the overlap of the shapes, so a layer is cut off at the inner
    // edge and leaves the ink frame whole.
    auto in = [inner](Field f) -> Field {
        return [inner, f](Vector2 p) { return std::max(inner(p), f(p)); };
    };
    // Higher rims give higher hills up to a limit: a rimHeight of 0 gives 0.12, 20 gives 0.22, and
    // 40 or more gives 0.32.
    const float rise = 0.12f + 0.1f * std::min(g.rimHeight / 20.0f, 2.0f);
    auto far = [rise](float x) {
        return 0.05f + rise * (0.6f + 0.4f * std::sin(x * 3.1f + 0.7f)) +
               0.05f * std::sin(x * 9.0f);
    };
    c.Fill(in(below(far)), [&](Vector2 p) {
        // One level line splits the hills' colours, so only crests that rise above it take
        // hillsTop. With a rise of 0.22 the line is at about 0.24.
        return p.y > 0.05f + rise * 0.85f ? g.hillsTop : Color::Lerp(g.hillsFar, g.hillsNear, 0.3f);
    });
    // The count serves as a switch; the same two blocks are drawn for one mesa or many.
    if (g.mesas > 0) {
        Field mesa = [](Vector2 p) {
            return std::min(RoundBox(p, {-0.45f, 0.12f}, {0.3f, 0.3f}, 0.02f),
                            RoundBox(p, {0.5f, 0.05f}, {0.22f, 0.22f}, 0.02f));
        };
        c.Fill(in(mesa), Gradient(g.rock, g.worn));
    }
    // With a roll of 0 the near land is a flat line at -0.05; larger values deepen its waves.
    auto near = [&g](float x) { return -0.05f + 0.08f * g.roll * std::sin(x * 2.2f - 0.4f); };
    c.Fill(in(below(near)), Gradient(g.grass, g.grassDeep));
    // One pond, or the marsh's spread of pools.
    const Vector2 at[3] = {{0.25f, -0.55f}, {-0.55f, -0.3f}, {0.6f, -0.2f}};
    const Vector2 size[3] = {{0.5f, 0.16f}, {0.34f, 0.1f}, {0.3f, 0.08f}};
    // Takes the places in order, so a single pond is the wide one at the lower right. More than
    // three pools draw as three, and none draws nothing.
    for (int i = 0; i < std::min(g.pools, 3); ++i) {
        Field pool = [c0 = at[i], r = size[i]](Vector2 p) { return Ellipse(p, c0, r); };
        // The shore goes under the water and is wider at the ends than above and below, because of
        // the ellipse's estimated distance: the first pool grows by a quarter, from 0.5 by 0.16 to
        // 0.625 by 0.2.
        c.Fill(in(Grow(pool, 0.04f)), g.shore);
        c.Fill(in(pool), g.frozen ? Hex(0xdcecf4) : Hex(0x4f86a8));
    }
    Field tufts = [](Vector2 p) {
        return std::min({Segment(p, {-0.7f, -0.85f}, {-0.74f, -0.62f}, 0.03f),
                         Segment(p, {-0.62f, -0.85f}, {-0.55f, -0.6f}, 0.03f),
                         Segment(p, {-0.3f, -0.88f}, {-0.33f, -0.7f}, 0.03f)});
    };
    if (g.grassThin < 0.9f) c.Fill(in(tufts), g.grassTip);
    if (n == "Autumn") {  // a tree in its colours
        c.Fill(in([](Vector2 p) {
                   return Segment(p, {-0.5f, -0.1f}, {-0.5f, 0.25f}, 0.05f);
               }),
               Hex(0x4a3222));
        // The crown is painted after the trunk and hides its top: it starts at y 0.14 and the
        // trunk ends at 0.3.
        c.Fill(in([](Vector2 p) { return Circle(p, {-0.5f, 0.38f}, 0.24f); }), Hex(0xd2691e));
    }
    return c.Done(name);
}

// Maps a name to its drawing. It runs both to learn a picture's size and to draw it, so a branch
// should choose its canvas size without relying on pixels already painted.
std::shared_ptr<Texture> Picture(const std::string& name) {
    // True only for names that start with the prefix. The 12 below is the prefix's length and must
    // change with it.
    if (name.rfind("Icon/Ground/", 0) == 0) {
        const GroundLook* g = FindGround(std::string_view(name).substr(12));
        return g ? GroundView(name, *g) : nullptr;
    }
    if (name == "Icon/Star") return Star(name, false);
    if (name == "Icon/StarEmpty") return Star(name, true);
    if (name == "Icon/Lock") {
        Canvas c(128, Hex(0x9aa0a8));
        // The absolute distance to a circle less 0.1 is a band 0.2 wide, here from 0.3 to 0.5
        // around (0, 0.2). The body painted later reaches up to y 0.12 and covers the ring's lower
        // part.
        Field shackle = [](Vector2 p) {
            float ring = std::fabs(Circle(p, {0, 0.2f}, 0.4f)) - 0.1f;
            return p.y < 0.2f ? std::max(ring, std::fabs(p.x) - 0.5f) : ring;
        };
        c.Fill(Grow(shackle, 0.04f), kInk);
        c.Fill(shackle, Hex(0xb8bec6));
        Field body = [](Vector2 p) { return RoundBox(p, {0, -0.38f}, {0.66f, 0.5f}, 0.14f); };
        c.Fill(Grow(body, 0.05f), kInk);
        c.Fill(body, Gradient(Hex(0xf2c14e), Hex(0xc98a1a)));
        c.Fill([](Vector2 p) { return std::min(Circle(p, {0, -0.28f}, 0.11f), RoundBox(p, {0, -0.5f}, {0.05f, 0.16f}, 0.04f)); }, kInk);
        return c.Done(name);
    }
    if (name == "Icon/Coin") {
        Canvas c(128, kGold);
        c.Fill([](Vector2 p) { return Circle(p, {}, 0.95f); }, kGoldDark);
        c.Fill([](Vector2 p) { return Circle(p, {}, 0.82f); }, Gradient(Hex(0xffe27a), Hex(0xf0a020)));
        // A thin ring pressed into the face, from 0.625 to 0.695 out.
        c.Fill([](Vector2 p) { return std::fabs(Circle(p, {}, 0.66f)) - 0.035f; }, Hex(0xd08a18));
        auto pts = StarPoints({0, -0.03f}, 0.45f, 0.45f);
        c.Fill([pts](Vector2 p) { return Polygon(p, pts); }, Hex(0xd08a18));
        return c.Done(name);
    }
    if (name == "Icon/Bird") {
        Canvas c(128, kInk);
        Field bird = [](Vector2 p) {
            float body = Ellipse(p, {0.0f, -0.12f}, {0.42f, 0.18f});
            float head = Circle(p, {0.45f, -0.02f}, 0.15f);
            float beak = Polygon(p, {{0.56f, 0.03f}, {0.8f, -0.04f}, {0.56f, -0.09f}});
            float tail = Polygon(p, {{-0.35f, -0.05f}, {-0.85f, 0.1f}, {-0.8f, -0.28f}, {-0.35f, -0.22f}});
            float wing1 = Polygon(p, {{-0.15f, -0.02f}, {-0.5f, 0.8f}, {-0.05f, 0.55f}, {0.2f, -0.02f}});
            float wing2 = Polygon(p, {{0.0f, -0.02f}, {0.25f, 0.7f}, {0.45f, 0.6f}, {0.25f, -0.04f}});
            // The smallest distance joins the parts into one shape, so the cream outline runs
            // round the whole bird and not round its separate pieces.
            return std::min({body, head, beak, tail, wing1, wing2});
        };
        c.Fill(Grow(bird, 0.06f), kCream);
        c.Fill(bird, Hex(0x3a2f28));
        c.Fill([](Vector2 p) { return Circle(p, {0.49f, 0.0f}, 0.035f); }, kCream);
        return c.Done(name);
    }
    if (name == "Icon/Dog") {
        Canvas c(128, kInk);
        Field dog = [](Vector2 p) {
            float head = Circle(p, {-0.05f, 0.1f}, 0.45f);
            float snout = RoundBox(p, {0.4f, -0.08f}, {0.34f, 0.2f}, 0.16f);
            float neck = RoundBox(p, {-0.2f, -0.55f}, {0.32f, 0.35f}, 0.12f);
            return std::min({head, snout, neck});
        };
        c.Fill(Grow(dog, 0.06f), kCream);
        c.Fill(dog, Hex(0xc9863e));
        c.Fill([](Vector2 p) { return Ellipse(p, {-0.32f, -0.05f}, {0.16f, 0.42f}); }, Hex(0x7a4a22));  // ear
        // The nose reaches x 0.81, just past the snout's outline at 0.80, so it breaks the
        // silhouette.
        c.Fill([](Vector2 p) { return Circle(p, {0.72f, 0.0f}, 0.09f); }, kInk);                         // nose
        c.Fill([](Vector2 p) { return Circle(p, {0.12f, 0.24f}, 0.065f); }, kInk);                       // eye
        return c.Done(name);
    }
    if (name == "Icon/Gun") {
        Canvas c(128, kInk);
        Field gun = [](Vector2 p) {
            float barrel = RoundBox(p, {0.3f, 0.12f}, {0.62f, 0.045f}, 0.02f);
            float body = RoundBox(p, {-0.1f, 0.04f}, {0.32f, 0.1f}, 0.03f);
            float stock = Polygon(p, {{-0.38f, 0.12f}, {-0.95f, 0.02f}, {-0.95f, -0.3f}, {-0.38f, -0.08f}});
            float grip = Polygon(p, {{-0.22f, -0.04f}, {-0.36f, -0.4f}, {-0.22f, -0.42f}, {-0.08f, -0.04f}});
            // The scope floats 0.07 above the body. The outline adds 0.06 on both sides of that
            // gap and so fills it with cream, which ties the scope to the gun.
            float scope = RoundBox(p, {-0.05f, 0.28f}, {0.3f, 0.07f}, 0.06f);
            return std::min({barrel, body, stock, grip, scope});
        };
        c.Fill(Grow(gun, 0.06f), kCream);
        c.Fill(gun, Hex(0x3b3430));
        return c.Done(name);
    }
    if (name == "Icon/Pause") {
        Canvas c(128, Color::white());
        Field bars = [](Vector2 p) {
            return std::min(RoundBox(p, {-0.3f, 0}, {0.17f, 0.7f}, 0.08f), RoundBox(p, {0.3f, 0}, {0.17f, 0.7f}, 0.08f));
        };
        // A see-through dark rim keeps the white bars readable on a light background. Under the
        // bars themselves it is fully covered by white.
        c.Fill(Grow(bars, 0.07f), Color(0, 0, 0, 0.45f));
        c.Fill(bars, Color::white());
        return c.Done(name);
    }
    if (name == "Icon/DogButton") {
        Canvas c(128, Hex(0xf08a24));
        c.Fill([](Vector2 p) { return Circle(p, {}, 0.97f); }, Hex(0x8a4a12));
        c.Fill([](Vector2 p) { return Circle(p, {}, 0.86f); }, Gradient(Hex(0xffb04a), Hex(0xe06a14)));
        // Partly transparent white, so the gradient below shows through the ring.
        c.Fill([](Vector2 p) { return std::fabs(Circle(p, {}, 0.74f)) - 0.03f; }, Color(1, 1, 1, 0.6f));
        Field paw = [](Vector2 p) {
            float pad = Ellipse(p, {0, -0.2f}, {0.3f, 0.24f});
            float toes = std::min({Ellipse(p, {-0.34f, 0.14f}, {0.1f, 0.13f}), Ellipse(p, {-0.12f, 0.3f}, {0.1f, 0.14f}),
                                   Ellipse(p, {0.12f, 0.3f}, {0.1f, 0.14f}), Ellipse(p, {0.34f, 0.14f}, {0.1f, 0.13f})});
            return std::min(pad, toes);
        };
        c.Fill(paw, kCream);
        return c.Done(name);
    }
    if (name == "UI/Crosshair") {
        Canvas c(128, Color::white());
        // The space between ring, ticks and dot stays clear, so the target can be seen through it.
        // With their round ends and the dark rim, the ticks reach 0.98, just inside the picture.
        Field cross = [](Vector2 p) {
            float ring = std::fabs(Circle(p, {}, 0.42f)) - 0.035f;
            float ticks = std::min({Segment(p, {0, 0.55f}, {0, 0.9f}, 0.035f), Segment(p, {0, -0.55f}, {0, -0.9f}, 0.035f),
                                    Segment(p, {0.55f, 0}, {0.9f, 0}, 0.035f), Segment(p, {-0.55f, 0}, {-0.9f, 0}, 0.035f)});
            return std::min({ring, ticks, Circle(p, {}, 0.05f)});
        };
        c.Fill(Grow(cross, 0.045f), Color(0, 0, 0, 0.55f));
        c.Fill(cross, Color::white());
        return c.Done(name);
    }
    if (name == "UI/Panel" || name == "UI/Button") {
        // Rounded rectangles drawn at 64 px for nine-slice stretching (24 px corners).
        bool button = name == "UI/Button";
        Canvas c(64, Color::white());
        // The corner radius of 0.55 is 17.6 px at this size, and with the margin of about 1 px the
        // curve ends 18.6 px in. That fits the 24 px border given by PictureBorder; a rounder
        // corner or a smaller canvas must keep it so, or the curve would be stretched.
        Field box = [](Vector2 p) { return RoundBox(p, {}, {0.97f, 0.97f}, 0.55f); };
        if (button) {
            c.Fill(box, Hex(0xc8c8c8));
            c.Fill(Grow(box, -0.07f), Gradient(Color::white(), Hex(0xe4e4e4)));
        } else {
            c.Fill(box, Hex(0xe8e2d6));
            c.Fill(Grow(box, -0.06f), Color::white());
        }
        return c.Done(name);
    }
    if (name == "UI/Circle") {
        Canvas c(128, Color::white());
        // Stops short of 1 so that the softened edge is not cut off by the picture's border.
        c.Fill([](Vector2 p) { return Circle(p, {}, 0.97f); }, Color::white());
        return c.Done(name);
    }
    if (name == "UI/White") {
        Canvas c(4, Color::white());
        // A field of -1 is inside everywhere, which fills the square to its very edge with no
        // softening.
        c.Fill([](Vector2) { return -1.0f; }, Color::white());
        return c.Done(name);
    }
    if (name == "Particle/Feather") {
        Canvas c(64, Color::white());
        c.Fill([](Vector2 p) {
            // A plain turn, since 0.6 and 0.8 squared add up to 1, so the ellipse keeps its size.
            // Its long axis then leans along (0.6, 0.8).
            Vector2 q{p.x * 0.8f - p.y * 0.6f, p.x * 0.6f + p.y * 0.8f};  // turned
            return Ellipse(q, {0, 0.05f}, {0.28f, 0.85f});
        }, Gradient(Color::white(), Hex(0xd8d2c8)));
        // The shaft follows nearly the same slant and runs on past the lower end of the vane as a
        // bare quill.
        c.Fill([](Vector2 p) { return Segment(p, {-0.55f, -0.8f}, {0.45f, 0.6f}, 0.03f); }, Hex(0xa09080));
        return c.Done(name);
    }
    if (name == "Particle/Smoke" || name == "Particle/Spark" || name == "Particle/Flash") {
        Canvas c(64, Color::white());
        if (name == "Particle/Smoke")
            c.Soft([](Vector2 p) {
                float r = p.magnitude();
                float n = Mathf::PerlinNoise(p.x * 3.0f + 5.0f, p.y * 3.0f + 2.0f);
                // The squared falloff reaches zero at r 1, so the puff has no visible square edge.
                // With noise at 0.5 the last factor is 1 and r 0.5 gives an alpha of 0.25; the
                // noise makes it patchy around that.
                return Mathf::Clamp01(1.0f - r) * Mathf::Clamp01(1.0f - r) * (0.6f + 0.8f * n);
            }, Color::white());
        else if (name == "Particle/Spark")
            c.Soft([](Vector2 p) { return std::exp(-p.sqrMagnitude() * 14.0f); }, Color::white());
        else
            c.Soft([](Vector2 p) {
                float r = p.magnitude(), a = std::atan2(p.y, p.x);
                // Peaks every 60 degrees, which makes six rays.
                float rays = 0.5f + 0.5f * std::cos(a * 6.0f);
                // A bright core plus the rays. At r 0.5 the core gives about 0.11, to which a
                // ray's middle adds 0.3 and the gap between two rays nothing.
                return Mathf::Clamp01(std::exp(-r * r * 9.0f) + rays * Mathf::Clamp01(1.0f - r) * 0.6f);
            }, Color::white());
        return c.Done(name);
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<Texture> MakePicture(const std::string& name) { return Picture(name); }

// Runs the drawing code with painting switched off, so the size comes from the same canvas that
// will later be drawn and needs no table of its own. The flag is per thread, so pictures being
// drawn on other threads are not affected.
std::shared_ptr<Texture> NamePicture(const std::string& name) {
    tSizeOnly = true;
    std::shared_ptr<Texture> t = Picture(name);
    // Has to be cleared before the maker runs on this thread, or the picture would again come out
    // without pixels.
    tSizeOnly = false;
    // Holds its own copy of the name, as the drawing happens after this call has returned. An
    // unknown name gives null and so gets no maker.
    if (t) t->maker = [name] { return Picture(name); };
    return t;
}

Vector4 PictureBorder(const std::string& name) {
    // In pixels of the 64 px canvas, which leaves a middle of 16 px to stretch.
    if (name == "UI/Panel" || name == "UI/Button") return {24, 24, 24, 24};
    return {};
}

}  // namespace ws::art
