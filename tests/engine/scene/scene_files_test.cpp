/*
 * Writes small JSON scenes, prefabs and layer tables into the fixture's temporary folder, loads
 * them through the engine, and checks the objects that come out. Most tests go from Write to Load
 * and then read the active scene by path with Find or Get, so files have to be in place before the
 * load that reads them. Tests that load several scenes look their objects up again after each
 * load, because the active scene has changed. The last two tests step LoadSceneAsync frame by
 * frame instead, to watch progress, the moment of the switch, and what a failed load leaves
 * behind.
 */
#include <gtest/gtest.h>

#include "platform/assets.h"
#include "platform/light.h"
#include "tests/engine/scene/scene_fixture.h"

namespace wstest {
namespace {

// For unit quaternions the absolute dot product is the cosine of half the angle between the two
// turns. A tolerance of 1e-5 therefore accepts a difference of about half a degree, which absorbs
// float error from the Euler conversion but not a wrong axis or angle.
void ExpectNear(ws::Quaternion a, ws::Quaternion b) {
    // q and -q are the same turn.
    EXPECT_NEAR(std::fabs(ws::Quaternion::Dot(a, b)), 1.0f, 1e-5f);
}

using SceneFilesTest = SceneTest;

// One object carries two Kinds and a Light, so that a field with more than one spelling, such as
// tint or mask, can be read in each form from a single load.
TEST_F(SceneFilesTest, EveryPlainFieldKindIsRead) {
    auto clip = std::make_shared<TestClip>();
    // Registered before the load because the scene names the clip only as "bang"; the lookup has
    // to find this very object, which the pointer comparison further down relies on.
    ws::Assets::Register(TestClip::kAssetKind, "bang", clip);
    Write("scenes/Kinds.json", R"({"objects": [
      {"name": "Root", "tag": "Player", "layer": "Water", "active": false,
       "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
       "components": [
        {"type": "Kinds", "flag": true, "count": -7, "speed": 3, "label": "hi",
         "v2": [1, 2], "v3": [1, 2, 3], "v4": [1, 2, 3, 4], "turn": [10, 20, 30],
         "tint": "#ff800040", "mask": ["Default", "UI"], "clip": "bang",
         "numbers": [4, 5, 6], "path": [[0, 0, 0], [1, 1, 1]]},
        {"type": "Kinds", "enabled": false, "speed": 2.5, "tint": [0.5, 0.25, 1], "mask": 6},
        {"type": "Light", "fields": {"type": 1}, "intensity": 2}
       ]}]})");
    ASSERT_TRUE(Load("Kinds"));

    ws::GameObject* root = Find("Root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->tag(), "Player");
    EXPECT_EQ(root->layer(), 4);
    EXPECT_FALSE(root->activeSelf());
    EXPECT_EQ(root->transform()->localPosition(), ws::Vector3(1, 2, 3));
    EXPECT_EQ(root->transform()->localScale(), ws::Vector3(2, 2, 2));
    // Position and scale are copied straight from the file and compare exactly, but the rotation
    // goes from degrees to a quaternion, so it needs a tolerant comparison.
    ExpectNear(root->transform()->localRotation(), ws::Quaternion::Euler(0, 90, 0));

    // Two components of one type stay separate and keep their order in the file, so index 0 is the
    // fully filled one and index 1 the disabled one.
    auto kinds = root->GetComponents<Kinds>();
    ASSERT_EQ(kinds.size(), 2u);
    const Kinds& k = *kinds[0];
    EXPECT_TRUE(k.flag);
    EXPECT_EQ(k.count, -7);
    EXPECT_FLOAT_EQ(k.speed, 3.0f);  // an integer is a fine float
    EXPECT_EQ(k.label, "hi");
    EXPECT_EQ(k.v2, ws::Vector2(1, 2));
    EXPECT_EQ(k.v3, ws::Vector3(1, 2, 3));
    EXPECT_EQ(k.v4, (ws::Vector4{1, 2, 3, 4}));
    ExpectNear(k.turn, ws::Quaternion::Euler(10, 20, 30));
    // Eight hex digits are read as red, green, blue, alpha: ff is 255/255, 80 is 128/255, 00 is 0
    // and 40 is 64/255.
    EXPECT_EQ(k.tint, ws::Color(1.0f, 128 / 255.0f, 0.0f, 64 / 255.0f));
    // A list of layer names sets one bit per layer index. Default is layer 0 and UI is layer 5, so
    // the mask is 1 + 32 = 33.
    EXPECT_EQ(k.mask.value, (1u << 0) | (1u << 5));
    EXPECT_EQ(k.clip, clip);
    EXPECT_EQ(k.numbers, (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(k.path, (std::vector<ws::Vector3>{{0, 0, 0}, {1, 1, 1}}));
    EXPECT_TRUE(k.enabled());

    const Kinds& second = *kinds[1];
    EXPECT_FALSE(second.enabled());
    EXPECT_FLOAT_EQ(second.speed, 2.5f);
    // A color array with three numbers gets an alpha of 1.
    EXPECT_EQ(second.tint, ws::Color(0.5f, 0.25f, 1.0f, 1.0f));
    // A mask given as a number is taken as the bits themselves, not as a layer index: 6 sets bits
    // 1 and 2.
    EXPECT_EQ(second.mask.value, 6u);

    // Light has a field called "type", the same key that names the component's type in the file.
    // The nested "fields" object keeps the two apart, while intensity, which has no such clash,
    // sits directly in the component.
    auto* light = root->GetComponent<ws::Light>();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->type, ws::Light::Point);
    EXPECT_FLOAT_EQ(light->intensity, 2.0f);
}

TEST_F(SceneFilesTest, LayerNamesComeFromTheContentFolder) {
    std::string names = R"("Default", "", "", "", "", "", "", "", "Bird")";
    // The first string holds nine entries, indices 0 to 8, with Bird at 8. The loop adds indices 9
    // to 31 to reach the 32 entries that the loader insists on.
    for (int i = 9; i < 32; ++i) names += R"(, "")";
    Write("layers.json", R"({"layers": [)" + names + "]}");
    std::string error;
    // The table has to be loaded before the scene, since layer names are turned into numbers while
    // the scene is read.
    ASSERT_TRUE(files_->LoadLayerNames(&error)) << error;
    Write("scenes/Sky.json", R"({"objects": [{"name": "Duck", "layer": "Bird",
      "components": [{"type": "Kinds", "mask": ["Bird", "Default"]}]}]})");
    ASSERT_TRUE(Load("Sky", &error)) << error;
    EXPECT_EQ(Find("Duck")->layer(), 8);
    // The order of names in the mask list does not matter: Bird gives bit 8 and Default bit 0, so
    // the value is 256 + 1 = 257.
    EXPECT_EQ(Get<Kinds>("Duck")->mask.value, (1u << 8) | 1u);

    Write("scenes/Old.json", R"({"objects": [{"name": "W", "layer": "Water"}]})");
    EXPECT_FALSE(Load("Old", &error));  // the file's table replaces the built-in names
    EXPECT_NE(error.find("objects[0].layer: expected a layer"), std::string::npos) << error;

    // A table with one name instead of 32 is refused as a whole, with an error that states the
    // expected shape.
    Write("layers.json", R"({"layers": ["Default"]})");
    EXPECT_FALSE(files_->LoadLayerNames(&error));
    EXPECT_NE(error.find("layers.json: expected {\"layers\": [32 names]}"), std::string::npos)
        << error;
}

// Two objects ask for the same synthesized clip. The provider counts its calls, which shows
// whether the second request was answered from the first result.
TEST_F(SceneFilesTest, AssetProvidersMakeEachNameOnce) {
    int made = 0;
    ws::Assets::AddProvider(TestClip::kAssetKind, [&](const std::string& name) {
        // Counted before the name is examined, so a request that the provider declines with null
        // would count as well. That is why the count is checked before "missing" is looked up.
        ++made;
        return name.rfind("synth:", 0) == 0 ? std::make_shared<TestClip>() : nullptr;
    });
    Write("scenes/Clips.json", R"({"objects": [
      {"name": "A", "components": [{"type": "Kinds", "clip": "synth:shot"}]},
      {"name": "B", "components": [{"type": "Kinds", "clip": "synth:shot"}]}]})");
    ASSERT_TRUE(Load("Clips"));
    auto a = Get<Kinds>("A")->clip, b = Get<Kinds>("B")->clip;
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    // TestClip never sets its own name, so the requested name must have been put on the clip by
    // the asset lookup.
    EXPECT_EQ(a->name, "synth:shot");
    EXPECT_EQ(made, 1);
    EXPECT_EQ(ws::Assets::Find<TestClip>("missing"), nullptr);
}

// Objects are made before references are resolved, so a path may name something further down the
// file or something inactive. The one Button serves as object, component and call target,
// depending on the type of the field that refers to it.
TEST_F(SceneFilesTest, ReferencesResolveByPathIncludingForwardOnes) {
    // Every reference here points at an object that comes later in the file.
    Write("scenes/Refs.json", R"({"objects": [
      {"name": "Player", "components": [
        {"type": "Kinds", "target": "Canvas/Button", "anchor": "Canvas", "marker": "Canvas/Button",
         "points": ["Canvas", "Canvas/Button", null],
         "onClick": {"target": "Canvas/Button", "operation": "Ping"}}]},
      {"name": "Other", "components": [
        {"type": "Kinds", "target": "", "onClick": {"target": "Canvas/Button", "component": "Kinds",
                                                     "operation": "Add", "argument": 3}}]},
      {"name": "Closer", "components": [
        {"type": "Kinds", "onClick": {"target": "Canvas/Button", "operation": "Mark",
                                      "argument": {"object": "Canvas/Button", "component": "Marker"}}}]},
      {"name": "Canvas", "children": [
        {"name": "Button", "active": false,
         "components": [{"type": "Marker", "value": 1}, {"type": "Kinds"}]}]}]})");
    ASSERT_TRUE(Load("Refs"));
    ws::GameObject* canvas = Find("Canvas");
    ws::GameObject* button = Find("Canvas/Button");
    ASSERT_NE(button, nullptr);

    const Kinds& k = *Get<Kinds>("Player");
    EXPECT_EQ(k.target.get(), button);
    // The same path syntax fills a Transform, a Marker or a GameObject field; the field's type
    // decides which part of the found object is stored.
    EXPECT_EQ(k.anchor.get(), canvas->transform());
    EXPECT_EQ(k.marker.get(), button->GetComponent<Marker>());
    ASSERT_EQ(k.points.size(), 3u);
    EXPECT_EQ(k.points[0].get(), canvas);
    EXPECT_EQ(k.points[1].get(), button);
    // A null in a reference list keeps its slot, so the list still has three entries and later
    // indices would not shift.
    EXPECT_EQ(k.points[2].get(), nullptr);
    EXPECT_EQ(k.onClick.target.get(), button);
    EXPECT_EQ(k.onClick.operation, "Ping");
    EXPECT_TRUE(k.onClick.argument.isNone());

    const Kinds& other = *Get<Kinds>("Other");
    EXPECT_EQ(other.target.get(), nullptr);
    EXPECT_EQ(other.onClick.component, "Kinds");
    EXPECT_EQ(other.onClick.argument.AsInt(), 3);

    // An object argument is passed as that object's component, as the operation takes it.
    const ws::CallBinding& close = Get<Kinds>("Closer")->onClick;
    EXPECT_EQ(close.argument.AsObject(), button->GetComponent<Marker>());
    Kinds* receiver = button->GetComponent<Kinds>();
    // The lookup takes the argument as well as the name, so this also checks that the stored
    // Marker fits the parameter of Mark. Calling the result runs Kinds::Mark, which records the
    // pointer compared at the end.
    const ws::OperationInfo* op = receiver->type()->FindOperation(close.operation, close.argument);
    ASSERT_NE(op, nullptr);
    op->call(receiver, close.argument);
    EXPECT_EQ(receiver->marked, button->GetComponent<Marker>());
}

// A prefab reference gives the field a pointer into the engine's separate prefab scene, not a new
// object in the active one. This follows one such template through two fields and two loads.
TEST_F(SceneFilesTest, PrefabFieldsPointAtOneTemplateThatNeverGoesLive) {
    Write("prefabs/Duck.json", R"({"name": "Duck", "tag": "Bird",
      "components": [{"type": "Kinds", "count": 9, "target": "Duck/Body", "marker": "Duck/Body"}],
      "children": [{"name": "Body", "components": [{"type": "Marker", "value": 5}]}]})");
    Write("scenes/Spawner.json", R"({"objects": [
      {"name": "A", "components": [{"type": "Kinds", "target": {"prefab": "Duck"},
                                    "points": [{"prefab": "Duck"}]}]},
      {"name": "B", "components": [{"type": "Kinds", "marker": {"prefab": "Decoy"}}]}]})");
    Write("prefabs/Decoy.json",
          R"({"name": "Decoy", "components": [{"type": "Marker", "value": 2}]})");
    ASSERT_TRUE(Load("Spawner"));

    ws::GameObject* duck = Get<Kinds>("A")->target.get();
    ASSERT_NE(duck, nullptr);
    EXPECT_EQ(duck->scene(), &engine_.prefabScene());
    EXPECT_FALSE(duck->activeInHierarchy());
    // The second mention of Duck in the same scene yields the same pointer, not another template.
    EXPECT_EQ(Get<Kinds>("A")->points[0].get(), duck);
    EXPECT_EQ(Find("Duck"), nullptr);  // not in the scene itself

    // The template's own references stay inside the template.
    ws::GameObject* body = duck->transform()->Find("Body")->gameObject();
    EXPECT_EQ(duck->GetComponent<Kinds>()->target.get(), body);
    // A component reference to a prefab is that component of the template's root.
    Marker* decoy = Get<Kinds>("B")->marker.get();
    ASSERT_NE(decoy, nullptr);
    EXPECT_EQ(decoy->value, 2);
    EXPECT_EQ(decoy->gameObject()->scene(), &engine_.prefabScene());

    // Loaded once: a second scene asking for it gets the same template.
    ASSERT_TRUE(Load("Spawner"));
    EXPECT_EQ(Get<Kinds>("A")->target.get(), duck);
}

// Places one prefab twice under the same parent with different changes, then checks that neither
// copy picks up the other's changes and that what was left alone keeps the prefab's values.
TEST_F(SceneFilesTest, PrefabPlacementsAreSeparateCopiesWithTheirOwnChanges) {
    Write("prefabs/Perch.json", R"({"name": "Perch", "position": [0, 5, 0],
      "components": [{"type": "Kinds", "count": 1, "target": "Perch/Seat"}],
      "children": [{"name": "Seat", "components": [{"type": "Marker", "value": 1}]}]})");
    // The keys under "set" are paths relative to the copy's root, so Left's seat is addressed as
    // "Seat" although its full path is "Tree/Left/Seat".
    Write("scenes/Trees.json", R"({"objects": [
      {"name": "Tree", "children": [
        {"prefab": "Perch", "name": "Left", "position": [-1, 0, 0],
         "set": {"": {"components": [{"type": "Kinds", "count": 2}]},
                 "Seat": {"tag": "wood", "components": [{"type": "Marker", "value": 7}]}}},
        {"prefab": "Perch", "name": "Right", "active": false,
         "components": [{"type": "Marker", "value": 3}],
         "children": [{"name": "Nest"}]}]},
      {"name": "Watcher", "components": [{"type": "Kinds", "target": "Tree/Right/Seat"}]}]})");
    ASSERT_TRUE(Load("Trees"));

    ws::GameObject* left = Find("Tree/Left");
    ws::GameObject* right = Find("Tree/Right");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(left->transform()->localPosition(), ws::Vector3(-1, 0, 0));
    // Right gives no position and keeps the prefab's (0, 5, 0); Left's own value replaces all
    // three numbers, not just x.
    EXPECT_EQ(right->transform()->localPosition(), ws::Vector3(0, 5, 0));
    EXPECT_FALSE(right->activeSelf());

    EXPECT_EQ(left->GetComponent<Kinds>()->count, 2);
    EXPECT_EQ(right->GetComponent<Kinds>()->count, 1);
    EXPECT_EQ(Get<Marker>("Tree/Left/Seat")->value, 7);
    EXPECT_EQ(Find("Tree/Left/Seat")->tag(), "wood");
    EXPECT_EQ(Get<Marker>("Tree/Right/Seat")->value, 1);
    // The prefab's root has no Marker, so the component listed on the placement is added to it,
    // while the Marker on the seat below keeps its value of 1.
    EXPECT_EQ(Get<Marker>("Tree/Right")->value, 3);
    EXPECT_NE(Find("Tree/Right/Nest"), nullptr);

    // "Perch/Seat" inside the prefab means each copy's own seat, whatever the copy is named.
    EXPECT_EQ(left->GetComponent<Kinds>()->target.get(), Find("Tree/Left/Seat"));
    EXPECT_EQ(right->GetComponent<Kinds>()->target.get(), Find("Tree/Right/Seat"));
    // A reference from outside the copy uses the placed name, Right, and not the prefab's name.
    EXPECT_EQ(Get<Kinds>("Watcher")->target.get(), Find("Tree/Right/Seat"));
}

// Builds a chain of three scenes, Peak on Hill on Ground, in which each level changes the Timer.
// Ground is loaded last so that anything the derived scenes had written into their base would
// show.
TEST_F(SceneFilesTest, ExtendingSceneOverridesItsBaseAndLeavesTheBaseAlone) {
    Write("scenes/Ground.json", R"({"objects": [
      {"name": "Ground", "children": [
        {"name": "Timer", "components": [{"type": "LevelTimer", "seconds": 60}]},
        {"name": "Hint", "tag": "Untagged", "components": [{"type": "Kinds", "count": 1, "speed": 4}]}]}]})");
    Write("scenes/Hill.json", R"({"extends": "Ground", "objects": [
      {"name": "Extra", "components": [{"type": "Kinds", "target": "Ground/Hint/Flag"}]}],
      "overrides": {
        "Ground/Timer": {"components": [{"type": "LevelTimer", "seconds": 90}, {"type": "Marker", "value": 2}]},
        "Ground/Hint": {"active": false, "tag": "wood", "position": [0, 1, 0],
                        "components": [{"type": "Kinds", "count": 5}],
                        "children": [{"name": "Flag"}]}}})");
    Write("scenes/Peak.json", R"({"extends": "Hill",
      "overrides": {"Ground/Timer": {"components": [{"type": "LevelTimer", "seconds": 120}]}}})");

    ASSERT_TRUE(Load("Hill"));
    EXPECT_FLOAT_EQ(Get<LevelTimer>("Ground/Timer")->seconds, 90.0f);
    EXPECT_EQ(Get<Marker>("Ground/Timer")->value, 2);
    // An override for a component type already on the object changes that component instead of
    // adding a second one. The Marker, which the base Timer lacks, is added.
    EXPECT_EQ(Find("Ground/Timer")->GetComponents<LevelTimer>().size(), 1u);
    ws::GameObject* hint = Find("Ground/Hint");
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_EQ(hint->tag(), "wood");
    EXPECT_EQ(hint->transform()->localPosition(), ws::Vector3(0, 1, 0));
    EXPECT_EQ(hint->GetComponent<Kinds>()->count, 5);
    EXPECT_FLOAT_EQ(hint->GetComponent<Kinds>()->speed, 4.0f);  // not overridden: kept
    // Extra points at an object that exists only through an override, so references have to be
    // resolved after the overrides are applied.
    EXPECT_EQ(Get<Kinds>("Extra")->target.get(), Find("Ground/Hint/Flag"));
    // Ground comes from the base and Extra from Hill's own objects, which makes two roots.
    EXPECT_EQ(engine_.activeScene()->roots.size(), 2u);

    ASSERT_TRUE(Load("Peak"));  // bases first: Ground, then Hill, then Peak
    EXPECT_FLOAT_EQ(Get<LevelTimer>("Ground/Timer")->seconds, 120.0f);
    // Peak says nothing about the Marker, so Hill's value of 2 carries through while the seconds
    // go from 60 to 90 to 120.
    EXPECT_EQ(Get<Marker>("Ground/Timer")->value, 2);

    ASSERT_TRUE(Load("Ground"));
    EXPECT_FLOAT_EQ(Get<LevelTimer>("Ground/Timer")->seconds, 60.0f);
    EXPECT_EQ(Get<Marker>("Ground/Timer"), nullptr);
    EXPECT_TRUE(Find("Ground/Hint")->activeSelf());
    EXPECT_EQ(Find("Ground/Hint/Flag"), nullptr);
    EXPECT_EQ(Find("Extra"), nullptr);
}

// Checks that a long load is spread over frames, that the old scene stays active until the new one
// is complete, and that progress rises on every frame.
TEST_F(SceneFilesTest, LoadsInFixedSlicesBehindTheLoadingScreen) {
    std::string objects;
    for (int i = 0; i < 95; ++i)
        objects += std::string(i ? "," : "") + R"({"name": "O)" + std::to_string(i) +
                   R"(", "components": [{"type": "Kinds", "target": "O0"}]})";
    Write("scenes/Big.json", R"({"objects": [)" + objects + "]}");
    Write("scenes/Small.json", R"({"objects": [{"name": "Here"}]})");
    ASSERT_TRUE(Load("Small"));
    // With ten objects a step, 95 objects take nine full steps and one of five. Changing this
    // number changes the frame count expected below.
    files_->objectsPerStep = 10;

    auto op = engine_.LoadSceneAsync("Big");
    std::vector<float> progress;
    int frames = 0;
    // The limit of 100 frames turns a load that never finishes into a failed assertion instead of
    // a hang.
    while (!op->isDone && frames < 100) {
        engine_.Step(1.0f / 60.0f);
        ++frames;
        progress.push_back(op->progress);
        if (!op->isDone) {
            EXPECT_NE(Find("Here"), nullptr) << "switched before the build ended";
        }
    }
    ASSERT_TRUE(op->isDone);
    EXPECT_FALSE(op->failed);
    // One frame reads the files, ten make 95 objects, one resolves the references.
    EXPECT_EQ(frames, 12);
    for (size_t i = 1; i < progress.size(); ++i) EXPECT_GT(progress[i], progress[i - 1]);
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(engine_.activeScene()->name, "Big");
    EXPECT_EQ(engine_.activeScene()->roots.size(), 95u);
    // O94 is made in the last slice and O0 in the first, so this reference crosses slices.
    EXPECT_EQ(Get<Kinds>("O94")->target.get(), Find("O0"));
}

// The bad reference is found only once the objects exist, so this covers a load that fails late:
// the half-built scene must not replace the active one.
TEST_F(SceneFilesTest, RejectedSceneLeavesTheGameWhereItWas) {
    Write("scenes/Good.json", R"({"objects": [{"name": "Here"}]})");
    Write("scenes/Bad.json", R"({"objects": [{"name": "A"}, {"name": "B",
      "components": [{"type": "Kinds", "target": "Nowhere"}]}]})");
    ASSERT_TRUE(Load("Good"));
    size_t errorsBefore = engine_.log().errors();

    auto op = engine_.LoadSceneAsync("Bad");
    for (int i = 0; i < 10 && !op->isDone; ++i) engine_.Step(1.0f / 60.0f);
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(op->failed);
    EXPECT_EQ(engine_.activeScene()->name, "Good");
    EXPECT_NE(Find("Here"), nullptr);
    // Compared with the count taken before the load, so earlier errors do not matter, but the
    // failure has to be logged exactly once.
    EXPECT_EQ(engine_.log().errors(), errorsBefore + 1);
    // Indices in the error path start at zero: objects[1] is B, the second object. The message has
    // to be the newest log entry.
    EXPECT_NE(engine_.log().tail().back().find("scenes/Bad.json: objects[1].components[0].target"),
              std::string::npos)
        << engine_.log().tail().back();
}

}  // namespace
}  // namespace wstest
