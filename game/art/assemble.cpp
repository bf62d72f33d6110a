// Whole models from their parts: the object trees that prefabs of birds, dogs and guns
// repeat, put together in code for the art preview and for anything built at run time.
#include "game/art/art.h"
#include "game/art/models.h"
#include "platform/assets.h"
#include "platform/gameobject.h"
#include "platform/renderer.h"

namespace ws::art {

namespace {

// `at` is relative to the parent. The new object is returned so that callers can hang further
// parts on it or switch it off.
GameObject* Part(const std::string& name, const std::string& mesh, const std::string& material, Transform* parent,
                 Vector3 at = {}) {
    GameObject* go = CreateGameObject(name, parent);
    go->transform()->SetLocalPosition(at);
    auto* mr = go->AddComponent<MeshRenderer>();
    mr->mesh = Assets::Find<Mesh>(mesh);
    mr->sharedMaterial = Assets::Find<Material>(material);
    return go;
}

}  // namespace

// The right root mirrors the left in x: a mallard's are at x 0.1 and -0.1, with the same height
// and depth.
Vector3 BirdWingRoot(const std::string& type, bool left) {
    Vector3 s = BirdShoulder(type);
    return left ? s : Vector3{-s.x, s.y, s.z};
}

// Even legs are on the left (+x), and legs 0 and 1 are in front: leg 2 gives {0.1, 0.42, -0.26}.
Vector3 DogHip(int leg) {
    const float x = (leg % 2 == 0) ? 0.1f : -0.1f;
    const float z = leg < 2 ? 0.22f : -0.26f;
    return {x, 0.42f, z};
}
Vector3 DogTailRoot() { return {0, 0.55f, -0.36f}; }
Vector3 DogMouth() { return {0, 0.6f, 0.56f}; }
Vector3 DogNeck() { return {0, 0.6f, 0.36f}; }

GameObject* BuildBird(const std::string& type, Transform* parent) {
    GameObject* root = CreateGameObject(type, parent);
    GameObject* body = Part("Body", "Bird/" + type + "/Body", "Bird/" + type + "/Plumage", root->transform());
    // The head needs no offset, as its mesh is already modelled in the body's space. Head and
    // wings hang on the body and move with it.
    Part("Head", "Bird/" + type + "/Head", "Bird/Detail", body->transform());
    Part("WingL", "Bird/" + type + "/WingL", "Bird/Detail", body->transform(), BirdWingRoot(type, true));
    Part("WingR", "Bird/" + type + "/WingR", "Bird/Detail", body->transform(), BirdWingRoot(type, false));
    return root;
}

GameObject* BuildDog(int dog, Transform* parent) {
    GameObject* root = CreateGameObject("Dog", parent);
    const std::string coat = "Dog/Coat/" + std::to_string(dog);
    // The parts are siblings under the root, so animating the body leaves the legs, head and tail
    // where they are.
    Part("Body", "Dog/Body", coat, root->transform());
    Part("Head", "Dog/Head", coat, root->transform(), DogNeck());
    // The order must match the numbering in DogHip.
    static const char* kLegs[4] = {"LegFL", "LegFR", "LegBL", "LegBR"};
    for (int i = 0; i < 4; ++i) Part(kLegs[i], "Dog/Leg", coat, root->transform(), DogHip(i));
    Part("Tail", "Dog/Tail", coat, root->transform(), DogTailRoot());
    // Hangs on the root, not the head, and stays hidden until something activates it.
    GameObject* mouth = Part("BirdMouth", "Bird/InMouth", "Bird/Detail", root->transform(), DogMouth());
    mouth->SetActive(false);
    return root;
}

// Unlike the bird and the dog, the root carries the main mesh itself.
GameObject* BuildGun(const std::string& type, Transform* parent) {
    GameObject* root = Part(type, "Gun/" + type, "Gun", parent);
    if (type == "SemiAutoRifle" || type == "BoltRifle")
        Part("Magazine", "Gun/Magazine", "Gun", root->transform(), {0, 0.0f, type == "BoltRifle" ? 0.05f : 0.08f});
    if (type == "PumpShotgun") Part("Pump", "Gun/Pump", "Gun", root->transform(), {0, 0.0f, 0.32f});
    // The flash is placed at this gun's muzzle and starts switched off.
    GameObject* flash = Part("Muzzle", "Effects/MuzzleFlash", "Effects/MuzzleFlash", root->transform(), GunMuzzle(type));
    flash->SetActive(false);
    return root;
}

}  // namespace ws::art
