/*
 * Builds the hunting ground in code and gives tests the helpers to play on it. The constructor
 * registers the types, sets up the engine and makes the bird, feather and impact templates in the
 * prefab scene. Load() then asks the engine for a level, which reaches Scenes::Begin() and
 * Build(), where those templates and the test's layout are wired into the new objects. Frames()
 * and RunFor() advance the engine, while the remaining helpers look objects up in the active
 * scene, place targets and fire. Templates and layout must therefore be ready before Load(), and
 * most helpers need a loaded level.
 */
#include "engine/core/one_step_build.h"
#include "tests/game/hunt/hunt_fixture.h"

#include <functional>
#include <utility>

#include "engine/animation/animation_system.h"
#include "engine/core/register.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/register.h"
#include "game/hunt/register.h"
#include "game/level/DogRetrieveBrid.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlayController.h"
#include "game/level/TotalBirdHits.h"
#include "game/level/TotalCoins.h"
#include "game/level/register.h"
#include "platform/animation.h"
#include "platform/camera.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/renderer.h"
#include "platform/transform.h"
#include "platform/ui.h"

namespace wstest {

// The strings are the message names under which a HitLog can be reached, so they must match what
// the senders use, including the lower case of "hitvector".
void HitLog::Reflect(ws::TypeBuilder<HitLog>& t) {
    t.operation("Damage", &HitLog::Damage).operation("hitvector", &HitLog::hitvector);
}

namespace {

// Sets only name, length and wrap mode. That is enough for code that plays a clip or waits for its
// length.
std::shared_ptr<ws::AnimationClip> Clip(const std::string& name, float length, ws::WrapMode wrap) {
    auto c = std::make_shared<ws::AnimationClip>();
    c->name = name;
    c->length = length;
    c->wrapMode = wrap;
    return c;
}

// The static local is built on the first call and then shared by every scene of the test run, so
// nothing should alter it for one test alone.
std::shared_ptr<ws::AnimatorController> FloatingTextController() {
    static auto ctl = [] {
        auto c = std::make_shared<ws::AnimatorController>();
        // Animating() reads this parameter by the same name.
        c->parameters.push_back({"Animate", ws::AnimatorParameter::Type::Bool, 0});
        ws::AnimatorLayer layer;
        layer.states.push_back({"Idle", nullptr, 1, 1, {}});
        c->layers.push_back(layer);
        return c;
    }();
    return ctl;
}


}  // namespace

// Being nested in HuntTest, it may use the fixture's protected members. The fixture owns it
// through scenes_, and the engine is handed only a raw pointer.
class HuntTest::Scenes final : public ws::SceneSource {
public:
    explicit Scenes(HuntTest& test) : test_(test) {}
    std::unique_ptr<ws::SceneBuild> Begin(const std::string& name,
                                          ws::SceneData& staging) override {
        // The menu is a single empty object. Any other name gets the full hunting ground, so
        // Level1 and Level12 differ in name only.
        if (name == "MainMenu")
            return std::make_unique<ws::OneStepBuild>(
                [this, &staging] { test_.engine_.CreateObject("MainMenu", nullptr, &staging); });
        return std::make_unique<ws::OneStepBuild>([this, &staging] { Build(staging); });
    }

private:
    void Build(ws::SceneData& scene);
    HuntTest& test_;
};

// Reads the layout and the templates while building, so a test has to change layout before it
// calls Load(); later changes do not reach the spawner.
void HuntTest::Scenes::Build(ws::SceneData& scene) {
    ws::Engine& e = test_.engine_;
    // Creates the object in the scene being staged, not in the active one. The position is local
    // to the parent, or to the world when parent is null.
    auto make = [&](const std::string& name, ws::GameObject* parent, ws::Vector3 at = {}) {
        ws::GameObject* go = e.CreateObject(name, parent ? parent->transform() : nullptr, &scene);
        go->transform()->SetLocalPosition(at);
        return go;
    };

    ws::GameObject* flow = make("Flow", nullptr);
    flow->AddComponent<GamePlayController>();

    // The box is 1 high and centred at y = -0.5, so its top face lies at y = 0, the height the dog
    // and its waypoints use.
    ws::GameObject* ground = make("Ground", nullptr, {0, -0.5f, 0});
    ground->AddComponent<ws::BoxCollider>()->size = {400, 1, 400};

    ws::GameObject* canvas = make("Canvas", nullptr);
    // AddComponent returns the component, so gameObject() steps back to the owner. The counter
    // thus lands on the same object as its Text, which is already there.
    make("Points", canvas)->AddComponent<ws::Text>()->gameObject()->AddComponent<TotalCoins>();
    make("Hits", canvas)->AddComponent<ws::Text>()->gameObject()->AddComponent<TotalBirdHits>();
    make("Fetched", canvas)
        ->AddComponent<ws::Text>()
        ->gameObject()
        ->AddComponent<DogRetrieveBrid>();
    make("AIM", canvas)->AddComponent<ws::Image>();
    ws::GameObject* floating = make("AnimatedText", canvas);
    floating->AddComponent<ws::Text>();
    floating->AddComponent<ws::Animator>()->controller = FloatingTextController();
    ws::GameObject* dogButton = make("DogUnleashed", canvas);
    dogButton->AddComponent<ws::Image>();
    dogButton->AddComponent<ws::Button>();
    ws::GameObject* over = make("GameOver", canvas);
    make("DogText", over)->AddComponent<ws::Text>()->text = "Time is up";
    make("GameOverDialogue", over);

    // The flight points: birds enter at the sides (x = -50 or +50) and cross in front of
    // the player, 30 to 45 units out.
    ws::GameObject* middle = make("Middle", nullptr);
    make("M0", middle, {0, 12, 30});
    make("M1", middle, {10, 12, 35});
    make("M2", middle, {-10, 12, 35});
    ws::GameObject* sideA = make("SideA", nullptr);
    make("A0", sideA, {-50, 15, 30});
    make("A1", sideA, {-50, 15, 45});
    make("A2", sideA, {-50, 18, 38});
    // This side has two points and SideA three, so an index valid for one side may not be valid
    // for the other.
    ws::GameObject* sideB = make("SideB", nullptr);
    make("B0", sideB, {50, 15, 30});
    make("B1", sideB, {50, 15, 45});

    auto* spawner = make("Spawner", nullptr)->AddComponent<BirdController>();
    spawner->middlePoints = middle;
    spawner->insMainPoints = {sideA, sideB};
    spawner->listBirds = {test_.birdTemplate};
    spawner->noOfBirdsOnSight = test_.layout.birdsOnSight;
    spawner->suddenBird = test_.layout.suddenBird;

    ws::GameObject* player = make("Player", nullptr);
    player->set_tag("Player");
    ws::GameObject* camera = make("Main Camera", player, {0, 1.7f, 0});
    camera->set_tag("MainCamera");
    camera->AddComponent<ws::Camera>();
    camera->AddComponent<CameraShake2>();
    // The muzzle rides on the camera, as in the player's kit: a hit shakes both.
    make("FirePosition", camera, {0, 0, 0.5f});
    auto* shots = camera->AddComponent<raycastfire>();
    shots->textShoot = {"Nice Shot!", "Great Shot!", "Bullseye!"};
    // Fills the impact fields by their reflected names. Each name must be a registered raycastfire
    // field holding a Ref<GameObject>, because the cast relies on exactly that type.
    for (auto& [field, templ] : test_.impactTemplates) {
        const ws::FieldInfo* f = ws::TypeOf<raycastfire>()->FindField(field);
        *static_cast<ws::Ref<ws::GameObject>*>(f->access(shots)) = templ;
    }

    ws::GameObject* dogPoints = make("DogPoints", nullptr);
    make("P0", dogPoints, {4, 0, 4});
    make("P1", dogPoints, {-4, 0, 4});
    ws::GameObject* dog = make("Dog", nullptr, {4, 0, 4});
    dog->set_tag("Dog");
    auto* dogBox = dog->AddComponent<ws::BoxCollider>();
    dogBox->size = {0.6f, 0.8f, 1.2f};
    // Half the height of 0.8 puts the bottom of the box at the dog's origin, level with the
    // ground.
    dogBox->center = {0, 0.4f, 0};
    auto* clips = dog->AddComponent<ws::Animation>();
    clips->AddClip(Clip("run", 0.5f, ws::WrapMode::Loop));
    clips->AddClip(Clip("idle1", 1.0f, ws::WrapMode::Loop));
    ws::GameObject* mouth = make("Mouth", dog, {0, 0.5f, 0.6f});
    mouth->SetActive(false);
    auto* ai = dog->AddComponent<DogAI>();
    // Children come in the order they were made: P0, where the dog already stands, then P1.
    ai->dogPoints = {dogPoints->transform()->GetChild(0)->gameObject(),
                     dogPoints->transform()->GetChild(1)->gameObject()};
    ai->birdMouth = mouth;
}

HuntTest::HuntTest() : scenes_(std::make_unique<Scenes>(*this)) {
    ws::RegisterCoreTypes();
    ws::RegisterUiTypes();
    ws::RegisterAnimationTypes();
    ws::RegisterPhysicsTypes();
    RegisterLevelTypes();
    RegisterHuntTypes();
    ws::RegisterType<HitLog>("HitLog");
    // The flag is static and outlives a test, so it is cleared here and again in the destructor.
    GameManager::GameOver = false;

    engine_.Add(std::make_unique<ws::PhysicsWorld>());
    engine_.Add(std::make_unique<ws::AnimationSystem>());
    engine_.SetSceneSource(scenes_.get());
    std::vector<std::string> list{"MainMenu"};
    // With the menu at index 0, each level's index equals its number: Level3 is entry 3.
    for (int n = 1; n <= 12; ++n) list.push_back("Level" + std::to_string(n));
    engine_.SetSceneList(list);
    ws::Random::InitState(7);

    // Templates live in the prefab scene, apart from the level, so Birds() does not count them.
    ws::SceneData& library = engine_.prefabScene();
    birdTemplate = engine_.CreateObject("TestBird", nullptr, &library);
    birdTemplate->set_tag("Bird");
    birdTemplate->AddComponent<ws::SphereCollider>()->radius = 0.5f;
    auto* body = birdTemplate->AddComponent<ws::Rigidbody>();
    body->useGravity = false;
    body->isKinematic = true;
    auto* fly = birdTemplate->AddComponent<ws::Animation>();
    fly->clip = Clip("TestFly", 0.4f, ws::WrapMode::Loop);
    ws::GameObject* mesh = engine_.CreateObject("Body", birdTemplate->transform(), &library);
    mesh->AddComponent<ws::MeshRenderer>();
    featherTemplate = engine_.CreateObject("Feathers", nullptr, &library);
    auto* moving = birdTemplate->AddComponent<BirdsMoving>();
    moving->FeatherEffect = featherTemplate;
    moving->dieAnimation = Clip("TestDeath", 1.0f, ws::WrapMode::ClampForever);
    moving->colorBird = mesh;
    // Part of the template, so that a bird made from it can record the hits it takes.
    birdTemplate->AddComponent<HitLog>();

    // These names serve twice: as keys for the field lookup in Build() and, with "fx_" in front,
    // as object names.
    for (const char* field :
         {"impactnormal", "impactconcrete", "impactwood", "impactblood", "impactwater",
          "impactmetal", "impactglass", "impactmelee", "impactnodecal", "impactsnow"})
        impactTemplates.emplace_back(
            field, engine_.CreateObject(std::string("fx_") + field, nullptr, &library));
}

HuntTest::~HuntTest() { GameManager::GameOver = false; }

// ASSERT_TRUE leaves only this function, so after a failed load the test body still runs on.
void HuntTest::Load(int level) {
    std::string error;
    ASSERT_TRUE(engine_.LoadSceneNow("Level" + std::to_string(level), &error)) << error;
}

void HuntTest::Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) engine_.Step(dt);
}

void HuntTest::RunFor(float seconds, float dt) {
    // The small slack keeps rounding in the summed time from costing an extra frame: 0.1 s at 1/60
    // s should take six frames, not seven. dt must be above zero for the clock to reach the end.
    double end = engine_.clock().unscaledTime + seconds - 1e-6;
    while (engine_.clock().unscaledTime < end) engine_.Step(dt);
}

// Matches the part before the first slash against the root names and hands the rest to
// Transform::Find(): "Player/Main Camera" finds root "Player", then "Main Camera" below it. The
// first root with a matching name decides, even if the child is not found under it. Returns null
// when there is no active scene or no match.
ws::GameObject* HuntTest::Object(const std::string& path) const {
    ws::SceneData* scene = engine_.activeScene();
    if (!scene) return nullptr;
    size_t slash = path.find('/');
    std::string rootName = path.substr(0, slash);
    for (ws::GameObject* root : scene->roots) {
        if (root->name() != rootName) continue;
        if (slash == std::string::npos) return root;
        ws::Transform* t = root->transform()->Find(path.substr(slash + 1));
        return t ? t->gameObject() : nullptr;
    }
    return nullptr;
}

// Looks at root objects only, so a bird parented to something else is left out.
std::vector<BirdsMoving*> HuntTest::Birds() const {
    std::vector<BirdsMoving*> out;
    if (ws::SceneData* scene = engine_.activeScene())
        for (ws::GameObject* root : scene->roots)
            if (auto* b = root->GetComponent<BirdsMoving>()) out.push_back(b);
    return out;
}

int HuntTest::Flying() const {
    int n = 0;
    for (BirdsMoving* b : Birds())
        if (b->gameObject()->activeInHierarchy() && !b->die &&
            (b->counter == BirdsMoving::kToMiddle || b->counter == BirdsMoving::kToExit))
            ++n;
    return n;
}

BirdsMoving* HuntTest::PlaceBird(ws::Vector3 at, int randomColor) {
    ws::GameObject* go = ws::Instantiate(birdTemplate, at, ws::Quaternion::identity());
    // The bird needs a frame to start before its colour is set, so that the test's value comes
    // last. This frame steps the whole scene, so the spawner and the dog advance as well.
    Frames(1);
    auto* bird = go->GetComponent<BirdsMoving>();
    bird->randomColor = randomColor;
    return bird;
}

void HuntTest::ShootAt(ws::Vector3 target) {
    // Turn the camera so that the muzzle on it points at the target.
    ws::Transform* camera = Object("Player/Main Camera")->transform();
    // The camera turns first because it carries the muzzle along; the muzzle is then aimed from
    // its final position. No frame runs between aiming and firing.
    camera->LookAt(target);
    ws::Transform* muzzle = Object("Player/Main Camera/FirePosition")->transform();
    muzzle->LookAt(target);
    Shots()->fire();
}

ws::GameObject* HuntTest::PlaceBox(const std::string& name, const std::string& tag,
                                   ws::Vector3 at) {
    ws::GameObject* go = engine_.CreateObject(name);
    go->set_tag(tag);
    go->transform()->SetPosition(at);
    // The faces lie 1 unit from the centre: a box placed at z = 10 meets a shot from the origin at
    // z = 9.
    go->AddComponent<ws::BoxCollider>()->size = {2, 2, 2};
    go->AddComponent<HitLog>();
    return go;
}

std::string HuntTest::FloatingText() const {
    return Object("Canvas/AnimatedText")->GetComponent<ws::Text>()->text;
}

bool HuntTest::Animating() const {
    return Object("Canvas/AnimatedText")->GetComponent<ws::Animator>()->GetBool("Animate");
}

}  // namespace wstest
