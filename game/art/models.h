// The makers behind the art's asset names (see art.h for the names themselves).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/renderer.h"
#include "platform/ui.h"

namespace ws::art {

struct GroundLook;

// What makes one of a family's meshes. The families give theirs by name (null for a name
// that is not theirs), so that a name is known without its mesh being built.
using MeshMaker = std::shared_ptr<Mesh> (*)();
struct NamedMeshMaker {
    const char* name;
    MeshMaker make;
};
// The maker of `name` in a family's table, or null.
template <std::size_t N>
MeshMaker MakerIn(const NamedMeshMaker (&table)[N], const std::string& name) {
    for (const NamedMeshMaker& m : table)
        if (name == m.name) return m.make;
    return nullptr;
}
// A mesh named now and made by `make` the first time something reads it (Mesh::Make).
std::shared_ptr<Mesh> NameMesh(const std::string& name, std::function<std::shared_ptr<Mesh>()> make);

// Scenery
class MeshBuilder;
class Rng;
// Pieces the broadleaf trees of every ground share: a trunk `h` tall with two limbs forking
// into the crown, and the crown: a large blob over the top, then `count` smaller ones round
// it, `step` radians apart plus up to `turn` at random, `reach` out and `low`..`high` above
// the top, sized by `smallest`..`largest` of the one blob size; `leaf(i, rng)` colours each.
void ForkedTrunk(MeshBuilder& b, float h, Color bark, Color limbs);
struct CrownShape {
    Vector3 top, topRadii;
    float topLumps;
    uint64_t topSeed;
    int count;
    float step, turn, reach, low, high, smallest, largest;
};
void Crown(MeshBuilder& b, Rng& rng, float h, const CrownShape& s, Color topLeaf,
           const std::function<Color(int, Rng&)>& leaf);
// `far`: the stand-in drawn far from the stand (named ".../Far"), its rounded parts coarser.
std::shared_ptr<Mesh> MakePine(int variant);
std::shared_ptr<Mesh> MakeBroadleaf(int variant, bool far = false);
std::shared_ptr<Mesh> MakeBush(int variant);
std::shared_ptr<Mesh> MakeRock(int variant, bool far = false);
std::shared_ptr<Mesh> MakeHills(const GroundLook& g);
std::shared_ptr<Mesh> MakePondWater(float radius);
std::shared_ptr<Mesh> MakeReeds();
std::shared_ptr<Mesh> MakeStand();
// Grass blades over one tile of a ground (tile x, z of a grid of `tiles` x `tiles`
// around the stand); `tier` 0..2 are added together as quality rises.
std::shared_ptr<Mesh> MakeGrassTile(const GroundLook& g, int tileX, int tileZ, int tier);
// The other grounds' growth and stone, variants 0 and 1 (rocks 0..2).
std::shared_ptr<Mesh> MakeAutumnTree(int variant, bool far = false);
std::shared_ptr<Mesh> MakeWillow(int variant);
std::shared_ptr<Mesh> MakeSnowPine(int variant);
std::shared_ptr<Mesh> MakeDeadTree(int variant);
std::shared_ptr<Mesh> MakeCactus(int variant);
std::shared_ptr<Mesh> MakeGroundBush(const GroundLook& g, int variant);
std::shared_ptr<Mesh> MakeGroundRock(const GroundLook& g, int variant, bool far = false);
// The names of a ground's pool meshes and of its water (or ice) material.
std::string PoolMeshName(const GroundLook& g, int pool);
std::string PoolMaterialName(const GroundLook& g);
inline constexpr int kGrassTiles = 4;
inline constexpr float kGrassTileSize = 30.0f;

// Birds: "Mallard", "Pheasant", "Goose", "Pigeon", "Crow".
bool IsBirdType(const std::string& type);
std::shared_ptr<Mesh> MakeBirdBody(const std::string& type);
std::shared_ptr<Mesh> MakeBirdHead(const std::string& type);
std::shared_ptr<Mesh> MakeBirdWing(const std::string& type, bool left);
Color BirdPlumage(const std::string& type);
// Where the wings join the body, for the left wing (the right one mirrors x).
Vector3 BirdShoulder(const std::string& type);
std::shared_ptr<Mesh> MakeBirdInMouth();

// The dog
std::shared_ptr<Mesh> MakeDogBody();
std::shared_ptr<Mesh> MakeDogHead();
Vector3 DogNeck();
std::shared_ptr<Mesh> MakeDogLeg();
std::shared_ptr<Mesh> MakeDogTail();
inline constexpr int kDogSkinSize = 128;  // pixels a side
std::shared_ptr<Texture> MakeDogSkin(int dog);
inline constexpr int kDogCount = 4;

// Guns: "BoltRifle", "PumpShotgun", "LeverRifle", "SemiAutoRifle", "DoubleBarrel".
bool IsGunType(const std::string& type);
std::shared_ptr<Mesh> MakeGun(const std::string& type);
std::shared_ptr<Mesh> MakeMagazine();
std::shared_ptr<Mesh> MakePump();
std::shared_ptr<Mesh> MakeShell(bool shotgun);
std::shared_ptr<Mesh> MakeGrenade();
std::shared_ptr<Mesh> MakeMuzzleFlash();
// Where the muzzle of each gun is, in the gun's space.
Vector3 GunMuzzle(const std::string& type);
// The bow, the launchers and what they send ("Gun/Bow", "Gun/Arrow", "Gun/RPG", ...; null
// for another name; named through the art's one mesh provider) and the provider of the
// pulse's glowing material.
MeshMaker LauncherMeshMaker(const std::string& name);
void RegisterLauncherArt();
// A gun icon's size in pixels.
inline constexpr int kGunIconWidth = 256, kGunIconHeight = 128;
// The firearm family's meshes ("Gun/Pistol", "Gun/Minigun", ...; null for another name)
// and a gun's side-view icon traced from its mesh.
MeshMaker FirearmMeshMaker(const std::string& name);
std::shared_ptr<Texture> MakeGunIcon(const std::shared_ptr<Mesh>& mesh, const std::string& name);

// Kit props and the practice range ("Prop/...", "Range/..."; see props_art.cpp); null
// for any other name. The material "Prop/Glow" lights the lantern glass and the markers.
MeshMaker PropMeshMaker(const std::string& name);
std::shared_ptr<Material> MakePropMaterial(const std::string& name);

// Melee and fire weapons: Melee/Knife (and the KnifeHand holding it), Melee/BaseballBat, Melee/Flashlight (and its
// FlashlightBeam), Melee/Chainsaw (and its ChainsawChain), Melee/Flamethrower, Melee/Molotov
// (in hand), Melee/Bottle (thrown), Melee/BottleShards; materials Melee/Beam and
// Melee/Chain/0..3 (the chain texture in steps of its scroll, textures of the same names).
// The meshes go through the art's one mesh provider; RegisterMeleeArt adds the rest.
inline constexpr int kChainSteps = 4;
MeshMaker MeleeMeshMaker(const std::string& name);
std::shared_ptr<Material> MakeMeleeMaterial(const std::string& name);
std::shared_ptr<Texture> MakeMeleeTexture(const std::string& name);
void RegisterMeleeArt();

// Pictures: icons, interface pieces, particle shapes. Null for an unknown name.
std::shared_ptr<Texture> MakePicture(const std::string& name);
// The same picture with its size only, drawn the first time it is made (Texture::Make).
std::shared_ptr<Texture> NamePicture(const std::string& name);
// The nine-slice borders of the interface pieces (zero for the rest).
Vector4 PictureBorder(const std::string& name);

}  // namespace ws::art
