// The bow and the launchers as seen in hand (viewer at -z, aim along +z, the grip at the
// origin) and what they send: the arrow, the crossbow bolt, the rocket, the pulse, the slug
// and the remote bomb. The loaded round of each is a mesh of its own, so that a shot can
// hide it.
#include <cmath>

#include "game/art/mesh_builder.h"
#include "game/art/models.h"
#include "platform/assets.h"

namespace ws::art {

namespace {

const Color kLimb = Hex(0x6b4226), kLimbDark = Hex(0x47291a), kString = Hex(0xe8e0c8),
            kShaft = Hex(0xc8a878), kFeather = Hex(0xc23b22), kFeather2 = Hex(0xf2efe6),
            kHead = Hex(0x6a6e73), kOlive = Hex(0x4b5a2e), kOliveDark = Hex(0x34401f),
            kBlack = Hex(0x1f2124), kSteel = Hex(0x3a3d42), kCyan = Hex(0x38d8f0),
            kOrange = Hex(0xd8742a), kRed = Hex(0xd0281e), kGlove = Hex(0x3d3226),
            kCuff = Hex(0x6a5238);

// A rod from a to b, `sides` faceted.
void Rod(MeshBuilder& b, Vector3 a, Vector3 c, float r, Color col, int sides = 6) {
    // The rod goes from a to c, as b is the builder here. Both ends are in mesh space: the
    // transform is replaced, not added to, and is identity afterwards.
    const Vector3 d = c - a;
    const float len = d.magnitude();
    // Two ends that coincide give no direction, and d / len would divide by zero. Leaving here
    // adds nothing and keeps the current transform.
    if (len < 1e-5f) return;
    // Prism builds along +y, so the rotation that takes up onto the rod's direction is all that is
    // needed to aim it.
    b.SetTransform(Matrix4x4::TRS(a, Quaternion::FromToRotation(Vector3::up(), d / len), {1, 1, 1}));
    b.Prism({0, 0, 0}, r, r, len, sides, col);
    b.SetTransform(Matrix4x4{});
}

// A gloved fist closed round a grip, with the cuff running back out of view.
void Fist(MeshBuilder& b, Vector3 at, float turn) {
    // The fixed seed gives each fist the same lumps, and the fingers sit on the +x side whichever
    // way turn goes.
    b.Blob(at, {0.048f, 0.052f, 0.058f}, kGlove, 0.04f, 41, 1);
    for (int i = 0; i < 4; ++i)
        b.Box(at + Vector3{0.03f, 0.03f - 0.02f * static_cast<float>(i), 0.02f}, {0.02f, 0.016f, 0.03f},
              Shade(kGlove, 0.05f));
    // turn changes the cuff alone: 1 sends it out to +x and -1 to -x. Either way it drops 0.16 and
    // runs 0.32 back, towards the viewer.
    Rod(b, at, at + Vector3{0.12f * turn, -0.16f, -0.32f}, 0.046f, kCuff, 7);
}

// back and front are the z of the shaft's ends, and the head is added beyond front. With r =
// 0.0045 and front = 0.32 the head is 9 * r = 0.0405 long, so the arrow's tip is at about 0.36.
// Head width and feather height scale with r, while the feathers keep a fixed length.
void ArrowShape(MeshBuilder& b, float back, float front, float r, Color fletch) {
    Rod(b, {0, 0, back}, {0, 0, front}, r, kShaft, 5);
    b.SetTransform(Matrix4x4::TRS({0, 0, front}, Quaternion::Euler(90, 0, 0), {1, 1, 1}));
    b.Prism({0, 0, 0}, r * 2.6f, 0, r * 9, 4, kHead);
    b.SetTransform(Matrix4x4{});
    for (int i = 0; i < 3; ++i) {
        const float a = static_cast<float>(i) * 120.0f;
        b.SetTransform(Matrix4x4::TRS({0, 0, back + 0.07f}, Quaternion::Euler(0, 0, a), {1, 1, 1}));
        // The box is centred 3.5 r out and is 5 r high, so it spans from r, the shaft's surface,
        // to 6 r. The roll set above carries it round the shaft; the feather at 0 degrees points
        // up and is the one in the fletch colour.
        b.Box({0, r * 3.5f, 0}, {0.002f, r * 5, 0.09f}, i == 0 ? fletch : kFeather2);
        b.SetTransform(Matrix4x4{});
    }
}

std::shared_ptr<Mesh> MakeBow() {
    MeshBuilder b;
    b.SetJitter(0.04f);
    // Riser and limbs: an arc whose tips come back towards the archer, the string drawn to
    // the cheek.
    constexpr int kSegments = 10;
    constexpr float kHalf = 0.5f;
    Vector3 prev;
    for (int i = 0; i <= kSegments; ++i) {
        const float y = -kHalf + 2 * kHalf * static_cast<float>(i) / kSegments;
        const float t = y / kHalf;
        // t goes from -1 at the lower tip to 1 at the upper. At both tips z is -0.14 + 0.03 =
        // -0.11, and in the middle it is 0.
        Vector3 p{0, y, -0.14f * t * t + 0.03f * t * t * t * t};
        // The first point has no segment behind it; it just fills prev. Ten segments come from
        // eleven points.
        if (i > 0) {
            // The limbs taper from a radius of 0.026 in the middle to 0.012 at the tips.
            const float thick = 0.012f + 0.014f * (1 - std::fabs(t));
            Rod(b, prev, p, thick, std::fabs(t) < 0.25f ? kLimbDark : kLimb, 6);
        }
        prev = p;
    }
    b.Box({0, 0, 0.012f}, {0.036f, 0.14f, 0.04f}, kLimbDark);  // the riser and its grip
    b.Box({0.022f, 0.075f, 0.0f}, {0.01f, 0.02f, 0.03f}, Hex(0xb08a48));  // arrow rest
    // top and bottom repeat the tips of the curve above, so a new curve or kHalf needs the -0.11
    // worked out again or the string comes off the limbs. The nock has the same height as the
    // arrow rest, 0.075, which keeps a drawn arrow level.
    const Vector3 top{0, kHalf, -0.11f}, bottom{0, -kHalf, -0.11f}, nock{0, 0.075f, -0.52f};
    Rod(b, top, nock, 0.0025f, kString, 4);
    Rod(b, bottom, nock, 0.0025f, kString, 4);
    Fist(b, {0, -0.01f, 0.0f}, -1);
    Fist(b, nock + Vector3{0.02f, -0.03f, -0.02f}, 1);
    return b.Build("Gun/Bow");
}

std::shared_ptr<Mesh> MakeArrow() {
    MeshBuilder b;
    ArrowShape(b, -0.45f, 0.32f, 0.0045f, kFeather);
    return b.Build("Gun/Arrow");
}

std::shared_ptr<Mesh> MakeBolt() {
    MeshBuilder b;
    ArrowShape(b, -0.2f, 0.16f, 0.005f, Hex(0x2f6a2a));
    return b.Build("Gun/Bolt");
}

std::shared_ptr<Mesh> MakeCrossbow() {
    MeshBuilder b;
    b.SetJitter(0.04f);
    b.Box({0, -0.03f, -0.2f}, {0.05f, 0.1f, 0.26f}, kLimbDark);  // butt
    b.Box({0, 0.0f, 0.1f}, {0.05f, 0.05f, 0.5f}, kLimb);         // tiller
    b.Box({0, 0.028f, 0.14f}, {0.012f, 0.008f, 0.42f}, kSteel);  // rail
    // The prod across the front, bent forwards, and the string cocked at the latch.
    Vector3 prev;
    for (int i = 0; i <= 8; ++i) {
        const float t = -1 + 2 * static_cast<float>(i) / 8;
        // The middle of the prod is at z 0.36 and its tips at x = -0.3 and 0.3, z 0.36 - 0.07 =
        // 0.29. The string's outer ends below repeat those numbers and have to follow any change
        // here.
        Vector3 p{0.3f * t, 0.03f, 0.36f - 0.07f * t * t};
        if (i > 0) Rod(b, prev, p, 0.012f, kBlack, 6);
        prev = p;
    }
    // Both halves of the string end at z 0.04, inside the latch, which spans 0.02 to 0.05, so the
    // join is hidden.
    Rod(b, {-0.3f, 0.03f, 0.29f}, {0, 0.032f, 0.04f}, 0.0025f, kString, 4);
    Rod(b, {0.3f, 0.03f, 0.29f}, {0, 0.032f, 0.04f}, 0.0025f, kString, 4);
    b.Box({0, 0.032f, 0.035f}, {0.03f, 0.02f, 0.03f}, kSteel);  // latch
    b.SetTransform(Matrix4x4::TRS({0, 0.07f, 0.0f}, Quaternion::Euler(90, 0, 0), {1, 1, 1}));
    b.Prism({0, 0, 0}, 0.016f, 0.016f, 0.16f, 8, kBlack);  // scope
    b.SetTransform(Matrix4x4{});
    b.Box({0, -0.06f, -0.03f}, {0.012f, 0.05f, 0.02f}, kSteel);  // trigger lever
    Fist(b, {0.01f, -0.06f, -0.06f}, 1);
    Fist(b, {-0.01f, -0.04f, 0.2f}, -1);
    return b.Build("Gun/Crossbow");
}

std::shared_ptr<Mesh> MakeLauncher() {
    MeshBuilder b;
    b.SetJitter(0.03f);
    // From here to the reset, y is the distance forwards from the rear of the tube. The tube runs
    // from z -0.55 to 0.6, and the muzzle ring, from 1.1 to 1.16, ends at 0.61, just past it.
    b.SetTransform(Matrix4x4::TRS({0, 0.05f, -0.55f}, Quaternion::Euler(90, 0, 0), {1, 1, 1}));
    b.Prism({0, 0, 0}, 0.055f, 0.055f, 1.15f, 12, kOlive);  // tube
    b.Prism({0, -0.02f, 0}, 0.064f, 0.064f, 0.08f, 12, kOliveDark);  // rear cone ring
    b.Prism({0, 1.1f, 0}, 0.062f, 0.062f, 0.06f, 12, kOliveDark);    // muzzle ring
    b.SetTransform(Matrix4x4{});
    b.Box({0, -0.04f, -0.02f}, {0.035f, 0.1f, 0.04f}, kBlack);  // grip
    b.Box({0, -0.04f, 0.22f}, {0.035f, 0.09f, 0.04f}, kBlack);  // fore grip
    b.Box({-0.07f, 0.1f, 0.05f}, {0.03f, 0.05f, 0.09f}, kBlack);  // optic
    b.Box({0, 0.11f, -0.2f}, {0.01f, 0.03f, 0.01f}, kSteel);      // rear sight
    Fist(b, {0.0f, -0.07f, -0.02f}, 1);
    Fist(b, {0.0f, -0.06f, 0.22f}, -1);
    return b.Build("Gun/RPG");
}

std::shared_ptr<Mesh> MakeRocket() {
    MeshBuilder b;
    b.SetTransform(Matrix4x4::TRS({0, 0, -0.25f}, Quaternion::Euler(90, 0, 0), {1, 1, 1}));
    // The three pieces are stacked, each base being the sum of the lengths before it: 0.3, then
    // 0.3 + 0.14 = 0.44. Changing one length means moving the pieces after it. The rocket spans z
    // -0.25 to 0.35.
    b.Prism({0, 0, 0}, 0.022f, 0.022f, 0.3f, 8, kOliveDark);  // motor
    b.Prism({0, 0.3f, 0}, 0.045f, 0.045f, 0.14f, 10, kOlive);  // warhead
    b.Prism({0, 0.44f, 0}, 0.045f, 0.0f, 0.16f, 10, kOlive);   // nose
    b.SetTransform(Matrix4x4{});
    for (int i = 0; i < 4; ++i) {
        // Starting at 45 degrees sets the fins in an X. Each reaches from 0.02 to 0.06 off the
        // axis, so its root is sunk a little into the motor, whose radius is 0.022.
        b.SetTransform(Matrix4x4::TRS({0, 0, -0.2f}, Quaternion::Euler(0, 0, 45.0f + 90.0f * static_cast<float>(i)),
                                      {1, 1, 1}));
        b.Box({0, 0.04f, 0}, {0.003f, 0.04f, 0.08f}, kBlack);  // fins
        b.SetTransform(Matrix4x4{});
    }
    return b.Build("Gun/Rocket");
}

std::shared_ptr<Mesh> MakePulser() {
    MeshBuilder b;
    b.SetJitter(0.03f);
    b.Box({0, 0.0f, 0.02f}, {0.07f, 0.08f, 0.36f}, Hex(0xdfe3e6));  // shell
    b.Box({0, -0.045f, -0.04f}, {0.04f, 0.1f, 0.05f}, kBlack);      // grip
    b.Box({0, 0.05f, -0.05f}, {0.05f, 0.025f, 0.12f}, kSteel);      // top rail
    for (int i = 0; i < 4; ++i) {
        // The coils start at z 0.22, 0.27, 0.32 and 0.37, each 0.02 thick. The emitter rod runs
        // through all of them, from inside the shell to 0.44, and so holds them together to the
        // eye.
        b.SetTransform(Matrix4x4::TRS({0, 0.01f, 0.22f + 0.05f * static_cast<float>(i)},
                                      Quaternion::Euler(90, 0, 0), {1, 1, 1}));
        b.Prism({0, 0, 0}, 0.038f, 0.038f, 0.02f, 10, kCyan);  // the coils
        b.SetTransform(Matrix4x4{});
    }
    Rod(b, {0, 0.01f, 0.18f}, {0, 0.01f, 0.44f}, 0.014f, kSteel, 8);  // emitter
    b.Box({0.038f, 0.0f, -0.08f}, {0.008f, 0.03f, 0.09f}, kCyan);      // charge strip
    Fist(b, {0.0f, -0.06f, -0.05f}, 1);
    return b.Build("Gun/Pulser");
}

std::shared_ptr<Mesh> MakePulse() {
    MeshBuilder b;
    b.Blob({}, {0.09f, 0.09f, 0.16f}, kCyan, 0, 1, 1);
    return b.Build("Gun/Pulse");
}

std::shared_ptr<Mesh> MakeSlugger() {
    MeshBuilder b;
    b.SetJitter(0.04f);
    b.Box({0, -0.04f, -0.26f}, {0.055f, 0.12f, 0.26f}, kLimbDark);  // stock
    b.Box({0, 0.01f, 0.0f}, {0.07f, 0.08f, 0.16f}, kSteel);         // breech
    b.SetTransform(Matrix4x4::TRS({0, 0.02f, 0.02f}, Quaternion::Euler(90, 0, 0), {1, 1, 1}));
    b.Prism({0, 0, 0}, 0.034f, 0.03f, 0.55f, 10, kBlack);  // the wide barrel
    // The band covers the last 0.05 of the barrel and ends flush with it at 0.55; a longer barrel
    // needs it moved.
    b.Prism({0, 0.5f, 0}, 0.04f, 0.04f, 0.05f, 10, kOrange);  // muzzle band
    b.SetTransform(Matrix4x4{});
    b.Box({0, -0.03f, 0.2f}, {0.06f, 0.05f, 0.18f}, kLimb);  // fore-end
    b.Box({0, 0.065f, 0.0f}, {0.02f, 0.03f, 0.04f}, kOrange);  // sight post
    Fist(b, {0.01f, -0.06f, -0.05f}, 1);
    Fist(b, {-0.01f, -0.06f, 0.2f}, -1);
    return b.Build("Gun/Slugger");
}

std::shared_ptr<Mesh> MakeSlug() {
    MeshBuilder b;
    // The base is set back by 0.03, so the slug, 0.07 long in all, spans z -0.03 to 0.04 about the
    // origin.
    b.SetTransform(Matrix4x4::TRS({0, 0, -0.03f}, Quaternion::Euler(90, 0, 0), {1, 1, 1}));
    b.Prism({0, 0, 0}, 0.03f, 0.03f, 0.04f, 8, Hex(0x9a9ca0));
    b.Prism({0, 0.04f, 0}, 0.03f, 0.012f, 0.03f, 8, Hex(0x9a9ca0));
    b.SetTransform(Matrix4x4{});
    return b.Build("Gun/Slug");
}

std::shared_ptr<Mesh> MakeRemoter() {
    MeshBuilder b;
    b.SetJitter(0.04f);
    b.Box({0, 0, 0}, {0.07f, 0.12f, 0.05f}, Hex(0xe0b020));         // detonator box
    b.Box({0, 0.04f, 0.027f}, {0.05f, 0.03f, 0.006f}, kBlack);       // display
    b.Blob({0, -0.02f, 0.03f}, {0.016f, 0.016f, 0.01f}, kRed, 0, 1, 1);  // the button
    Rod(b, {0.025f, 0.06f, 0}, {0.035f, 0.2f, 0.02f}, 0.004f, kBlack, 5);  // antenna
    // This ball is centred 0.005 above the antenna's end, with a radius of 0.008, so it covers the
    // tip.
    b.Blob({0.035f, 0.205f, 0.02f}, {0.008f, 0.008f, 0.008f}, kRed, 0, 1, 0);
    Fist(b, {0.0f, -0.04f, -0.03f}, 1);
    return b.Build("Gun/Remoter");
}

std::shared_ptr<Mesh> MakeRemoteBomb() {
    MeshBuilder b;
    b.SetJitter(0.05f);
    for (int i = 0; i < 3; ++i)
        b.Prism({-0.05f + 0.05f * static_cast<float>(i), 0, 0}, 0.024f, 0.024f, 0.16f, 8, Hex(0xb8442c));
    // The sticks stand on y = 0 and are 0.16 high, so the tape goes round their middle. It is 0.17
    // wide against the 0.148 the three sticks take up.
    b.Box({0, 0.08f, 0}, {0.17f, 0.02f, 0.055f}, kBlack);  // tape
    b.Box({0, 0.13f, 0.0f}, {0.07f, 0.035f, 0.05f}, kSteel);  // receiver
    b.Blob({0.02f, 0.155f, 0.0f}, {0.01f, 0.01f, 0.01f}, kRed, 0, 1, 0);
    return b.Build("Gun/RemoteBomb");
}

}  // namespace

// The makers above are private to this file and are reached through this table. Each key repeats
// the name its maker passes to Build, so the two have to be changed together, and a new maker
// needs a row here.
MeshMaker LauncherMeshMaker(const std::string& name) {
    static const NamedMeshMaker kLaunchers[] = {
        {"Gun/Bow", MakeBow},           {"Gun/Arrow", MakeArrow},
        {"Gun/Bolt", MakeBolt},         {"Gun/Crossbow", MakeCrossbow},
        {"Gun/RPG", MakeLauncher},      {"Gun/Rocket", MakeRocket},
        {"Gun/Pulser", MakePulser},     {"Gun/Pulse", MakePulse},
        {"Gun/Slugger", MakeSlugger},   {"Gun/Slug", MakeSlug},
        {"Gun/Remoter", MakeRemoter},   {"Gun/RemoteBomb", MakeRemoteBomb},
    };
    return MakerIn(kLaunchers, name);
}

// Each call with the known name makes a new material; nothing is kept here. Any other name gives
// null.
std::shared_ptr<Material> MakeLauncherMaterial(const std::string& name) {
    if (name != "Effects/Pulse") return nullptr;
    auto m = std::make_shared<Material>();
    m->name = name;
    m->color = Hex(0x8ef4ff);
    m->unlit = true;
    m->emission = 2.0f;
    return m;
}

void RegisterLauncherArt() {
    // This adds the material alone; the meshes are reached through LauncherMeshMaker. It has to
    // run before the material is asked for by name. The lambda captures nothing, so there is
    // nothing it could outlive.
    Assets::AddProvider(Material::kAssetKind, [](const std::string& n) { return MakeLauncherMaterial(n); });
}

}  // namespace ws::art
