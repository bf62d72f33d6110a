// The melee and fire weapons as seen in hand, in the guns' space (grip at the origin, the
// business end towards +z, the viewer at -z): knife, bat, torch, chainsaw, flamethrower and
// the fire bottle, with the gloved hand that holds them. Moving parts (the saw's chain,
// the torch's beam, the bottle's shards) are meshes of their own; the chain's texture comes
// in four steps of one tooth pitch, so that showing them in turn runs the chain.
#include <cmath>

#include "game/art/mesh_builder.h"
#include "game/art/models.h"
#include "platform/assets.h"

namespace ws::art {

namespace {

const Color kSteel = Hex(0x3a3e44), kBright = Hex(0xc8ccd2), kWood = Hex(0xa8743c), kGlove = Hex(0x4a3a2a),
            kSleeve = Hex(0x4f6a3a), kRubber = Hex(0x1e1f21), kOrange = Hex(0xe0701e), kRed = Hex(0xa82a1e);

// A round rod along +z from `at` for `length`.
void Rod(MeshBuilder& b, Vector3 at, float r0, float r1, float length, Color c, int sides = 8) {
    b.SetTransform(Matrix4x4::TRS(at, Quaternion::Euler(90, 0, 0), {1, 1, 1}));
    b.Prism({0, 0, 0}, r0, r1, length, sides, c);
    b.SetTransform(Matrix4x4{});
}

// The right hand closed round a grip at `at`, its sleeve running back out of view.
void Hand(MeshBuilder& b, Vector3 at, float sleeveYaw = -20) {
    b.Blob(at, {0.045f, 0.05f, 0.06f}, kGlove, 0.05f, 31, 1);
    if (sleeveYaw > 0) return;  // the left hand, forward on the weapon: its arm is out of view
    b.SetTransform(Matrix4x4::TRS(at + Vector3{0.03f, -0.04f, -0.04f}, Quaternion::Euler(-70, sleeveYaw, 0), {1, 1, 1}));
    b.Prism({0, 0, 0}, 0.045f, 0.05f, 0.35f, 7, kSleeve);
    b.SetTransform(Matrix4x4{});
}

std::shared_ptr<Mesh> Knife() {
    // A hunting knife, blade forward: wooden handle with a brass guard, a drop-point blade
    // with a darker spine.
    MeshBuilder b;
    b.SetJitter(0.03f);
    Rod(b, {0, 0, -0.05f}, 0.014f, 0.016f, 0.11f, kWood, 7);
    b.Box({0, 0, 0.062f}, {0.022f, 0.05f, 0.012f}, Hex(0xc9a040));  // guard
    b.Box({0, 0, 0.13f}, {0.005f, 0.03f, 0.13f}, kBright);            // blade
    b.Box({0, 0.013f, 0.12f}, {0.007f, 0.006f, 0.11f}, kSteel);       // spine
    b.Triangle({0, 0.015f, 0.195f}, {0, -0.015f, 0.195f}, {0, 0.004f, 0.245f}, kBright, {1, 0, 0});
    b.Triangle({0, 0.015f, 0.195f}, {0, -0.015f, 0.195f}, {0, 0.004f, 0.245f}, kBright, {-1, 0, 0});
    return b.Build("Melee/Knife");
}

std::shared_ptr<Mesh> KnifeHand() {
    // The hand round the knife's handle, apart from the knife, which turns in it.
    MeshBuilder b;
    Hand(b, {0.0f, -0.01f, 0.0f});
    return b.Build("Melee/KnifeHand");
}

std::shared_ptr<Mesh> BaseballBat() {
    // An ash bat over the shoulder: thin taped handle in both hands, the barrel widening up
    // and forward.
    MeshBuilder b;
    b.SetJitter(0.04f);
    b.SetTransform(Matrix4x4::TRS({0, -0.05f, -0.02f}, Quaternion::Euler(35, 0, -28), {1, 1, 1}));
    b.Prism({0, 0, 0}, 0.018f, 0.018f, 0.012f, 10, Hex(0x6b4424));  // knob
    b.Prism({0, 0.012f, 0}, 0.014f, 0.016f, 0.2f, 10, Hex(0x2a2a2e)); // tape
    b.Prism({0, 0.21f, 0}, 0.017f, 0.034f, 0.3f, 10, kWood);
    b.Prism({0, 0.51f, 0}, 0.034f, 0.033f, 0.22f, 10, Shade(kWood, 0.06f));
    b.Blob({0, 0.73f, 0}, {0.033f, 0.012f, 0.033f}, Shade(kWood, 0.06f), 0, 1, 1);
    b.SetTransform(Matrix4x4{});
    Hand(b, {0, -0.03f, 0.0f});
    Hand(b, {0, 0.02f, 0.08f}, 25);
    return b.Build("Melee/BaseballBat");
}

std::shared_ptr<Mesh> Flashlight() {
    // A long black torch, knurled body, wide head with a pale lens.
    MeshBuilder b;
    b.SetJitter(0.02f);
    Rod(b, {0, 0, -0.09f}, 0.018f, 0.018f, 0.2f, kRubber, 10);
    for (float z : {-0.06f, -0.02f, 0.02f, 0.06f}) Rod(b, {0, 0, z}, 0.02f, 0.02f, 0.012f, kSteel, 10);
    Rod(b, {0, 0, 0.11f}, 0.018f, 0.03f, 0.05f, kRubber, 12);
    Rod(b, {0, 0, 0.16f}, 0.031f, 0.031f, 0.025f, kSteel, 12);
    Rod(b, {0, 0, 0.185f}, 0.026f, 0.026f, 0.003f, Hex(0xfff6c8), 12);  // lens
    b.Box({0, 0.02f, 0.0f}, {0.01f, 0.008f, 0.02f}, kOrange);            // switch
    Hand(b, {0, -0.01f, -0.01f});
    return b.Build("Melee/Flashlight");
}

std::shared_ptr<Mesh> FlashlightBeam() {
    // The beam as a long pale cone from the lens, drawn glowing and see-through.
    MeshBuilder b;
    b.SetTransform(Matrix4x4::TRS({0, 0, 0}, Quaternion::Euler(90, 0, 0), {1, 1, 1}));
    b.Prism({0, 0, 0}, 0.026f, 0.3f, 2.5f, 14, Hex(0xfff3c0), 0, false);
    b.SetTransform(Matrix4x4{});
    return b.Build("Melee/FlashlightBeam");
}

std::shared_ptr<Mesh> Chainsaw() {
    // An orange engine housing with the rear handle in the right hand, the front bow
    // handle, the pull cord, and the grey bar running forward (its chain is separate).
    MeshBuilder b;
    b.SetJitter(0.03f);
    b.Box({0.0f, 0.05f, 0.08f}, {0.11f, 0.13f, 0.2f}, kOrange);
    b.Box({0.0f, 0.12f, 0.06f}, {0.09f, 0.03f, 0.16f}, Shade(kOrange, -0.1f));
    b.Box({-0.057f, 0.05f, 0.07f}, {0.01f, 0.09f, 0.12f}, kRubber);  // the starter cover
    b.Blob({-0.064f, 0.07f, 0.05f}, {0.008f, 0.012f, 0.02f}, kRed, 0, 1, 0);  // cord grip
    b.Box({0.0f, 0.0f, -0.05f}, {0.03f, 0.035f, 0.1f}, kRubber);     // rear handle
    b.SetTransform(Matrix4x4::TRS({0.0f, 0.13f, 0.17f}, Quaternion::Euler(0, 0, 90), {1, 1, 1}));
    b.Prism({0, -0.08f, 0}, 0.012f, 0.012f, 0.16f, 7, kRubber);      // bow handle
    b.SetTransform(Matrix4x4{});
    b.Box({0.0f, 0.04f, 0.41f}, {0.012f, 0.06f, 0.46f}, Hex(0x8a8e94));  // bar
    b.Blob({0.0f, 0.04f, 0.64f}, {0.007f, 0.03f, 0.03f}, Hex(0x8a8e94), 0, 1, 1);
    Hand(b, {0, -0.01f, -0.05f});
    return b.Build("Melee/Chainsaw");
}

std::shared_ptr<Mesh> ChainsawChain() {
    // The chain round the bar: two thin strips, one on each face, textured along their
    // length by the chain texture repeated eight times.
    MeshBuilder b;
    const Vector3 lo{-0.008f, 0.0f, 0.18f}, hi{0.008f, 0.08f, 0.66f};
    b.SetPlanarUv(lo, hi, {0, 0}, {8, 1}, 2, 1);
    b.Box({0.0f, 0.04f, 0.42f}, {0.016f, 0.074f, 0.48f}, Color::white());
    b.ClearUv();
    return b.Build("Melee/ChainsawChain");
}

std::shared_ptr<Mesh> Flamethrower() {
    // A stubby tank gun: red fuel tank under the body, a long steel tube with a flared
    // nozzle and a small pilot burner, a grip in the right hand.
    MeshBuilder b;
    b.SetJitter(0.03f);
    Rod(b, {0, -0.07f, -0.12f}, 0.05f, 0.05f, 0.26f, kRed, 12);      // tank
    Rod(b, {0, -0.07f, 0.14f}, 0.05f, 0.02f, 0.03f, kRed, 12);
    Rod(b, {0, -0.07f, -0.15f}, 0.02f, 0.05f, 0.03f, kRed, 12);
    b.Box({0, 0.015f, -0.02f}, {0.045f, 0.05f, 0.24f}, kSteel);      // body
    Rod(b, {0, 0.02f, 0.1f}, 0.016f, 0.016f, 0.4f, Hex(0x6c7078), 8);
    Rod(b, {0, 0.02f, 0.5f}, 0.018f, 0.03f, 0.06f, kSteel, 10);      // nozzle
    Rod(b, {0, -0.012f, 0.44f}, 0.007f, 0.007f, 0.1f, Hex(0xc9a040), 6);  // pilot
    Rod(b, {0.03f, -0.02f, -0.08f}, 0.008f, 0.008f, 0.3f, kRubber, 6);    // hose
    b.Box({0, -0.05f, 0.02f}, {0.03f, 0.08f, 0.035f}, kRubber);           // grip
    Hand(b, {0, -0.05f, 0.0f});
    Hand(b, {-0.01f, 0.0f, 0.26f}, 25);
    return b.Build("Melee/Flamethrower");
}

std::shared_ptr<Mesh> Bottle(const std::string& name, bool withHand) {
    // A green bottle with a rag stuffed in its neck.
    MeshBuilder b;
    b.SetJitter(0.03f);
    const Color glass = Hex(0x3f7a4a);
    b.Prism({0, -0.08f, 0}, 0.035f, 0.035f, 0.12f, 10, glass);
    b.Prism({0, 0.04f, 0}, 0.035f, 0.013f, 0.04f, 10, Shade(glass, 0.05f));
    b.Prism({0, 0.08f, 0}, 0.013f, 0.013f, 0.04f, 8, Shade(glass, 0.08f));
    b.Prism({0, -0.05f, 0}, 0.0355f, 0.0355f, 0.05f, 10, Hex(0xd8c9a0), 0, false);  // label
    b.SetTransform(Matrix4x4::TRS({0, 0.12f, 0}, Quaternion::Euler(0, 0, 12), {1, 1, 1}));
    b.Prism({0, 0, 0}, 0.012f, 0.006f, 0.05f, 5, Hex(0xe8e0c8));  // rag
    b.SetTransform(Matrix4x4{});
    if (withHand) Hand(b, {0, -0.03f, -0.01f});
    return b.Build(name);
}

std::shared_ptr<Mesh> Shards() {
    // What is left of the bottle: a few green shards lying flat.
    MeshBuilder b;
    const Color glass = Hex(0x3f7a4a);
    for (int i = 0; i < 7; ++i) {
        const float a = static_cast<float>(i) * 0.9f, r = 0.05f + 0.03f * static_cast<float>(i % 3);
        b.SetTransform(Matrix4x4::TRS({std::cos(a) * r, 0.004f, std::sin(a) * r},
                                      Quaternion::Euler(0, static_cast<float>(i) * 47.0f, 0), {1, 1, 1}));
        b.Triangle({0, 0, 0}, {0.03f, 0, 0.006f}, {0.012f, 0.004f, 0.025f}, Shade(glass, 0.03f * static_cast<float>(i % 3)),
                   {0, 1, 0});
    }
    b.SetTransform(Matrix4x4{});
    return b.Build("Melee/BottleShards");
}

// One step of the chain texture: cutters and links along u, shifted by `step` quarters of
// a pitch.
std::shared_ptr<Texture> ChainTexture(int step, const std::string& name) {
    auto t = std::make_shared<Texture>();
    t->name = name;
    t->width = 64;
    t->height = 16;
    t->rgba.resize(static_cast<size_t>(t->width * t->height * 4));
    for (int y = 0; y < t->height; ++y)
        for (int x = 0; x < t->width; ++x) {
            const int u = (x + step * 4) % 16;  // one pitch is 16 texels
            const bool tooth = y < 5 && u < 7 && y < 5 - u / 2 + 2;
            const bool rivet = y >= 7 && y <= 9 && (u == 3 || u == 11);
            const bool link = y >= 5 && y <= 11;
            uint8_t v = tooth ? 215 : rivet ? 180 : link ? 92 : 38;
            const size_t i = static_cast<size_t>((y * t->width + x) * 4);
            t->rgba[i] = v;
            t->rgba[i + 1] = v;
            t->rgba[i + 2] = static_cast<uint8_t>(v + 8 > 255 ? 255 : v + 8);
            t->rgba[i + 3] = 255;
        }
    return t;
}

int ChainStep(const std::string& name, const char* prefix) {
    const std::string p = prefix;
    if (name.size() != p.size() + 1 || name.compare(0, p.size(), p) != 0) return -1;
    const int step = name.back() - '0';
    return step >= 0 && step < kChainSteps ? step : -1;
}

}  // namespace

MeshMaker MeleeMeshMaker(const std::string& name) {
    static const NamedMeshMaker kMelee[] = {
        {"Melee/Knife", Knife},
        {"Melee/KnifeHand", KnifeHand},
        {"Melee/BaseballBat", BaseballBat},
        {"Melee/Flashlight", Flashlight},
        {"Melee/FlashlightBeam", FlashlightBeam},
        {"Melee/Chainsaw", Chainsaw},
        {"Melee/ChainsawChain", ChainsawChain},
        {"Melee/Flamethrower", Flamethrower},
        {"Melee/Molotov", [] { return Bottle("Melee/Molotov", true); }},
        {"Melee/Bottle", [] { return Bottle("Melee/Bottle", false); }},
        {"Melee/BottleShards", Shards},
    };
    return MakerIn(kMelee, name);
}

std::shared_ptr<Texture> MakeMeleeTexture(const std::string& name) {
    const int step = ChainStep(name, "Melee/Chain/");
    return step < 0 ? nullptr : ChainTexture(step, name);
}

std::shared_ptr<Material> MakeMeleeMaterial(const std::string& name) {
    if (name == "Melee/Beam") {
        auto m = std::make_shared<Material>();
        m->name = name;
        m->color = {1.0f, 0.96f, 0.8f, 0.07f};
        m->unlit = true;
        m->transparent = true;
        m->emission = 0.6f;
        return m;
    }
    if (const int step = ChainStep(name, "Melee/Chain/"); step >= 0) {
        auto m = std::make_shared<Material>();
        m->name = name;
        m->mainTexture = Assets::Find<Texture>(name);
        return m;
    }
    return nullptr;
}

void RegisterMeleeArt() {
    Assets::AddProvider(Material::kAssetKind, [](const std::string& n) { return MakeMeleeMaterial(n); });
    Assets::AddProvider(Texture::kAssetKind, [](const std::string& n) { return MakeMeleeTexture(n); });
}

}  // namespace ws::art
