// The guns as seen in hand: stock towards the viewer (-z), barrel forwards (+z), the grip
// at the origin, with the gloved hands that hold them. Magazine, pump, shells and the muzzle
// flash are separate meshes, so that reloads and shots can move or show them.
#include <map>

#include "game/art/mesh_builder.h"
#include "game/art/models.h"

namespace ws::art {

namespace {

const Color kWood = Hex(0x8a5230), kWoodDark = Hex(0x5e3620), kSteel = Hex(0x2c2f33), kSteelLight = Hex(0x50555c),
            kPolymer = Hex(0x33362f), kBrass = Hex(0xc9a040), kGlove = Hex(0x4a3a2a), kSleeve = Hex(0x4f6a3a);

// A barrel along +z from z0 to z1.
void Barrel(MeshBuilder& b, Vector3 at, float radius, float z1, Color c, int sides = 8) {
    // Prism grows along +y from its base, so a 90 degree pitch lays it along +z. z1 is where the
    // barrel ends, not its length: the bolt rifle's runs from 0.12 to 0.72 and is 0.6 long.
    b.SetTransform(Matrix4x4::TRS(at, Quaternion::Euler(90, 0, 0), {1, 1, 1}));
    b.Prism({0, 0, 0}, radius, radius, z1 - at.z, sides, c);
    // Later parts take whatever transform is set, so the helper goes back to identity. A transform
    // the caller set before the call is lost and has to be set again.
    b.SetTransform(Matrix4x4{});
}

// drop lowers the butt and its pad alone; the wrist is added after the reset, so it stays put at
// the grip. The -8 degree pitch also brings the back of the butt down, by about 0.13 * sin 8 =
// 0.018.
void Stock(MeshBuilder& b, Color wood, float drop) {
    // Butt, wrist and comb as a few boxes, the butt dropping a little.
    b.SetTransform(Matrix4x4::TRS({0, -0.04f - drop, -0.28f}, Quaternion::Euler(-8, 0, 0), {1, 1, 1}));
    b.Box({0, 0, 0}, {0.05f, 0.11f, 0.26f}, wood);
    b.Box({0, -0.005f, -0.135f}, {0.052f, 0.13f, 0.02f}, Hex(0x2a2420));  // butt pad
    b.SetTransform(Matrix4x4{});
    b.Box({0, -0.03f, -0.1f}, {0.042f, 0.07f, 0.14f}, Shade(wood, -0.05f));  // wrist
}

// foreZ places the left hand and its sleeve, while the right hand stays at the grip. The hands
// become part of the gun's mesh, so a pump or magazine moved on its own leaves them where they
// are.
void Hands(MeshBuilder& b, float foreZ) {
    // Right hand on the grip, left under the fore-end, sleeves running back out of view.
    b.Blob({0.02f, -0.06f, -0.02f}, {0.045f, 0.05f, 0.06f}, kGlove, 0.05f, 31, 1);
    // The -70 pitch tips +y back towards the viewer. The yaws have opposite signs, -20 here and 25
    // for the left arm, to spread the sleeves to either side.
    b.SetTransform(Matrix4x4::TRS({0.05f, -0.1f, -0.06f}, Quaternion::Euler(-70, -20, 0), {1, 1, 1}));
    b.Prism({0, 0, 0}, 0.045f, 0.05f, 0.35f, 7, kSleeve);
    b.SetTransform(Matrix4x4{});
    b.Blob({-0.01f, -0.05f, foreZ}, {0.05f, 0.045f, 0.065f}, kGlove, 0.05f, 32, 1);
    b.SetTransform(Matrix4x4::TRS({-0.04f, -0.09f, foreZ - 0.02f}, Quaternion::Euler(-80, 25, 0), {1, 1, 1}));
    b.Prism({0, 0, 0}, 0.045f, 0.05f, 0.45f, 7, kSleeve);
    b.SetTransform(Matrix4x4{});
}

// This table decides both what counts as a gun and where its muzzle is. MakeGun reads only z from
// it; the barrel heights are written again in its Barrel calls, so a changed y has to be changed
// there too.
const std::map<std::string, Vector3>& Muzzles() {
    static const std::map<std::string, Vector3> m = {
        {"BoltRifle", {0, 0.035f, 0.72f}},    {"PumpShotgun", {0, 0.03f, 0.64f}},
        {"LeverRifle", {0, 0.03f, 0.6f}},     {"SemiAutoRifle", {0, 0.035f, 0.6f}},
        {"DoubleBarrel", {0, 0.032f, 0.62f}},
    };
    return m;
}

}  // namespace

bool IsGunType(const std::string& type) { return Muzzles().count(type) != 0; }
Vector3 GunMuzzle(const std::string& type) {
    auto it = Muzzles().find(type);
    // An unknown name gets a default point, as reading through end() would be undefined.
    return it == Muzzles().end() ? Vector3{0, 0.03f, 0.6f} : it->second;
}

// The last branch takes every type not named above it, so a type added to Muzzles without its own
// branch is drawn as a double barrel. Barrels and front sights are measured from muzzleZ and move
// with the table.
std::shared_ptr<Mesh> MakeGun(const std::string& type) {
    MeshBuilder b;
    b.SetJitter(0.03f);
    const float muzzleZ = GunMuzzle(type).z;
    if (type == "BoltRifle") {
        Stock(b, kWood, 0.0f);
        b.Box({0, -0.015f, 0.2f}, {0.046f, 0.06f, 0.42f}, kWood);                 // fore-end
        b.Box({0, 0.025f, 0.03f}, {0.04f, 0.045f, 0.2f}, kSteel);                 // receiver
        Barrel(b, {0, 0.035f, 0.12f}, 0.011f, muzzleZ, kSteel);
        b.SetTransform(Matrix4x4::TRS({0.035f, 0.035f, -0.02f}, Quaternion::Euler(0, 0, -70), {1, 1, 1}));
        b.Prism({0, 0, 0}, 0.007f, 0.007f, 0.05f, 5, kSteelLight);                // bolt handle
        b.SetTransform(Matrix4x4{});
        b.Blob({0.075f, 0.03f, -0.02f}, {0.013f, 0.013f, 0.013f}, kSteelLight, 0, 1, 0);
        // The scope, its rings and lenses.
        Barrel(b, {0, 0.075f, -0.05f}, 0.015f, 0.18f, Hex(0x1d1f22), 10);
        // The end pieces overlap the tube, which spans -0.05 to 0.18: this one starts at 0.16 and
        // the eyepiece ends at -0.04. That leaves no gap where the radius changes.
        Barrel(b, {0, 0.075f, 0.16f}, 0.021f, 0.22f, Hex(0x1d1f22), 10);
        Barrel(b, {0, 0.075f, -0.09f}, 0.019f, -0.04f, Hex(0x1d1f22), 10);
        for (float z : {-0.01f, 0.11f}) b.Box({0, 0.055f, z}, {0.022f, 0.02f, 0.018f}, kSteel);
        // The lens reaches z 0.224, just past the end of the scope at 0.22, so that it shows in
        // front.
        b.Blob({0, 0.075f, 0.221f}, {0.017f, 0.017f, 0.003f}, Hex(0x5a7fa8), 0, 1, 0);
        Hands(b, 0.24f);
    } else if (type == "PumpShotgun") {
        Stock(b, kPolymer, 0.01f);
        b.Box({0, 0.02f, 0.04f}, {0.046f, 0.06f, 0.24f}, kSteel);                 // receiver
        Barrel(b, {0, 0.03f, 0.15f}, 0.015f, muzzleZ, kSteel);
        Barrel(b, {0, 0.0f, 0.15f}, 0.012f, muzzleZ - 0.06f, kSteelLight);       // magazine tube
        b.Box({0, 0.062f, muzzleZ - 0.02f}, {0.008f, 0.01f, 0.012f}, kBrass);      // bead sight
        b.Box({0, -0.025f, -0.01f}, {0.03f, 0.03f, 0.05f}, kSteel);               // trigger guard
        Hands(b, 0.3f);
    } else if (type == "LeverRifle") {
        Stock(b, kWood, 0.015f);
        b.Box({0, 0.015f, 0.03f}, {0.044f, 0.07f, 0.18f}, kBrass);                // receiver
        Barrel(b, {0, 0.03f, 0.12f}, 0.012f, muzzleZ, kSteel, 8);
        Barrel(b, {0, 0.004f, 0.12f}, 0.009f, muzzleZ - 0.04f, kSteelLight);     // tube magazine
        b.Box({0, -0.005f, 0.24f}, {0.045f, 0.04f, 0.2f}, kWood);                 // fore-end
        // The lever's loop under the grip.
        for (int i = 0; i < 6; ++i) {
            // Dividing by 5 lets six boxes cover the half circle with both ends: a goes from 0 to
            // PI, z from 0.02 to -0.08, and y is lowest, about -0.083, at i = 2 and 3.
            float a = static_cast<float>(i) / 5.0f * Mathf::PI;
            b.Box({0, -0.05f - std::sin(a) * 0.035f, -0.03f + std::cos(a) * 0.05f}, {0.01f, 0.012f, 0.022f}, kSteel);
        }
        b.Box({0, 0.06f, muzzleZ - 0.03f}, {0.006f, 0.014f, 0.01f}, kSteelLight);
        Hands(b, 0.25f);
    } else if (type == "SemiAutoRifle") {
        Stock(b, kPolymer, 0.0f);
        b.Box({0, 0.025f, 0.04f}, {0.048f, 0.065f, 0.26f}, Hex(0x3b3f38));       // receiver
        b.Box({0, 0.02f, 0.26f}, {0.05f, 0.055f, 0.2f}, kPolymer);               // handguard
        Barrel(b, {0, 0.035f, 0.3f}, 0.011f, muzzleZ, kSteel);
        b.Box({0, 0.035f, muzzleZ - 0.01f}, {0.026f, 0.026f, 0.03f}, kSteel);    // muzzle brake
        b.Box({0, 0.078f, 0.0f}, {0.012f, 0.022f, 0.02f}, kSteel);               // rear sight
        b.Box({0, 0.07f, muzzleZ - 0.08f}, {0.008f, 0.03f, 0.012f}, kSteel);     // front sight
        Hands(b, 0.28f);
    } else {  // DoubleBarrel
        Stock(b, kWood, 0.02f);
        b.Box({0, 0.02f, 0.0f}, {0.05f, 0.06f, 0.1f}, kSteelLight);              // action
        // The offset equals the radius, so the barrels lie side by side and meet at x = 0, where
        // the table puts the muzzle.
        for (float x : {-0.0135f, 0.0135f}) Barrel(b, {x, 0.032f, 0.05f}, 0.0135f, muzzleZ, kSteel, 10);
        b.Box({0, 0.0f, 0.18f}, {0.048f, 0.035f, 0.18f}, kWood);                  // splinter fore-end
        b.Box({0, 0.05f, 0.3f}, {0.012f, 0.006f, 0.6f}, kSteelLight);            // rib
        Hands(b, 0.2f);
    }
    return b.Build("Gun/" + type);
}

std::shared_ptr<Mesh> MakeMagazine() {
    MeshBuilder b;
    // The tilt stays set for both boxes, so the floor plate keeps in line with the body. The top
    // is at the origin, and the foot swings about 0.02 forwards.
    b.SetTransform(Matrix4x4::TRS({0, 0, 0}, Quaternion::Euler(-12, 0, 0), {1, 1, 1}));
    b.Box({0, -0.05f, 0}, {0.028f, 0.1f, 0.06f}, Hex(0x2a2c2e));
    b.Box({0, -0.102f, 0.0f}, {0.032f, 0.012f, 0.066f}, Hex(0x1d1e20));
    return b.Build("Gun/Magazine");
}

std::shared_ptr<Mesh> MakePump() {
    MeshBuilder b;
    b.SetJitter(0.04f);
    // Running from -0.08 to 0.08 puts the origin in the middle of the pump, on the axis of the
    // tube.
    Barrel(b, {0, 0, -0.08f}, 0.024f, 0.08f, Hex(0x3a3530), 8);
    for (int i = 0; i < 5; ++i) b.Box({0, -0.022f, -0.06f + 0.03f * static_cast<float>(i)}, {0.04f, 0.008f, 0.012f}, Hex(0x2a2622));
    return b.Build("Gun/Pump");
}

std::shared_ptr<Mesh> MakeShell(bool shotgun) {
    MeshBuilder b;
    if (shotgun) {
        // Shells stand along +y with the base at the origin, unlike the guns. The second piece
        // starts at the height of the first, so the two heights go together: 0.012 + 0.055 = 0.067
        // in all.
        b.Prism({0, 0, 0}, 0.0105f, 0.0105f, 0.012f, 8, kBrass);
        b.Prism({0, 0.012f, 0}, 0.0098f, 0.0098f, 0.055f, 8, Hex(0xb8322a));
    } else {
        b.Prism({0, 0, 0}, 0.006f, 0.006f, 0.045f, 8, kBrass);
        b.Prism({0, 0.045f, 0}, 0.005f, 0.002f, 0.012f, 8, Hex(0xa0702a));
    }
    return b.Build(shotgun ? "Gun/ShotgunShell" : "Gun/Shell");
}

std::shared_ptr<Mesh> MakeGrenade() {
    // An olive egg with its fuse, lever and ring on top; about 11 cm tall.
    MeshBuilder b;
    b.SetJitter(0.02f);
    b.Blob({0, 0, 0}, {0.045f, 0.055f, 0.045f}, Hex(0x4b5a2e), 0.06f, 41, 1);
    // The fuse starts 0.01 below the top of the egg, at 0.055, so its foot is sunk in the body.
    b.Prism({0, 0.045f, 0}, 0.016f, 0.014f, 0.022f, 8, kSteelLight);
    b.Box({0.014f, 0.045f, 0}, {0.012f, 0.014f, 0.016f}, kSteel);
    b.SetTransform(Matrix4x4::TRS({0.02f, 0.02f, 0}, Quaternion::Euler(0, 0, 8), {1, 1, 1}));
    b.Box({0, 0, 0}, {0.008f, 0.07f, 0.014f}, kSteelLight);  // the lever down the side
    b.SetTransform(Matrix4x4::TRS({-0.018f, 0.062f, 0}, Quaternion::Euler(90, 0, 0), {1, 1, 1}));
    b.Prism({0, -0.002f, 0}, 0.012f, 0.012f, 0.004f, 8, kBrass, 0, false);  // the ring
    b.SetTransform(Matrix4x4{});
    return b.Build("Gun/Grenade");
}

std::shared_ptr<Mesh> MakeMuzzleFlash() {
    // Crossed star petals, facing every way, drawn unlit and glowing.
    MeshBuilder b;
    const Color hot = Hex(0xfff2b0), warm = Hex(0xffb040);
    for (int k = 0; k < 3; ++k) {
        b.SetTransform(Matrix4x4::TRS({}, Quaternion::Euler(0, 0, static_cast<float>(k) * 60.0f), {1, 1, 1}));
        for (int i = 0; i < 6; ++i) {
            float a = static_cast<float>(i) * Mathf::PI / 3.0f;
            // The petal's root lies at z 0, 0.02 from the axis, and its tip at 0.07 and z 0.12, so
            // the star opens forwards like a cup.
            Vector3 tip{std::cos(a) * 0.07f, std::sin(a) * 0.07f, 0.12f};
            Vector3 l{std::cos(a + 0.5f) * 0.02f, std::sin(a + 0.5f) * 0.02f, 0};
            Vector3 r{std::cos(a - 0.5f) * 0.02f, std::sin(a - 0.5f) * 0.02f, 0};
            // The same triangle is added twice with opposite facings, so the petal can be seen
            // from behind the gun and from in front.
            b.Triangle(l, r, tip, i % 2 ? hot : warm, {0, 0, -1});
            b.Triangle(l, r, tip, i % 2 ? hot : warm, {0, 0, 1});
        }
    }
    b.SetTransform(Matrix4x4{});
    b.Blob({0, 0, 0.02f}, {0.035f, 0.035f, 0.05f}, hot, 0, 1, 0);
    return b.Build("Effects/MuzzleFlash");
}

}  // namespace ws::art
