// The game's art, made in code in one low-poly, warm style, and handed to the engine as
// assets that scene files and prefabs name. RegisterArt() adds providers to the current
// engine; each asset is made the first time its name is asked for.
//
// Meshes (kind "Mesh"):
//   Terrain/Meadow, Scenery/Hills, Scenery/Pond, Scenery/Reeds, Scenery/Stand,
//   Tree/Pine/0..1, Tree/Broadleaf/0..1, Bush/0..1, Rock/0..2, Grass/<tier>/<x>/<z>,
//   Bird/<Type>/Body, Bird/<Type>/Head, Bird/<Type>/WingL, Bird/<Type>/WingR, Bird/InMouth
//     (<Type>: Mallard, Pheasant, Goose, Pigeon, Crow),
//   Dog/Body, Dog/Head (its origin at DogNeck()), Dog/Leg, Dog/Tail,
//   Gun/BoltRifle, Gun/PumpShotgun, Gun/LeverRifle, Gun/SemiAutoRifle, Gun/DoubleBarrel,
//   Gun/Magazine, Gun/Pump, Gun/Shell, Gun/ShotgunShell, Gun/Grenade, Effects/MuzzleFlash,
//   the firearm family: Gun/Pistol, Gun/Blaster, Gun/Machinegun, Gun/BeltRound, Gun/Minigun,
//   Gun/MinigunBarrels, Gun/Revolver, Gun/RevolverRound, Gun/ShieldPistol, Gun/ShieldPlate,
//   Gun/Shotgun, Gun/Sniper, Gun/Thumper,
//   Primitive/Cube, Primitive/Sphere.
//   Primitive/Cube, Primitive/Sphere; the melee and fire weapons (see models.h).
// Materials (kind "Material"): Scenery (vertex colours, faceted), Water, Bird/<Type>/Plumage,
//   Bird/Detail, Dog/Coat/0..3, Gun, Effects/MuzzleFlash, Default, and for particle systems
//   Particle/Feather, Particle/Smoke, Particle/Flash, Particle/Fire, Particle/Spark,
//   Particle/Splash, Particle/Impact/<Surface> (Dirt, Wood, Metal, Water, Concrete, Glass,
//   Flesh, Snow).
// Textures (kind "Texture") and sprites (kind "Sprite", same names): Icon/Star,
//   Icon/StarEmpty, Icon/Lock, Icon/Coin, Icon/Bird, Icon/Dog, Icon/Gun, Icon/Pause,
//   Icon/DogButton, Icon/Gun/<Type> (side view of mesh Gun/<Type>), UI/Crosshair, UI/Panel, UI/Button (both nine-sliced), UI/Circle, UI/White,
//   Particle/Feather, Particle/Smoke, Particle/Flash, Particle/Spark; textures Dog/Skin/0..3.
//
// A bird is built from its parts as Body (the one to recolour for a red bird), Head, and the
// wings as children at BirdShoulder() (WingR mirrored in x), all facing +z. A dog is its Body
// with a Dog/Head child at DogNeck(), four Dog/Leg children (hips at DogHip()) and a Dog/Tail.
#pragma once

#include <string>

#include "platform/math.h"

namespace ws {
class GameObject;
class Transform;
}  // namespace ws

namespace ws::art {

// Adds the art's asset providers to the current engine.
void RegisterArt();
// Registers the art's component types (MeadowScenery, MeadowGround).
void RegisterArtTypes();

// Model assembly, for prefabs written in code and the art preview.
Vector3 BirdWingRoot(const std::string& type, bool left);
Vector3 DogHip(int leg);  // 0 front left, 1 front right, 2 back left, 3 back right
Vector3 DogTailRoot();
Vector3 DogMouth();
Vector3 DogNeck();  // where the head turns, at the top of the neck
// Builds a bird, a dog or a gun model under `parent` from the registered assets and returns
// its root (named after the model). `type` as in the asset names; `dog` picks the coat.
GameObject* BuildBird(const std::string& type, Transform* parent);
GameObject* BuildDog(int dog, Transform* parent);
GameObject* BuildGun(const std::string& type, Transform* parent);

}  // namespace ws::art
