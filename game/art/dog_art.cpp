// The retriever: a body, a head with ears and snout that turns on the neck, a tail, and one leg mesh used four times
// (its top is the hip, so that running swings it), all coloured by a coat texture. Each dog
// of the shop has its own coat. The coat's left three quarters map the body seen from the
// side (tail left, nose right, belly at the bottom); the last quarter maps a leg, paw at
// the bottom.
#include <vector>

#include "game/art/mesh_builder.h"
#include "game/art/models.h"

namespace ws::art {

namespace {
constexpr float kU = 0.75f;  // the body's share of the coat
const Vector3 kBodyMin{-0.3f, 0.22f, -0.5f}, kBodyMax{0.3f, 0.8f, 0.62f};
}  // namespace

std::shared_ptr<Mesh> MakeDogBody() {
    MeshBuilder b;
    b.SetJitter(0.03f);
    b.SetPlanarUv(kBodyMin, kBodyMax, {0, 0}, {kU, 1}, 2, 1);
    const Color w = Color::white();
    b.Blob({0, 0.46f, -0.02f}, {0.17f, 0.15f, 0.36f}, w, 0.05f, 21, 1);          // torso
    b.Blob({0, 0.48f, 0.2f}, {0.17f, 0.17f, 0.18f}, w, 0.05f, 22, 1);            // chest
    b.SetTransform(Matrix4x4::TRS({0, 0.52f, 0.3f}, Quaternion::Euler(40, 0, 0), {1, 1, 1}));
    b.Prism({0, 0, 0}, 0.1f, 0.085f, 0.2f, 7, w);                               // neck
    b.SetTransform(Matrix4x4{});
    return b.Build("Dog/Body");
}

std::shared_ptr<Mesh> MakeDogHead() {
    // Head, snout, nose, eyes and ears, made where they sit on the body (so the coat maps
    // the same) and moved to turn about the top of the neck.
    MeshBuilder b;
    b.SetJitter(0.03f);
    const Matrix4x4 toNeck = Matrix4x4::TRS(-DogNeck(), Quaternion::identity(), {1, 1, 1});
    b.SetTransform(toNeck);
    b.SetPlanarUv(kBodyMin, kBodyMax, {0, 0}, {kU, 1}, 2, 1);
    const Color w = Color::white();
    b.Blob({0, 0.66f, 0.42f}, {0.11f, 0.11f, 0.12f}, w, 0.04f, 23, 1);           // head
    b.Blob({0, 0.62f, 0.53f}, {0.065f, 0.06f, 0.09f}, w, 0.03f, 24, 0);          // snout
    b.ClearUv();
    b.Blob({0, 0.635f, 0.615f}, {0.028f, 0.024f, 0.02f}, Hex(0x1a1412), 0, 1, 0);  // nose
    for (float side : {-1.0f, 1.0f}) {
        b.Blob({side * 0.06f, 0.69f, 0.5f}, {0.016f, 0.016f, 0.016f}, Hex(0x1a1412), 0, 1, 0);  // eyes
        b.SetPlanarUv(kBodyMin, kBodyMax, {0, 0}, {kU, 1}, 2, 1);
        b.SetTransform(toNeck * Matrix4x4::TRS({side * 0.1f, 0.7f, 0.4f}, Quaternion::Euler(0, 0, side * -20), {1, 1, 1}));
        b.Blob({0, -0.06f, 0}, {0.03f, 0.09f, 0.06f}, Shade(w, -0.2f), 0.05f, 25, 0);  // ears
        b.SetTransform(toNeck);
        b.ClearUv();
    }
    return b.Build("Dog/Head");
}

std::shared_ptr<Mesh> MakeDogLeg() {
    MeshBuilder b;
    b.SetPlanarUv({-0.1f, -0.42f, -0.1f}, {0.1f, 0.0f, 0.1f}, {kU + 0.02f, 0}, {1.0f, 1}, 0, 1);
    b.SetTransform(Matrix4x4::TRS({0, -0.4f, 0}, Quaternion::identity(), {1, 1, 1}));
    b.Prism({0, 0.04f, 0}, 0.04f, 0.055f, 0.38f, 6, Color::white());
    b.SetTransform(Matrix4x4{});
    b.Blob({0, -0.39f, 0.025f}, {0.05f, 0.03f, 0.065f}, Shade(Color::white(), -0.1f), 0, 3, 0);  // paw
    return b.Build("Dog/Leg");
}

std::shared_ptr<Mesh> MakeDogTail() {
    MeshBuilder b;
    b.SetPlanarUv(kBodyMin, kBodyMax, {0, 0}, {kU, 1}, 2, 1);
    b.SetTransform(Matrix4x4::TRS({0, 0, 0}, Quaternion::Euler(-130, 0, 0), {1, 1, 1}));
    b.Prism({0, 0, 0}, 0.035f, 0.012f, 0.32f, 5, Color::white());
    return b.Build("Dog/Tail");
}

std::shared_ptr<Texture> MakeDogSkin(int dog) {
    auto t = std::make_shared<Texture>();
    const int n = 128;
    t->width = t->height = n;
    t->rgba.resize(static_cast<size_t>(n * n * 4));
    Rng rng(500 + static_cast<uint64_t>(dog));
    std::vector<Vector3> spots;
    for (int i = 0; i < 26; ++i) spots.push_back({rng.Range(0, kU), rng.Range(0.3f, 1.0f), rng.Range(0.02f, 0.05f)});
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // u along the body tail -> nose, v belly -> back (rows are stored top first).
            float u = (static_cast<float>(x) + 0.5f) / n, v = 1.0f - (static_cast<float>(y) + 0.5f) / n;
            bool leg = u > kU;
            float lv = v;  // on a leg: paw 0 -> hip 1
            float fur = 0.92f + 0.08f * Mathf::PerlinNoise(u * 40.0f, v * 40.0f);
            Color c;
            switch (dog) {
                case 1: {  // beagle: white underneath, tan head and flanks, a black saddle
                    c = Hex(0xc98a45);
                    if ((!leg && v < 0.42f) || (leg && lv < 0.55f) || (!leg && u > 0.68f && v < 0.66f)) c = Hex(0xf3eee4);
                    if (!leg && v > 0.62f && u > 0.12f && u < 0.48f) c = Hex(0x2a2420);
                    break;
                }
                case 2: {  // white with black spots
                    c = Hex(0xf1efe9);
                    for (const Vector3& s : spots)
                        if (!leg && Vector2::Distance({u, v}, {s.x, s.y}) < s.z) c = Hex(0x1e1c1b);
                    if (leg && Mathf::PerlinNoise(u * 30.0f, lv * 12.0f) > 0.68f) c = Hex(0x1e1c1b);
                    break;
                }
                case 3: {  // black
                    c = Hex(0x26221f);
                    if (!leg && v < 0.35f) c = Hex(0x2f2a26);
                    break;
                }
                default: {  // golden, lighter below and on the muzzle
                    c = Hex(0xd29a4c);
                    if ((!leg && v < 0.42f) || (leg && lv < 0.3f)) c = Hex(0xe6bf7e);
                    if (!leg && u > 0.7f && v < 0.72f) c = Hex(0xe2b26a);
                    break;
                }
            }
            c = c * fur;
            uint8_t* p = &t->rgba[static_cast<size_t>((y * n + x) * 4)];
            p[0] = static_cast<uint8_t>(Mathf::Clamp01(c.r) * 255.0f);
            p[1] = static_cast<uint8_t>(Mathf::Clamp01(c.g) * 255.0f);
            p[2] = static_cast<uint8_t>(Mathf::Clamp01(c.b) * 255.0f);
            p[3] = 255;
        }
    t->revision = 1;
    return t;
}

}  // namespace ws::art
