// The five birds, each as a body (coloured by its material, so that a red bird is all red),
// a head with its markings, and two wings whose roots sit at the shoulders for flapping.
// Birds face +z, with their backs up.
#include <map>

#include "game/art/mesh_builder.h"
#include "game/art/models.h"

namespace ws::art {

namespace {

// Every colour except the plumage is painted into the vertices, so changing the body's material
// leaves the markings alone.
struct BirdLook {
    float size;     // overall scale
    // Tail and wing lengths are multiplied by `size` when built: the goose's wing is 0.55 * 1.4 =
    // 0.77 long.
    float tail;     // tail length
    float span;     // wing length
    Color plumage;  // the body, through its material
    Color head, neck, beak, breast, wing, wingTip, speculum;
    bool ring;      // a white collar
};

// The table is built on the first call and kept. Its keys are the bird types that IsBirdType
// accepts and that appear in asset names.
const std::map<std::string, BirdLook>& Looks() {
    static const std::map<std::string, BirdLook> looks = {
        {"Mallard", {1.0f, 0.22f, 0.46f, Hex(0x9a8c7a), Hex(0x1f6b3a), Hex(0x23704a), Hex(0xe0b43a), Hex(0x7a4a32),
                     Hex(0x8a7c6a), Hex(0x5a5046), Hex(0x3a5fb0), true}},
        {"Pheasant", {1.0f, 0.62f, 0.40f, Hex(0xb0652e), Hex(0x1e4a5a), Hex(0x2a3f66), Hex(0xd8c8a0), Hex(0xa0521f),
                      Hex(0xa07a4a), Hex(0x6a4a2a), Hex(0x8a5a2a), true}},
        {"Goose", {1.4f, 0.2f, 0.55f, Hex(0x8a7d6a), Hex(0x1f1f1f), Hex(0x222222), Hex(0x2a2a2a), Hex(0xc8bfae),
                   Hex(0x7a6e5e), Hex(0x3a342e), Hex(0x7a6e5e), false}},
        {"Pigeon", {0.7f, 0.2f, 0.44f, Hex(0x8c93a3), Hex(0x7d8494), Hex(0x4a7a6a), Hex(0x3a3a3a), Hex(0x8a6a8a),
                    Hex(0x9aa0ae), Hex(0x4a4e58), Hex(0x3a3e48), false}},
        {"Crow", {0.85f, 0.24f, 0.5f, Hex(0x2a2a31), Hex(0x1c1c22), Hex(0x1f1f26), Hex(0x2e2e2e), Hex(0x26262c),
                  Hex(0x24242b), Hex(0x141418), Hex(0x24242b), false}},
    };
    return looks;
}

// An unknown type gets the mallard's look, so this never fails; code that must refuse a type asks
// IsBirdType instead.
const BirdLook& LookOf(const std::string& type) {
    auto it = Looks().find(type);
    return it == Looks().end() ? Looks().at("Mallard") : it->second;
}

// `at` is expected already scaled, while the offsets and sizes inside are multiplied by `s`. It
// leaves the builder with a plain transform, so a caller's own transform does not survive the
// call.
void AddHead(MeshBuilder& b, const BirdLook& k, Vector3 at, float s) {
    b.Blob(at + Vector3{0, -0.06f, -0.1f} * s, Vector3{0.075f, 0.08f, 0.09f} * s, k.neck, 0.05f, 3, 0);
    b.Blob(at, Vector3{0.075f, 0.07f, 0.085f} * s, k.head, 0.05f, 5, 1);
    // The beak: a flattened cone pointing forwards.
    b.SetTransform(Matrix4x4::TRS(at + Vector3{0, -0.01f, 0.06f} * s, Quaternion::Euler(90, 0, 0), {1.3f, 1, 0.7f}));
    // The prism rises along y, narrowing from 0.028 to 0.006; the quarter turn about x set above
    // lays it along +z.
    b.Prism({0, 0, 0}, 0.028f * s, 0.006f * s, 0.085f * s, 5, k.beak);
    // The transform applies to every later shape, so without this reset the eyes would be turned
    // with the beak.
    b.SetTransform(Matrix4x4{});
    // Two small dark eyes, one on each side of the head.
    for (float side : {-1.0f, 1.0f})
        b.Blob(at + Vector3{side * 0.06f, 0.02f, 0.035f} * s, Vector3{0.014f, 0.014f, 0.014f} * s, Hex(0x111111), 0, 1, 0);
}

}  // namespace

bool IsBirdType(const std::string& type) { return Looks().count(type) != 0; }
Color BirdPlumage(const std::string& type) { return LookOf(type).plumage; }
// The wing meshes have their origin at this joint, so turning a wing object swings it about the
// shoulder. It scales with the bird to stay on the body's surface.
Vector3 BirdShoulder(const std::string& type) {
    float s = LookOf(type).size;
    return Vector3{0.1f, 0.05f, 0.04f} * s;
}

std::shared_ptr<Mesh> MakeBirdBody(const std::string& type) {
    const BirdLook& k = LookOf(type);
    const float s = k.size;
    MeshBuilder b;
    b.SetJitter(0.04f);
    // Near white: the material's colour paints the body; the belly a touch lighter.
    b.Blob({0, 0, 0}, Vector3{0.15f, 0.13f, 0.3f} * s, Color(0.86f, 0.86f, 0.86f), 0.04f, 11, 1);
    b.Blob(Vector3{0, -0.04f, 0.04f} * s, Vector3{0.13f, 0.1f, 0.24f} * s, Color::white(), 0.03f, 12, 1);
    // Tail: a flat fan behind.
    Vector3 root{0, 0.02f * s, -0.24f * s};
    // For the mallard the tail's corners end at z = -0.46, and its middle point reaches a tenth
    // further, to -0.482.
    float len = k.tail * s;
    Vector3 l{-0.08f * s, 0.02f * s, -0.24f * s - len}, r{0.08f * s, 0.02f * s, -0.24f * s - len},
        m{0, 0.03f * s, -0.24f * s - len * 1.1f};
    // A darker grey than the body; the plumage colour tints it, so the tail also changes when the
    // material is recoloured.
    Color tc(0.75f, 0.75f, 0.75f);
    // The fan is laid twice, a little above and a little below its plane with opposite facing, so
    // that it can be seen from both sides.
    for (float side : {1.0f, -1.0f}) {
        Vector3 up{0, side, 0}, off{0, side * 0.012f * s, 0};
        b.Triangle(root + off, l + off, m + off, tc, up);
        b.Triangle(root + off, m + off, r + off, Shade(tc, -0.05f), up);
    }
    return b.Build("Bird/" + type + "/Body");
}

std::shared_ptr<Mesh> MakeBirdHead(const std::string& type) {
    const BirdLook& k = LookOf(type);
    const float s = k.size;
    MeshBuilder b;
    b.SetJitter(0.05f);
    // The position is in the body's space, not relative to a neck joint. The goose's head sits
    // higher and further forward to make room for its long neck.
    Vector3 head = type == "Goose" ? Vector3{0, 0.2f, 0.46f} * s : Vector3{0, 0.13f, 0.34f} * s;
    if (type == "Goose") {
        // A long black neck with the white chin strap.
        b.SetTransform(Matrix4x4::TRS(Vector3{0, 0.07f, 0.3f} * s, Quaternion::Euler(35, 0, 0), {1, 1, 1}));
        b.Prism({0, 0, 0}, 0.05f * s, 0.04f * s, 0.17f * s, 6, k.neck);
        // Back to the plain transform, since the chin strap and head are placed in the body's
        // space.
        b.SetTransform(Matrix4x4{});
        b.Blob(head + Vector3{0, -0.03f, 0.0f} * s, Vector3{0.078f, 0.04f, 0.05f} * s, Hex(0xf2f0ea), 0, 2, 0);
    }
    AddHead(b, k, head, s);
    // The collar is tilted back to circle the slanting neck just below the head.
    if (k.ring) {
        b.SetTransform(Matrix4x4::TRS(head + Vector3{0, -0.09f, -0.08f} * s, Quaternion::Euler(-55, 0, 0), {1, 1, 1}));
        b.Prism({0, 0, 0}, 0.068f * s, 0.068f * s, 0.018f * s, 8, Hex(0xf4f1ea), 0, false);
        b.SetTransform(Matrix4x4{});
    }
    if (type == "Pheasant")  // the red face wattle
        for (float side : {-1.0f, 1.0f})
            b.Blob(head + Vector3{side * 0.055f, 0.01f, 0.02f} * s, Vector3{0.03f, 0.04f, 0.035f} * s, Hex(0xd0332a), 0, 4, 0);
    // The breast belongs to the head mesh, not the body's, so it keeps its own colour when the
    // body is recoloured.
    b.Blob(Vector3{0, -0.02f, 0.2f} * s, Vector3{0.12f, 0.1f, 0.12f} * s, k.breast, 0.04f, 8, 1);
    return b.Build("Bird/" + type + "/Head");
}

// Both wings are modelled as the left one, along +x; the right is mirrored by the builder's
// transform before any shape is added.
std::shared_ptr<Mesh> MakeBirdWing(const std::string& type, bool left) {
    const BirdLook& k = LookOf(type);
    const float s = k.size, span = k.span * s;
    MeshBuilder b;
    if (!left) b.SetTransform(Matrix4x4::TRS({}, Quaternion::identity(), {-1, 1, 1}));
    // Planform from the shoulder (origin) outwards along +x: leading edge ahead (+z).
    const Vector3 p[] = {
        {0, 0, 0.08f * s},            {0, 0, -0.12f * s},            // root
        {span * 0.45f, 0.01f * s, 0.09f * s}, {span * 0.45f, 0, -0.16f * s},  // elbow
        {span * 0.8f, 0.005f * s, 0.05f * s}, {span * 0.78f, 0, -0.15f * s},  // hand
        {span, 0, -0.06f * s}};                                        // tip
    // Half the wing's thickness: the upper and lower skins lie 0.024 * s apart.
    const float t = 0.012f * s;
    // Adds one triangle of the outline to both skins, the underside a little darker. The numbers
    // index p, where even points run along the leading edge to the tip and odd ones along the
    // trailing edge.
    auto face = [&](int a, int bq, int c, Color col) {
        b.Triangle(p[a] + Vector3{0, t, 0}, p[bq] + Vector3{0, t, 0}, p[c] + Vector3{0, t, 0}, col, {0, 1, 0});
        b.Triangle(p[a] - Vector3{0, t, 0}, p[bq] - Vector3{0, t, 0}, p[c] - Vector3{0, t, 0}, Shade(col, -0.12f),
                   {0, -1, 0});
    };
    // The triangles run from root to tip and share edges, so the outline has no gaps. Points 2, 4
    // and 3 form the coloured patch.
    face(0, 2, 1, k.wing);
    face(1, 2, 3, Shade(k.wing, -0.05f));
    face(2, 4, 3, k.speculum);
    face(3, 4, 5, k.wingTip);
    face(4, 6, 5, Shade(k.wingTip, -0.1f));
    // The leading edge, so that the wing has some thickness seen edge-on.
    b.Quad(p[0] + Vector3{0, t, 0}, p[2] + Vector3{0, t, 0}, p[2] - Vector3{0, t, 0}, p[0] - Vector3{0, t, 0},
           Shade(k.wing, 0.1f), {0, 0, 1});
    b.Quad(p[2] + Vector3{0, t, 0}, p[4] + Vector3{0, t, 0}, p[4] - Vector3{0, t, 0}, p[2] - Vector3{0, t, 0},
           Shade(k.wing, 0.05f), {0, 0, 1});
    return b.Build("Bird/" + type + (left ? "/WingL" : "/WingR"));
}

// One mesh for the whole bird. It is drawn with the white "Bird/Detail" material, so here the
// plumage is painted into the vertices, unlike in MakeBirdBody.
std::shared_ptr<Mesh> MakeBirdInMouth() {
    // A shot mallard held across the mouth: body sideways, wings and head hanging.
    const BirdLook& k = LookOf("Mallard");
    MeshBuilder b;
    b.SetJitter(0.05f);
    // Turns the bird sideways, rolls it over and shrinks it to 0.8. The transform stays in force
    // for everything below, so the shapes use the body's usual coordinates.
    b.SetTransform(Matrix4x4::TRS({}, Quaternion::Euler(0, 90, 80), {0.8f, 0.8f, 0.8f}));
    b.Blob({0, 0, 0}, {0.15f, 0.13f, 0.3f}, k.plumage, 0.04f, 11, 1);
    b.Blob({0, -0.02f, 0.2f}, {0.12f, 0.1f, 0.12f}, k.breast, 0.04f, 8, 1);
    b.Blob({0, -0.05f, 0.38f}, {0.07f, 0.07f, 0.08f}, k.head, 0.05f, 5, 1);
    // Each hanging wing is two triangles 0.01 apart, the outer facing away from the body and the
    // darker inner one facing it.
    for (float side : {-1.0f, 1.0f}) {
        b.Triangle({side * 0.1f, 0.04f, 0.08f}, {side * 0.16f, -0.18f, 0.0f}, {side * 0.12f, 0.02f, -0.15f}, k.wing,
                   {side, 0, 0});
        b.Triangle({side * 0.09f, 0.04f, 0.08f}, {side * 0.15f, -0.18f, 0.0f}, {side * 0.11f, 0.02f, -0.15f},
                   Shade(k.wing, -0.15f), {-side, 0, 0});
    }
    return b.Build("Bird/InMouth");
}

}  // namespace ws::art
