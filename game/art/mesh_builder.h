// Low-poly meshes made in code: faceted primitives (boxes, prisms, cones, lumpy spheres)
// placed by a matrix and coloured per face, merged into one Mesh so that a whole tree or
// gun is one draw. Every face gets its own vertices and normal, for the faceted look.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/math.h"
#include "platform/renderer.h"

namespace ws::art {

// A small deterministic generator, so that the same name always makes the same mesh.
class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint32_t Next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 7;
        s_ ^= s_ << 17;
        return static_cast<uint32_t>(s_ >> 16);
    }
    float Value() { return static_cast<float>(Next() & 0xFFFFFF) / static_cast<float>(0x1000000); }
    float Range(float a, float b) { return a + (b - a) * Value(); }

private:
    uint64_t s_;
};

// A colour a little lighter or darker, so that neighbouring faces read apart.
Color Shade(Color c, float amount);
Color Hex(uint32_t rgb);

class MeshBuilder {
public:
    MeshBuilder();

    // Placement of what is added next (default: identity).
    void SetTransform(const Matrix4x4& m) { xf_ = m; }
    void SetTransform(Vector3 t, Vector3 eulerDegrees = {}, Vector3 scale = {1, 1, 1}) {
        xf_ = Matrix4x4::TRS(t, Quaternion::Euler(eulerDegrees), scale);
    }
    // Per-face colour variation for what is added next (0: none).
    void SetJitter(float amount) { jitter_ = amount; }
    // Blobs added next are subdivided this many times fewer (never below none): the far
    // stand-in of a model, a few pixels tall, at a quarter of its faces.
    void SetCoarser(int steps) { coarser_ = steps; }

    // A triangle in local space, turned so that its front faces `outward` (a direction).
    void Triangle(Vector3 a, Vector3 b, Vector3 c, Color col, Vector3 outward,
                  Vector2 ua = {}, Vector2 ub = {}, Vector2 uc = {});
    // A triangle whose front is the side seen with a, b, c clockwise.
    void TriangleCw(Vector3 a, Vector3 b, Vector3 c, Color col, Vector2 ua = {}, Vector2 ub = {},
                    Vector2 uc = {});
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color col, Vector3 outward);

    void Box(Vector3 center, Vector3 size, Color col);
    // A prism or cone along local y from `y0` to `y1`; radius r1 0 makes a cone.
    void Prism(Vector3 base, float r0, float r1, float height, int sides, Color col,
               float twistDegrees = 0, bool caps = true);
    // A faceted ball (an icosphere, subdivided once), stretched by `radii`, with its
    // corners pushed in or out by up to `lumps` of the radius.
    void Blob(Vector3 center, Vector3 radii, Color col, float lumps = 0, uint64_t seed = 1,
              int subdivisions = 1);

    // UVs for what is added next: planar from local x/y in [uvMin, uvMax] of the box
    // [boxMin, boxMax] (for the dog's coat).
    void SetPlanarUv(Vector3 boxMin, Vector3 boxMax, Vector2 uvMin, Vector2 uvMax, int axisU, int axisV);
    void ClearUv() { planarUv_ = false; }

    std::shared_ptr<Mesh> Build(const std::string& name) const;
    size_t triangleCount() const { return mesh_->indices.size() / 3; }

private:
    Vector2 UvOf(Vector3 local) const;
    Color Vary(Color c);

    std::shared_ptr<Mesh> mesh_;
    Matrix4x4 xf_;
    float jitter_ = 0.0f;
    int coarser_ = 0;
    Rng rng_{7};
    bool planarUv_ = false;
    Vector3 uvBoxMin_, uvBoxMax_;
    Vector2 uvMin_, uvMax_;
    int axisU_ = 0, axisV_ = 1;
};

}  // namespace ws::art
