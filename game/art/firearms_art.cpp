// The firearm family in hand: two pistols, the blaster, the belt-fed machine gun, the
// minigun, the revolver, the riot shield, the tactical shotgun, the sniper rifle and the
// Thumper, drawn in the guns' own axes (barrel along +z, grip at the origin). Moving parts
// (the minigun's barrel cluster, the belt and cylinder cartridges, the shield plate) are
// meshes of their own. Each gun also gets a side-view icon for the weapon wheel and the
// shop, "Icon/Gun/<Type>", traced from its mesh.
#include <algorithm>
#include <cmath>
#include <functional>

#include "game/art/mesh_builder.h"
#include "game/art/models.h"

namespace ws::art {

namespace {

// Assembles each gun from boxes, tubes and blobs in a fresh MeshBuilder and bakes it into one
// coloured mesh with Build. Control enters through FirearmMeshMaker, which looks a name up in
// kFirearms and hands back the function that builds that mesh. MakeGunIcon takes a finished mesh,
// fits its gun parts into the picture, fills a mask and colours it with an outline. Both halves
// share the glove and sleeve colours, since the icon knows hands by colour alone. Parts rely on
// the builder's transform being back at identity, so helpers that set one clear it again.
const Color kBlack = Hex(0x1f2124), kGunmetal = Hex(0x3a3e44), kSilver = Hex(0x9aa0a6), kOlive = Hex(0x4b5532),
            kTan = Hex(0xa08462), kWalnut = Hex(0x6e3f22), kBrassRound = Hex(0xd0a445), kRed = Hex(0xa8302a),
            kGloveDark = Hex(0x3c3026), kSleeveDark = Hex(0x3f5230);

// A tube along +z from `at` to z1.
void Tube(MeshBuilder& b, Vector3 at, float r, float z1, Color c, int sides = 8) {
    // Prisms grow along +y, so a turn of 90 degrees about x lays them along +z.
    b.SetTransform(Matrix4x4::TRS(at, Quaternion::Euler(90, 0, 0), {1, 1, 1}));
    // z1 is an end position, not a length: the revolver's barrel from 0.06 to 0.27 becomes a prism
    // 0.21 long. It must lie ahead of at.z, also when both are negative, as for the minigun's
    // motor from -0.16 to -0.1.
    b.Prism({0, 0, 0}, r, r, z1 - at.z, sides, c);
    // Callers place their next part in plain gun axes and would get it turned on its side without
    // this reset. A transform set by the caller before Tube is lost.
    b.SetTransform(Matrix4x4{});
}

// A gloved fist at `at` with its sleeve running back and down out of view.
void Fist(MeshBuilder& b, Vector3 at, float side) {
    // The glove goes in under whatever transform is current, so callers must have reset theirs
    // first, as Pistol does after its grip.
    b.Blob(at, {0.045f, 0.05f, 0.06f}, kGloveDark, 0.05f, 41, 1);
    // side is 1 for the right hand and -1 for the left; it mirrors both the offset and the 18
    // degree yaw, so each sleeve swings outward on its own side.
    b.SetTransform(Matrix4x4::TRS(at + Vector3{0.03f * side, -0.04f, -0.04f}, Quaternion::Euler(-72, -18 * side, 0),
                                  {1, 1, 1}));
    b.Prism({0, 0, 0}, 0.045f, 0.05f, 0.4f, 7, kSleeveDark);
    b.SetTransform(Matrix4x4{});
}

// A pistol in the right hand; the akimbo pair is two of them, the shield's is black.
std::shared_ptr<Mesh> Pistol(Color slide, const std::string& name) {
    MeshBuilder b;
    b.SetJitter(0.03f);
    // Box takes a centre and a full size: this one runs in z from -0.03 to 0.17, exactly where the
    // barrel stub below begins.
    b.Box({0, 0.03f, 0.07f}, {0.032f, 0.036f, 0.2f}, slide);            // slide
    b.Box({0, 0.005f, 0.06f}, {0.03f, 0.02f, 0.16f}, kBlack);            // frame
    // The grip box is centred on the origin and placed by the transform, so it tilts about its own
    // middle.
    b.SetTransform(Matrix4x4::TRS({0, -0.04f, -0.005f}, Quaternion::Euler(-14, 0, 0), {1, 1, 1}));
    b.Box({0, 0, 0}, {0.03f, 0.09f, 0.045f}, kBlack);                    // grip
    b.SetTransform(Matrix4x4{});
    b.Box({0, -0.012f, 0.04f}, {0.008f, 0.02f, 0.04f}, kBlack);          // trigger guard
    b.Box({0, 0.052f, 0.16f}, {0.006f, 0.008f, 0.006f}, kSilver);        // front sight
    Tube(b, {0, 0.03f, 0.17f}, 0.008f, 0.175f, kSilver, 6);
    Fist(b, {0.0f, -0.045f, -0.01f}, 1);
    return b.Build(name);
}

std::shared_ptr<Mesh> Akimbo() { return Pistol(kGunmetal, "Gun/Pistol"); }

std::shared_ptr<Mesh> Blaster() {
    MeshBuilder b;
    b.SetJitter(0.03f);
    b.Box({0, 0.02f, 0.02f}, {0.06f, 0.075f, 0.26f}, kOlive);              // chunky receiver
    // The bore starts at the receiver's front face (0.02 + 0.13 = 0.15) and ends at 0.52, flush
    // with the muzzle block.
    Tube(b, {0, 0.03f, 0.15f}, 0.022f, 0.52f, kBlack, 10);                 // wide bore
    b.Box({0, 0.03f, 0.5f}, {0.06f, 0.06f, 0.04f}, kTan);                  // muzzle block
    b.Box({0, -0.01f, 0.33f}, {0.05f, 0.04f, 0.12f}, kTan);                // pump grip
    b.Box({0, -0.02f, -0.17f}, {0.04f, 0.09f, 0.14f}, kOlive);             // short stock
    b.Box({0, 0.075f, 0.02f}, {0.02f, 0.02f, 0.14f}, kBlack);              // sight rail
    b.Box({0, -0.045f, -0.02f}, {0.028f, 0.07f, 0.04f}, kBlack);           // grip
    Fist(b, {0.02f, -0.06f, -0.02f}, 1);
    Fist(b, {-0.01f, -0.04f, 0.33f}, -1);
    return b.Build("Gun/Blaster");
}

std::shared_ptr<Mesh> Machinegun() {
    MeshBuilder b;
    b.SetJitter(0.03f);
    b.Box({0, 0.03f, 0.05f}, {0.07f, 0.08f, 0.32f}, kGunmetal);            // receiver
    b.Box({0, 0.085f, 0.02f}, {0.072f, 0.03f, 0.22f}, kBlack);             // feed cover
    Tube(b, {0, 0.035f, 0.2f}, 0.02f, 0.62f, kBlack, 10);                  // barrel jacket
    // Starts 0.02 inside the jacket, which ends at 0.62, so no gap shows at the step in thickness.
    Tube(b, {0, 0.035f, 0.6f}, 0.012f, 0.75f, kGunmetal);                  // barrel
    // Seven rings, at 0.24 to 0.54. The next would be 0.59, far enough past the limit that float
    // rounding in the sum can't change the count. At 0.046 across they stand 0.003 proud of the
    // jacket's 0.02 radius.
    for (float z = 0.24f; z < 0.58f; z += 0.05f) b.Box({0, 0.035f, z}, {0.046f, 0.046f, 0.01f}, kGunmetal);
    b.Box({0.06f, -0.02f, 0.02f}, {0.06f, 0.08f, 0.12f}, kOlive);          // ammunition box
    b.Box({0, -0.02f, -0.2f}, {0.05f, 0.09f, 0.18f}, kBlack);              // stock
    b.Box({0, -0.045f, -0.04f}, {0.03f, 0.08f, 0.045f}, kBlack);
    for (float x : {-0.06f, 0.06f})                                       // bipod, folded
        b.Box({x * 0.4f, 0.0f, 0.5f}, {0.01f, 0.01f, 0.2f}, kSilver);
    Fist(b, {0.02f, -0.07f, -0.04f}, 1);
    Fist(b, {-0.02f, -0.01f, 0.26f}, -1);
    return b.Build("Gun/Machinegun");
}

std::shared_ptr<Mesh> BeltRound() {
    MeshBuilder b;
    b.Box({0, 0, 0}, {0.016f, 0.01f, 0.014f}, kGunmetal);                  // link
    // Turns +y onto -x, so the cartridge lies crosswise with its tip towards -x. The link above
    // was added before the turn and keeps its own axes.
    b.SetTransform(Matrix4x4::TRS({0, 0, 0}, Quaternion::Euler(0, 0, 90), {1, 1, 1}));
    b.Prism({0, -0.02f, 0}, 0.006f, 0.006f, 0.036f, 6, kBrassRound);
    // The bullet starts where the case ends (-0.02 + 0.036 = 0.016) and tapers to a blunt tip at
    // 0.028.
    b.Prism({0, 0.016f, 0}, 0.005f, 0.0015f, 0.012f, 6, Hex(0xa0702a));
    return b.Build("Gun/BeltRound");
}

std::shared_ptr<Mesh> Minigun() {
    MeshBuilder b;
    b.SetJitter(0.03f);
    b.Box({0, 0.02f, 0.0f}, {0.11f, 0.11f, 0.22f}, kGunmetal);             // motor housing
    // Reaches 0.01 into the housing, whose back face is at -0.11.
    Tube(b, {0, 0.02f, -0.16f}, 0.05f, -0.1f, kBlack, 12);                 // motor
    b.Box({0, 0.1f, -0.02f}, {0.02f, 0.06f, 0.16f}, kBlack);               // carry handle
    b.Box({0.09f, -0.03f, -0.02f}, {0.07f, 0.1f, 0.14f}, kOlive);          // feed box
    b.Box({0, -0.07f, -0.08f}, {0.03f, 0.08f, 0.04f}, kBlack);             // spade grip
    Fist(b, {0.01f, -0.09f, -0.09f}, 1);
    // A bare glove without Fist's sleeve.
    b.Blob({-0.07f, 0.03f, 0.05f}, {0.045f, 0.05f, 0.06f}, kGloveDark, 0.05f, 42, 1);  // left hand on the side
    return b.Build("Gun/Minigun");
}

// The cluster is centred on the mesh's own z axis, so turning the mesh about z spins the barrels
// in place. An offset added here would make them wobble.
std::shared_ptr<Mesh> MinigunBarrels() {
    MeshBuilder b;
    b.SetJitter(0.03f);
    for (int i = 0; i < 6; ++i) {
        // Six barrels 60 degrees apart. At radius 0.028 neighbouring centres are also 0.028 apart,
        // which leaves 0.01 between barrels 0.018 thick.
        const float a = static_cast<float>(i) / 6.0f * 2 * Mathf::PI;
        // An even count lets the two colours alternate all the way round, with no two neighbours
        // alike.
        Tube(b, {std::cos(a) * 0.028f, std::sin(a) * 0.028f, 0}, 0.009f, 0.6f, i % 2 ? kBlack : kGunmetal, 6);
    }
    // The bands must enclose the barrels, whose outer edge is at 0.028 + 0.009 = 0.037. The last
    // one ends at 0.6, level with the muzzles.
    for (float z : {0.05f, 0.32f, 0.58f}) Tube(b, {0, 0, z}, 0.042f, z + 0.02f, kSilver, 12);
    return b.Build("Gun/MinigunBarrels");
}

std::shared_ptr<Mesh> Revolver() {
    MeshBuilder b;
    b.SetJitter(0.03f);
    b.Box({0, 0.03f, 0.02f}, {0.034f, 0.05f, 0.08f}, kSilver);             // frame
    Tube(b, {0, 0.042f, 0.06f}, 0.011f, 0.27f, kSilver, 8);                // long barrel
    b.Box({0, 0.056f, 0.16f}, {0.012f, 0.012f, 0.2f}, kSilver);            // rib
    // Stands on the rib, whose top is at 0.062, the blade's lower edge.
    b.Box({0, 0.068f, 0.25f}, {0.005f, 0.012f, 0.014f}, kGunmetal);        // front blade
    Tube(b, {0, 0.03f, -0.015f}, 0.026f, 0.05f, kGunmetal, 6);              // cylinder
    b.Box({0, 0.06f, -0.035f}, {0.008f, 0.014f, 0.02f}, kGunmetal);        // hammer
    b.SetTransform(Matrix4x4::TRS({0, -0.03f, -0.04f}, Quaternion::Euler(-22, 0, 0), {1, 1, 1}));
    b.Box({0, 0, 0}, {0.03f, 0.09f, 0.045f}, kWalnut);                     // grip
    b.SetTransform(Matrix4x4{});
    b.Box({0, 0.0f, 0.01f}, {0.008f, 0.024f, 0.035f}, kSilver);            // trigger guard
    Fist(b, {0.0f, -0.05f, -0.045f}, 1);
    return b.Build("Gun/Revolver");
}

std::shared_ptr<Mesh> RevolverRound() {
    MeshBuilder b;
    Tube(b, {0, 0, 0}, 0.0065f, 0.006f, kBrassRound, 8);
    // Begins at the end of the case. The round's base is at the origin and its nose points along
    // +z.
    Tube(b, {0, 0, 0.006f}, 0.005f, 0.012f, Hex(0x8a8d90), 6);
    return b.Build("Gun/RevolverRound");
}

// The plate and the left fist that holds it are in ShieldPlate, so this mesh is just the pistol
// and the right hand.
std::shared_ptr<Mesh> Shield() { return Pistol(kBlack, "Gun/ShieldPistol"); }

std::shared_ptr<Mesh> ShieldPlate() {
    MeshBuilder b;
    b.SetJitter(0.02f);
    b.Box({0, 0, 0}, {0.36f, 0.52f, 0.025f}, Hex(0x2e3a48));               // plate
    // Set back by 0.005, the port spans z -0.02 to 0.01 against the plate's -0.0125 to 0.0125. It
    // therefore shows on the holder's side and is buried on the front; the band below is set the
    // same way.
    b.Box({0, 0.1f, -0.005f}, {0.15f, 0.06f, 0.03f}, Hex(0x6f8aa0));       // view port
    b.Box({0, -0.14f, -0.005f}, {0.3f, 0.045f, 0.03f}, Hex(0xd8d0b0));     // band
    // The strips begin at the plate's side edges (0.18) and overlap its top and bottom by 0.01.
    for (float x : {-0.19f, 0.19f}) b.Box({x, 0, 0}, {0.02f, 0.54f, 0.035f}, kBlack);
    b.Box({0.0f, -0.05f, -0.05f}, {0.03f, 0.14f, 0.05f}, kBlack);          // handle
    Fist(b, {0.0f, -0.05f, -0.09f}, -1);
    return b.Build("Gun/ShieldPlate");
}

std::shared_ptr<Mesh> Shotgun() {
    MeshBuilder b;
    b.SetJitter(0.03f);
    b.Box({0, 0.02f, 0.03f}, {0.05f, 0.065f, 0.24f}, kBlack);              // receiver
    Tube(b, {0, 0.035f, 0.15f}, 0.014f, 0.68f, kGunmetal);
    Tube(b, {0, 0.005f, 0.15f}, 0.013f, 0.6f, kBlack);                     // long tube
    b.Box({0, 0.07f, 0.04f}, {0.014f, 0.012f, 0.2f}, kGunmetal);           // ghost ring rail
    b.Box({0, 0.09f, -0.04f}, {0.03f, 0.026f, 0.01f}, kGunmetal);
    b.Box({0.03f, 0.01f, 0.02f}, {0.01f, 0.04f, 0.14f}, kRed);             // side saddle
    // Shells at z -0.03, 0.005, 0.04 and 0.075, within the saddle's -0.05 to 0.09, and standing
    // 0.005 out of its face. A fifth would overhang the front.
    for (int i = 0; i < 4; ++i) b.Box({0.037f, 0.01f, -0.03f + 0.035f * static_cast<float>(i)}, {0.006f, 0.03f, 0.02f}, kBrassRound);
    b.Box({0, -0.05f, -0.04f}, {0.03f, 0.08f, 0.045f}, kBlack);            // pistol grip
    b.Box({0, -0.01f, -0.22f}, {0.035f, 0.06f, 0.2f}, kBlack);             // stock
    Fist(b, {0.02f, -0.07f, -0.04f}, 1);
    return b.Build("Gun/Shotgun");
}

std::shared_ptr<Mesh> Sniper() {
    MeshBuilder b;
    b.SetJitter(0.03f);
    b.Box({0, 0.01f, 0.05f}, {0.05f, 0.06f, 0.42f}, kTan);                 // chassis
    b.Box({0, 0.035f, 0.0f}, {0.04f, 0.045f, 0.2f}, kBlack);               // action
    Tube(b, {0, 0.035f, 0.2f}, 0.013f, 0.92f, kBlack);                     // heavy barrel
    b.Box({0, 0.035f, 0.92f}, {0.03f, 0.03f, 0.05f}, kGunmetal);           // brake
    Tube(b, {0, 0.095f, -0.1f}, 0.022f, 0.22f, kBlack, 12);                // long scope
    // The wider front bell overlaps the scope tube by 0.02, as that ends at 0.22.
    Tube(b, {0, 0.095f, 0.2f}, 0.03f, 0.28f, kBlack, 12);
    Tube(b, {0, 0.095f, -0.15f}, 0.026f, -0.1f, kBlack, 12);
    // The lens is centred 0.001 ahead of the bell's end at 0.28; further back the end face would
    // hide it.
    b.Blob({0, 0.095f, 0.281f}, {0.026f, 0.026f, 0.003f}, Hex(0x6a93c0), 0, 1, 0);
    b.Box({0, 0.125f, 0.05f}, {0.016f, 0.02f, 0.02f}, kGunmetal);          // turret
    b.Box({0.04f, 0.035f, -0.04f}, {0.05f, 0.01f, 0.01f}, kSilver);        // bolt handle
    b.Blob({0.068f, 0.035f, -0.04f}, {0.012f, 0.012f, 0.012f}, kBlack, 0, 1, 0);
    b.Box({0, -0.02f, -0.27f}, {0.04f, 0.1f, 0.22f}, kTan);                // stock
    b.Box({0, 0.03f, -0.26f}, {0.03f, 0.02f, 0.14f}, kBlack);              // cheek rest
    Fist(b, {0.02f, -0.06f, -0.08f}, 1);
    Fist(b, {-0.01f, -0.04f, 0.28f}, -1);
    return b.Build("Gun/Sniper");
}

std::shared_ptr<Mesh> Thumper() {
    MeshBuilder b;
    b.SetJitter(0.03f);
    b.Box({0, 0.0f, 0.02f}, {0.07f, 0.07f, 0.12f}, kGunmetal);             // breech block
    // The offset equals the radius, so the two barrels touch along the middle. Change both numbers
    // together.
    for (float x : {-0.019f, 0.019f}) Tube(b, {x, 0.01f, 0.08f}, 0.019f, 0.46f, kBlack, 10);  // two fat barrels
    b.Box({0, 0.01f, 0.3f}, {0.08f, 0.02f, 0.02f}, kGunmetal);             // barrel band
    b.Box({0, -0.035f, 0.2f}, {0.05f, 0.03f, 0.16f}, kWalnut);             // fore-end
    b.Box({0, 0.04f, 0.02f}, {0.01f, 0.02f, 0.05f}, kSilver);              // top lever
    b.SetTransform(Matrix4x4::TRS({0, -0.05f, -0.06f}, Quaternion::Euler(-20, 0, 0), {1, 1, 1}));
    b.Box({0, 0, 0}, {0.04f, 0.1f, 0.06f}, kWalnut);                       // grip
    b.SetTransform(Matrix4x4{});
    b.Box({0, -0.02f, -0.17f}, {0.045f, 0.07f, 0.14f}, kWalnut);           // short stock
    Fist(b, {0.02f, -0.07f, -0.06f}, 1);
    Fist(b, {-0.01f, -0.06f, 0.2f}, -1);
    return b.Build("Gun/Thumper");
}

// Each key repeats the name its maker passes to Build, so rename both together. The table must
// stay below the makers it points to.
const NamedMeshMaker kFirearms[] = {
    {"Gun/Pistol", Akimbo},           {"Gun/Blaster", Blaster},
    {"Gun/Machinegun", Machinegun},   {"Gun/BeltRound", BeltRound},
    {"Gun/Minigun", Minigun},         {"Gun/MinigunBarrels", MinigunBarrels},
    {"Gun/Revolver", Revolver},       {"Gun/RevolverRound", RevolverRound},
    {"Gun/ShieldPistol", Shield},     {"Gun/ShieldPlate", ShieldPlate},
    {"Gun/Shotgun", Shotgun},         {"Gun/Sniper", Sniper},
    {"Gun/Thumper", Thumper},
};

}  // namespace

// Hands back the maker, not a mesh; the caller runs it when the geometry is wanted.
MeshMaker FirearmMeshMaker(const std::string& name) { return MakerIn(kFirearms, name); }

// A side view of a gun mesh (z across, y up), filled with the icons' dark ink on a cream
// outline, fitted into a 256 x 128 picture.
std::shared_ptr<Texture> MakeGunIcon(const std::shared_ptr<Mesh>& mesh, const std::string& name) {
    constexpr int kW = kGunIconWidth, kH = kGunIconHeight;
    auto t = std::make_shared<Texture>();
    t->name = name;
    t->width = kW;
    t->height = kH;
    // Zero alpha throughout, so pixels that get neither ink nor outline stay transparent.
    t->rgba.assign(static_cast<size_t>(kW * kH * 4), 0);
    // A missing or empty mesh yields a blank picture of the normal size, not a null pointer.
    if (!mesh || mesh->vertices.empty()) return t;
    // The hands and sleeves (known by their colours, within the builder's per-face
    // variation of a few per cent) stay out of the icon.
    auto isHand = [](Color c) {
        // A gun part painted within 0.03 of one of these on all three channels would vanish from
        // the icon. Olive survives by its red: 0x4b against the sleeve's 0x3f is 12 steps of 255,
        // about 0.047.
        for (Color h : {kGloveDark, kSleeveDark, Hex(0x4a3a2a), Hex(0x4f6a3a)})
            if (std::fabs(c.r - h.r) < 0.03f && std::fabs(c.g - h.g) < 0.03f && std::fabs(c.b - h.b) < 0.03f)
                return true;
        return false;
    };
    float zMin = 1e9f, zMax = -1e9f, yMin = 1e9f, yMax = -1e9f;
    for (size_t i = 0; i < mesh->vertices.size(); ++i) {
        // Hands are left out of the bounds too, or a long sleeve would shrink the gun. A vertex
        // without a colour counts as gun.
        if (i < mesh->colors.size() && isHand(mesh->colors[i])) continue;
        const Vector3 v = mesh->vertices[i];
        zMin = std::min(zMin, v.z), zMax = std::max(zMax, v.z), yMin = std::min(yMin, v.y), yMax = std::max(yMax, v.y);
    }
    // Must stay wider than kOutline, so that the cream edge isn't cut off at the border.
    const float margin = 10;
    // The tighter direction decides. In 256 x 128, a gun 1.0 long and 0.3 high allows 236 / 1.0 =
    // 236 across and 108 / 0.3 = 360 up, so 236 is used. The 1e-3 floor avoids dividing by zero
    // for a flat mesh.
    const float scale = std::min((kW - 2 * margin) / std::max(zMax - zMin, 1e-3f), (kH - 2 * margin) / std::max(yMax - yMin, 1e-3f));
    const float ox = (kW - (zMax - zMin) * scale) * 0.5f, oy = (kH - (yMax - yMin) * scale) * 0.5f;
    std::vector<uint8_t> mask(static_cast<size_t>(kW * kH), 0);
    // Subtracting from kH flips y, because row 0 is the top of the picture. The muzzle (+z) points
    // right.
    auto toPx = [&](Vector3 v) { return Vector2{ox + (v.z - zMin) * scale, kH - (oy + (v.y - yMin) * scale)}; };
    for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
        const uint32_t ia = mesh->indices[i], ib = mesh->indices[i + 1], ic = mesh->indices[i + 2];
        // One vertex is enough to judge by, as a face carries a single colour.
        if (ia < mesh->colors.size() && isHand(mesh->colors[ia])) continue;
        const Vector2 a = toPx(mesh->vertices[ia]), b = toPx(mesh->vertices[ib]), c = toPx(mesh->vertices[ic]);
        // The triangle's bounding box, clamped to the picture, which keeps the mask writes below
        // in range.
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 = std::min(kW - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 = std::min(kH - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        // Twice the signed area; the sign tells the winding as seen from the side.
        const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        // Faces seen edge-on, such as the tops of boxes, collapse to a line here and would divide
        // by zero below.
        if (std::fabs(area) < 1e-6f) continue;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const Vector2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                // Dividing by the signed area makes the weights positive inside for either
                // winding, so near and far faces both fill the mask and no depth order is needed.
                const float w0 = ((b.x - p.x) * (c.y - p.y) - (b.y - p.y) * (c.x - p.x)) / area;
                const float w1 = ((c.x - p.x) * (a.y - p.y) - (c.y - p.y) * (a.x - p.x)) / area;
                // The third weight is 1 - w0 - w1, hence the last test. Edges count as inside, so
                // adjoining triangles leave no seam.
                if (w0 >= 0 && w1 >= 0 && w0 + w1 <= 1) mask[static_cast<size_t>(y * kW + x)] = 1;
            }
    }
    const Color ink = Hex(0x3b3430), cream = Hex(0xf3ead2);
    // Converts without clamping, so colours passed in must lie within 0 to 1.
    auto put = [&](int x, int y, Color c) {
        uint8_t* px = &t->rgba[static_cast<size_t>((y * kW + x) * 4)];
        px[0] = static_cast<uint8_t>(c.r * 255), px[1] = static_cast<uint8_t>(c.g * 255),
        px[2] = static_cast<uint8_t>(c.b * 255), px[3] = 255;
    };
    constexpr int kOutline = 3;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            if (mask[static_cast<size_t>(y * kW + x)]) {
                put(x, y, ink);
                continue;
            }
            // The search reads the mask, not the painted pixels, so cream can't spread from cream.
            bool near = false;
            for (int dy = -kOutline; dy <= kOutline && !near; ++dy)
                for (int dx = -kOutline; dx <= kOutline && !near; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    // The bounds tests must come before the mask read. The offsets form a disc:
                    // (2, 2) gives 8 and passes, (3, 1) gives 10 and fails against 9.
                    near = nx >= 0 && ny >= 0 && nx < kW && ny < kH && dx * dx + dy * dy <= kOutline * kOutline &&
                           mask[static_cast<size_t>(ny * kW + nx)];
                }
            if (near) put(x, y, cream);
        }
    t->revision = 1;
    return t;
}

}  // namespace ws::art
