/*
 * Turns simple solids into flat-shaded triangles gathered in one growing mesh. Box breaks into
 * quads, Blob into triangles and Prism into both; they end in Triangle, which picks the winding,
 * and then in TriangleCw, which places the corners and appends them. The transform, planar UVs,
 * jitter and coarseness are builder state read as a shape is added, so they have to be set before
 * it. Jitter draws from one random sequence per builder, so adding or reordering jittered faces
 * shifts the tints of those after them.
 */
#include "game/art/mesh_builder.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace ws::art {

// Scales the channels rather than adding to them, so black stays black and a channel at 1 gets no
// lighter: 0.5 with amount -0.2 gives 0.4.
Color Shade(Color c, float amount) {
    auto f = [&](float v) { return Mathf::Clamp01(v * (1.0f + amount)); };
    return {f(c.r), f(c.g), f(c.b), c.a};
}

// Takes 0xRRGGBB; bits above the low 24 are dropped and alpha is 1.
Color Hex(uint32_t rgb) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f};
}

MeshBuilder::MeshBuilder() : mesh_(std::make_shared<Mesh>()) {}

Color MeshBuilder::Vary(Color c) {
    if (jitter_ <= 0) return c;
    return Shade(c, rng_.Range(-jitter_, jitter_));
}

void MeshBuilder::SetPlanarUv(Vector3 boxMin, Vector3 boxMax, Vector2 uvMin, Vector2 uvMax, int axisU,
                              int axisV) {
    planarUv_ = true;
    uvBoxMin_ = boxMin, uvBoxMax_ = boxMax, uvMin_ = uvMin, uvMax_ = uvMax;
    axisU_ = axisU, axisV_ = axisV;
}

// Works on the local point, before the transform. With a box from z 0.18 to 0.66 and u from 0 to
// 8, z 0.42 is halfway and gets u 4. Points outside the box clamp to its edge, and a box with no
// extent on an axis gives the lower UV.
Vector2 MeshBuilder::UvOf(Vector3 p) const {
    auto frac = [&](int axis) {
        float lo = uvBoxMin_[axis], hi = uvBoxMax_[axis];
        return hi > lo ? Mathf::Clamp01((p[axis] - lo) / (hi - lo)) : 0.0f;
    };
    return {uvMin_.x + (uvMax_.x - uvMin_.x) * frac(axisU_), uvMin_.y + (uvMax_.y - uvMin_.y) * frac(axisV_)};
}

void MeshBuilder::TriangleCw(Vector3 a, Vector3 b, Vector3 c, Color col, Vector2 ua, Vector2 ub, Vector2 uc) {
    if (planarUv_) ua = UvOf(a), ub = UvOf(b), uc = UvOf(c);
    Vector3 wa = xf_.MultiplyPoint(a), wb = xf_.MultiplyPoint(b), wc = xf_.MultiplyPoint(c);
    Vector3 n = Vector3::Cross(wb - wa, wc - wa).normalized();
    // Leaves before a tint is drawn or a vertex appended, so a collapsed face changes neither the
    // mesh nor the random sequence.
    if (n.sqrMagnitude() < 0.5f) return;  // degenerate
    Color v = Vary(col);
    auto base = static_cast<uint32_t>(mesh_->vertices.size());
    mesh_->vertices.insert(mesh_->vertices.end(), {wa, wb, wc});
    mesh_->normals.insert(mesh_->normals.end(), {n, n, n});
    mesh_->uv.insert(mesh_->uv.end(), {ua, ub, uc});
    mesh_->colors.insert(mesh_->colors.end(), {v, v, v});
    mesh_->indices.insert(mesh_->indices.end(), {base, base + 1, base + 2});
}

void MeshBuilder::Triangle(Vector3 a, Vector3 b, Vector3 c, Color col, Vector3 outward, Vector2 ua,
                           Vector2 ub, Vector2 uc) {
    // Decided after placement, so that a mirroring matrix keeps the faces outward.
    Vector3 wa = xf_.MultiplyPoint(a), wb = xf_.MultiplyPoint(b), wc = xf_.MultiplyPoint(c);
    // Just the sign counts, so `outward` need not be the exact normal or of unit length, only on
    // the right side of the face.
    if (Vector3::Dot(Vector3::Cross(wb - wa, wc - wa), xf_.MultiplyVector(outward)) < 0) {
        std::swap(b, c);
        std::swap(ub, uc);
    }
    TriangleCw(a, b, c, col, ua, ub, uc);
}

// The corners must go round the outline in order, since the cut runs from a to c.
void MeshBuilder::Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color col, Vector3 outward) {
    Color v = Vary(col);
    float keep = jitter_;
    jitter_ = 0;  // one colour for both halves of a quad
    Triangle(a, b, c, v, outward);
    Triangle(a, c, d, v, outward);
    jitter_ = keep;
}

void MeshBuilder::Box(Vector3 c, Vector3 s, Color col) {
    Vector3 h = s * 0.5f;
    const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a)
        for (float sign : {-1.0f, 1.0f}) {
            Vector3 n = axes[a] * sign;
            Vector3 u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
            Vector3 fc = c + Vector3::Scale(n, h);
            Vector3 du = Vector3::Scale(u, h), dv = Vector3::Scale(v, h);
            Quad(fc - du - dv, fc - du + dv, fc + du + dv, fc + du - dv, col, n);
        }
}

void MeshBuilder::Prism(Vector3 base, float r0, float r1, float height, int sides, Color col,
                        float twistDegrees, bool caps) {
    sides = std::max(sides, 3);
    std::vector<Vector3> lo(static_cast<size_t>(sides)), hi(static_cast<size_t>(sides));
    for (int i = 0; i < sides; ++i) {
        float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(sides);
        float b = a + twistDegrees * Mathf::Deg2Rad;
        lo[static_cast<size_t>(i)] = base + Vector3{std::cos(a) * r0, 0, std::sin(a) * r0};
        hi[static_cast<size_t>(i)] = base + Vector3{std::cos(b) * r1, height, std::sin(b) * r1};
    }
    Vector3 axisMid = base + Vector3{0, height * 0.5f, 0};
    for (int i = 0; i < sides; ++i) {
        size_t j = static_cast<size_t>(i), k = static_cast<size_t>((i + 1) % sides);
        Vector3 mid = (lo[j] + lo[k] + hi[j] + hi[k]) * 0.25f;
        Vector3 out = mid - axisMid;
        out.y = 0;
        // A ring of almost no radius is a point, so one triangle stands for the quad, whose other
        // half would have no area.
        if (r1 <= 1e-4f)
            Triangle(lo[j], lo[k], hi[j], col, out + Vector3{0, 0.01f, 0});
        else if (r0 <= 1e-4f)
            Triangle(lo[j], hi[j], hi[k], col, out);
        else
            Quad(lo[j], lo[k], hi[k], hi[j], col, out);
    }
    if (!caps) return;
    Vector3 top = base + Vector3{0, height, 0};
    // The caps are fans from corner 0, sides - 2 triangles each; a ring shrunk to a point gets
    // none.
    for (int i = 1; i + 1 < sides; ++i) {
        size_t j = static_cast<size_t>(i), k = static_cast<size_t>(i + 1);
        if (r0 > 1e-4f) Triangle(lo[0], lo[j], lo[k], Shade(col, -0.2f), {0, -1, 0});
        if (r1 > 1e-4f) Triangle(hi[0], hi[j], hi[k], Shade(col, 0.05f), {0, 1, 0});
    }
    (void)top;
}

void MeshBuilder::Blob(Vector3 center, Vector3 radii, Color col, float lumps, uint64_t seed, int subdivisions) {
    // Icosahedron.
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::vector<Vector3> v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                              {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    for (auto& p : v) p = p.normalized();
    std::vector<std::array<uint32_t, 3>> f = {
        {0, 11, 5}, {0, 5, 1}, {0, 1, 7}, {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
        {11, 10, 2}, {10, 7, 6}, {7, 1, 8}, {3, 9, 4}, {3, 4, 2}, {3, 2, 6}, {3, 6, 8},
        {3, 8, 9}, {4, 9, 5}, {2, 4, 11}, {6, 2, 10}, {8, 6, 7}, {9, 8, 1}};
    subdivisions = std::max(subdivisions - coarser_, 0);
    for (int s = 0; s < subdivisions; ++s) {
        // Keyed by the sorted pair, so the two triangles sharing an edge get the same midpoint.
        // With two copies, the lumps would push them apart and open a crack. One pass takes 12
        // corners and 20 faces to 42 and 80.
        std::map<std::pair<uint32_t, uint32_t>, uint32_t> mids;
        auto mid = [&](uint32_t a, uint32_t b) {
            auto key = std::minmax(a, b);
            auto it = mids.find(key);
            if (it != mids.end()) return it->second;
            v.push_back(((v[a] + v[b]) * 0.5f).normalized());
            uint32_t id = static_cast<uint32_t>(v.size() - 1);
            mids[key] = id;
            return id;
        };
        std::vector<std::array<uint32_t, 3>> next;
        for (auto& tri : f) {
            uint32_t a = mid(tri[0], tri[1]), b = mid(tri[1], tri[2]), c = mid(tri[2], tri[0]);
            next.push_back({tri[0], a, c});
            next.push_back({tri[1], b, a});
            next.push_back({tri[2], c, b});
            next.push_back({a, b, c});
        }
        f = std::move(next);
    }
    Rng rng(seed);
    std::vector<Vector3> p(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        // One draw per shared corner, in order. The icosahedron's 12 come first, so a coarser blob
        // of the same seed keeps those where they were.
        float k = 1.0f + (lumps > 0 ? rng.Range(-lumps, lumps) : 0.0f);
        p[i] = center + Vector3::Scale(v[i], radii) * k;
    }
    for (auto& tri : f) {
        Vector3 out = (v[tri[0]] + v[tri[1]] + v[tri[2]]);
        // Lower faces a little darker: the low sun of the style reads as form.
        float shade = -0.12f * Mathf::Clamp01(-out.normalized().y);
        Triangle(p[tri[0]], p[tri[1]], p[tri[2]], Shade(col, shade), Vector3::Scale(out, radii));
    }
}

// Copies the mesh, so the builder can go on adding without changing what was handed out.
std::shared_ptr<Mesh> MeshBuilder::Build(const std::string& name) const {
    auto m = std::make_shared<Mesh>(*mesh_);
    m->name = name;
    m->RecalculateBounds();
    m->revision = 1;
    return m;
}

}  // namespace ws::art
