/*
 * Checks object lifecycles by stepping a fresh engine frame by frame and comparing the shared
 * journal, the references that still hold and what searches find. Scenes come from a fake source
 * whose build creates the same three objects whatever name is asked for. Tests clear the journal
 * between phases, so an exact comparison covers just the callbacks since then. Waking, disabling
 * and searches are checked straight after the call that causes them, while Start, the update
 * passes and destruction need a frame, so where each Frames call stands matters.
 */
#include <gtest/gtest.h>

#include <functional>

#include "fixture.h"

using namespace ws;
using wstest::EngineTest;
using wstest::Journal;
using wstest::Recorder;

namespace {

// Builds a fixed little scene: A (with child B), then an inactive C.
class FakeBuild : public SceneBuild {
public:
    FakeBuild(Engine& e, SceneData& s) : engine_(e), scene_(s) {}
    // The whole scene is made in one call, and the returned 1 reports it as complete.
    float Advance() override {
        auto* a = engine_.CreateObject("A", nullptr, &scene_);
        a->AddComponent<Recorder>();
        auto* b = engine_.CreateObject("B", a->transform(), &scene_);
        b->AddComponent<Recorder>();
        auto* c = engine_.CreateObject("C", nullptr, &scene_);
        c->AddComponent<Recorder>();
        // C is switched off only after it has its Recorder, yet the load test expects no C.Awake:
        // objects under construction must not wake before the build is done.
        c->SetActive(false);
        return 1.0f;
    }
    const std::string& error() const override { return error_; }

private:
    Engine& engine_;
    SceneData& scene_;
    std::string error_;
};

class FakeSource : public SceneSource {
public:
    explicit FakeSource(Engine& e) : engine_(e) {}
    // The name is ignored, so "One" and "Two" give equal but separate scenes, each with its own A,
    // B and C.
    std::unique_ptr<SceneBuild> Begin(const std::string&, SceneData& staging) override {
        return std::make_unique<FakeBuild>(engine_, staging);
    }
    Engine& engine_;
};

class Spawner : public Component {
public:
    static void Reflect(TypeBuilder<Spawner>&) {}
    Ref<GameObject> tmpl;
    Ref<GameObject> spawned;
    void Update() override {
        // The reference doubles as the "already done" flag: one copy is made, and another would
        // follow only if that copy were destroyed.
        if (!spawned) spawned = Instantiate(tmpl.get(), Vector3{1, 2, 3}, Quaternion::identity());
    }
};

// A component that refers to its own object's child: a copy must refer to the copy's child.
class Holder : public Component {
public:
    static void Reflect(TypeBuilder<Holder>& t) {
        // Both references are reflected under the same type, so nothing but where the target sits
        // tells the copy which one to redirect.
        t.field("inside", &Holder::inside).field("outside", &Holder::outside);
    }
    Ref<GameObject> inside, outside;
};

}  // namespace

TEST_F(EngineTest, SceneLoadWakesInSceneOrderAndStartsBeforeTheFirstUpdate) {
    FakeSource source(engine);
    engine.SetSceneSource(&source);
    ASSERT_TRUE(engine.LoadSceneNow("Fake"));
    // Each object gets Awake and OnEnable together before the next object wakes, parent before
    // child, all inside LoadSceneNow. Start is absent until a frame runs.
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}));
    Journal().clear();
    Frames(1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A.Start", "B.Start"}));
    auto* a = GameObject::Find("A")->GetComponent<Recorder>();
    // The one frame that ran Start also ran Update and LateUpdate, so Start doesn't use up a frame
    // of its own.
    EXPECT_EQ(a->updates, 1);
    EXPECT_EQ(a->lateUpdates, 1);
    EXPECT_EQ(GameObject::Find("C"), nullptr) << "inactive objects are not found";
}

TEST_F(EngineTest, InstantiateWakesAtOnceAndStartsNextFrame) {
    // Objects created in the prefab scene are templates: adding a component to one, even while it
    // is active, must not call Awake.
    auto* tmplScene = &engine.prefabScene();
    auto* tmpl = engine.CreateObject("Bird", nullptr, tmplScene);
    // The label is set on the template, so the "copy." entries further down also show that field
    // values are carried over to the copy.
    tmpl->AddComponent<Recorder>()->label = "copy";
    EXPECT_TRUE(Journal().empty()) << "templates never wake";
    auto* spawner = Make("Spawner")->AddComponent<Spawner>();
    spawner->tmpl = tmpl;
    Frames(1);  // Spawner starts, updates, instantiates
    EXPECT_EQ(Journal(), (std::vector<std::string>{"copy.Awake", "copy.OnEnable"}));
    ASSERT_TRUE(spawner->spawned);
    EXPECT_EQ(spawner->spawned->name(), "Bird(Clone)");
    EXPECT_EQ(spawner->spawned->transform()->position(), (Vector3{1, 2, 3}));
    auto* rec = spawner->spawned->GetComponent<Recorder>();
    // The copy was made during the Update pass and is awake, but it must not join the pass already
    // under way; its Start and first Update come together in the next frame.
    EXPECT_EQ(rec->updates, 0);
    Frames(1);
    EXPECT_EQ(Journal().back(), "copy.Start");
    EXPECT_EQ(rec->updates, 1);
}

TEST_F(EngineTest, CopiesReferToTheirOwnSubtree) {
    RegisterType<Holder>("Holder");
    auto* outsider = Make("Outsider");
    auto* tmpl = engine.CreateObject("T", nullptr, &engine.prefabScene());
    auto* child = engine.CreateObject("Child", tmpl->transform());
    auto* h = tmpl->AddComponent<Holder>();
    // One reference points into the subtree being copied and the other out of it. The first must
    // be redirected to the matching child of the copy; the second must keep its target, since the
    // outsider isn't copied.
    h->inside = child;
    h->outside = outsider;
    GameObject* copy = Instantiate(tmpl);
    auto* ch = copy->GetComponent<Holder>();
    EXPECT_EQ(ch->inside.get(), copy->transform()->Find("Child")->gameObject());
    EXPECT_EQ(ch->outside.get(), outsider);
}

TEST_F(EngineTest, DestroyHappensAtTheEndOfTheFrameItFallsDueIn) {
    auto* go = Make("Doomed");
    go->AddComponent<Recorder>();
    Ref<GameObject> ref = go;
    Frames(1);
    // Destroy only marks the object. It stays usable until the end of the next frame stepped, when
    // OnDisable and then OnDestroy run and references turn null.
    Destroy(go);
    EXPECT_TRUE(ref) << "still there until the frame ends";
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(Journal().back(), "Doomed.OnDestroy");
    EXPECT_EQ(Journal()[Journal().size() - 2], "Doomed.OnDisable");

    Ref<GameObject> later = Make("Later");
    Destroy(later.get(), 1.0f);
    // 59 frames of 1/60 s come to about 0.983 s, just short of the delay. Two more make about
    // 1.017 s, so the check doesn't hang on how rounding falls at exactly one second.
    Frames(59);
    EXPECT_TRUE(later);
    Frames(2);
    EXPECT_FALSE(later);
}

TEST_F(EngineTest, DelayedDestroyRunsOnTheScaledClock) {
    Ref<GameObject> go = Make("Slow");
    Destroy(go.get(), 0.5f);
    // 120 frames are two real seconds but only 0.00002 s of scaled time, so a delay counted on the
    // unscaled clock would have run out here.
    Time::SetTimeScale(0.00001f);
    Frames(120);
    EXPECT_TRUE(go);
    Time::SetTimeScale(1.0f);
    // 31 frames at normal scale add about 0.517 s, just past the 0.5 s delay.
    Frames(31);
    EXPECT_FALSE(go);
}

TEST_F(EngineTest, ARefToADeadObjectStaysNullWhenItsSlotIsReused) {
    Ref<GameObject> old = Make("Old");
    Destroy(old.get());
    Frames(1);
    // The new object may take the place the old one left, and the old reference must not come to
    // life pointing at it.
    auto* fresh = Make("Fresh");
    EXPECT_FALSE(old);
    EXPECT_NE(old.get(), fresh);
}

TEST_F(EngineTest, AnInactiveSubtreeGetsNoCallbacksAndIsNotFound) {
    auto* parent = Make("Parent");
    parent->set_tag("Bird");
    auto* child = Make("Child", parent->transform());
    auto* rp = parent->AddComponent<Recorder>();
    auto* rc = child->AddComponent<Recorder>();
    Frames(1);
    Journal().clear();
    parent->SetActive(false);
    // Switching off the parent disables the whole subtree at once, parent first. The child's own
    // flag stays true; only its state in the hierarchy changes.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Parent.OnDisable", "Child.OnDisable"}));
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    Frames(3);
    EXPECT_EQ(rp->updates, 1);
    EXPECT_EQ(rc->updates, 1);
    EXPECT_EQ(GameObject::Find("Child"), nullptr);
    EXPECT_EQ(GameObject::Find("Parent/Child"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Bird"), nullptr);
    Journal().clear();
    // The child has a Ping operation, so the empty journal shows that the message was held back
    // for inactivity, not for want of a receiver.
    child->SendMessage("Ping", {}, SendMessageOptions::DontRequireReceiver);
    EXPECT_TRUE(Journal().empty());

    parent->SetActive(true);
    // A frame is run before the comparison so that a wrongly repeated Start would have had its
    // chance to appear.
    Frames(1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Parent.OnEnable", "Child.OnEnable"}))
        << "no second Awake or Start";
    EXPECT_EQ(GameObject::Find("Parent/Child"), child);
    EXPECT_EQ(GameObject::FindWithTag("Bird"), parent);
}

// An object remembers whether it is active in the hierarchy: every kind of change above
// it, made after it was asked, must show in the next answer.
TEST_F(EngineTest, ActiveInHierarchyFollowsEveryChangeAboveAnAnsweredObject) {
    struct Case {
        const char* change;
        bool expected;
        // Receives the four objects built afresh for each case and makes the change; the answer
        // for the child is then compared with the expected one.
        std::function<void(GameObject* grand, GameObject* parent, GameObject* off, GameObject* child)> apply;
    };
    const Case cases[] = {
        {"parent switched off", false, [](auto*, auto* p, auto*, auto*) { p->SetActive(false); }},
        {"grandparent switched off", false, [](auto* g, auto*, auto*, auto*) { g->SetActive(false); }},
        {"moved under a switched-off object", false,
         [](auto*, auto*, auto* off, auto* c) { c->transform()->SetParent(off->transform()); }},
        {"parent moved under a switched-off object", false,
         [](auto*, auto* p, auto* off, auto*) { p->transform()->SetParent(off->transform()); }},
        {"switched-off object switched on after the move", true,
         [](auto*, auto*, auto* off, auto* c) {
             // The child is asked while still under the switched-off object, so a "no" is
             // remembered; switching that object on must overturn it.
             c->transform()->SetParent(off->transform());
             (void)c->activeInHierarchy();
             off->SetActive(true);
         }},
        {"moved out from under a switched-off parent", true,
         [](auto*, auto* p, auto*, auto* c) {
             // Here too the "no" is remembered first, and moving the child to the top level, away
             // from the parent that is off, must turn it into "yes".
             p->SetActive(false);
             (void)c->activeInHierarchy();
             c->transform()->SetParent(nullptr);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.change);
        auto* grand = Make("Grand");
        auto* parent = Make("Parent", grand->transform());
        auto* child = Make("Child", parent->transform());
        auto* off = Make("Off");
        off->SetActive(false);
        // This is more than a precondition: asking now makes the child remember "yes" before the
        // change, without which a stale answer could go unnoticed.
        ASSERT_TRUE(child->activeInHierarchy());
        k.apply(grand, parent, off, child);
        EXPECT_EQ(child->activeInHierarchy(), k.expected);
        Transform* root = child->transform()->root();
        // Destroying Grand and Off takes their subtrees along. In the last case the child ends up
        // under neither, so it has to be destroyed by itself.
        if (root != grand->transform() && root != off->transform()) Destroy(child);
        Destroy(grand);
        Destroy(off);
        Frames(1);
    }
}

TEST_F(EngineTest, ACopyMadeUnderASwitchedOffParentIsInactive) {
    auto* original = Make("Original");
    auto* off = Make("Off");
    // Asking here gives the original a remembered "yes", which the copy must not take over when it
    // lands under an inactive parent.
    ASSERT_TRUE(original->activeInHierarchy());
    off->SetActive(false);
    GameObject* copy = Instantiate(original, off->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->activeInHierarchy());
    off->SetActive(true);
    EXPECT_TRUE(copy->activeInHierarchy());
}

TEST_F(EngineTest, AnObjectFirstActivatedLaterWakesThen) {
    auto* go = Make("Sleeper");
    go->SetActive(false);
    // Adding a component to an inactive object calls nothing, and frames passing don't change
    // that. The first activation runs Awake and OnEnable inside SetActive, and Start waits for the
    // next frame.
    go->AddComponent<Recorder>();
    Frames(2);
    EXPECT_TRUE(Journal().empty());
    go->SetActive(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Sleeper.Awake", "Sleeper.OnEnable"}));
    Frames(1);
    EXPECT_EQ(Journal().back(), "Sleeper.Start");
}

TEST_F(EngineTest, PersistentObjectsSurviveASceneSwitch) {
    FakeSource source(engine);
    engine.SetSceneSource(&source);
    ASSERT_TRUE(engine.LoadSceneNow("One"));
    auto* keeper = Make("Keeper");
    DontDestroyOnLoad(keeper);
    Ref<GameObject> a = GameObject::Find("A");
    Ref<GameObject> k = keeper;
    // The call returns before the switch, so references into the old scene still hold. The next
    // frame builds the new scene, drops the old one and marks the operation done.
    auto op = engine.LoadSceneAsync("Two");
    EXPECT_TRUE(a) << "the calling scene keeps running until the switch";
    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_FALSE(a);
    EXPECT_TRUE(k);
    EXPECT_EQ(GameObject::Find("Keeper"), keeper);
    // This A belongs to scene "Two": the reference to the first one is already null, but the fake
    // source built another with the same name.
    EXPECT_NE(GameObject::Find("A"), nullptr);
}

TEST_F(EngineTest, AnUnknownSceneIsALoggedErrorAndTheGameStays) {
    FakeSource source(engine);
    engine.SetSceneSource(&source);
    // The fake source would build any name, so it is this list that makes "Level99" unknown. The
    // operation reports failure at once, before a frame runs, and the active scene is left alone.
    engine.SetSceneList({"MainMenu", "Level1"});
    ASSERT_TRUE(engine.LoadSceneNow("MainMenu"));
    auto op = engine.LoadSceneAsync("Level99");
    EXPECT_TRUE(op->failed);
    Frames(1);
    EXPECT_EQ(engine.activeScene()->name, "MainMenu");
    EXPECT_NE(engine.log().tail().back().find("Level99"), std::string::npos);
}

TEST_F(EngineTest, TimeSinceLevelLoadRestartsWithEachScene) {
    FakeSource source(engine);
    engine.SetSceneSource(&source);
    Frames(60);
    ASSERT_TRUE(engine.LoadSceneNow("One"));
    Frames(30);
    // One second passes before the load and half a second after it: the level clock reads 0.5
    // while the overall clock goes on to 1.5. The tolerance absorbs rounding from adding up many
    // small steps.
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.5f, 1e-4f);
    EXPECT_NEAR(Time::time(), 1.5f, 1e-4f);
}

// Camera::main follows cameras as they are switched on and off, retagged, destroyed and left
// behind by a scene switch, without walking the scene.
TEST_F(EngineTest, MainCameraFollowsEnablingTagsDestructionAndSceneSwitches) {
    FakeSource source(engine);
    engine.SetSceneSource(&source);
    ASSERT_TRUE(engine.LoadSceneNow("One"));
    EXPECT_EQ(Camera::main(), nullptr);

    auto* rig = Make("Rig");
    auto* eye = Make("Eye", rig->transform());
    auto* cam = eye->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr) << "not tagged";
    eye->set_tag("MainCamera");
    EXPECT_EQ(Camera::main(), cam);

    auto* spare = Make("Spare");
    spare->set_tag("MainCamera");
    auto* other = spare->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam) << "the first one enabled stays main";
    cam->set_enabled(false);
    EXPECT_EQ(Camera::main(), other);
    cam->set_enabled(true);
    // Being enabled again puts the camera behind those already enabled, so it doesn't take its
    // place back from the other one.
    EXPECT_EQ(Camera::main(), other);
    spare->SetActive(false);
    EXPECT_EQ(Camera::main(), cam);
    // Switching off the parent must drop the camera too, although neither the camera nor its own
    // object was touched.
    rig->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // The order matters: the rig's camera comes back first and would be main, so the other camera
    // can win below only because the tag is taken away.
    rig->SetActive(true);
    spare->SetActive(true);
    eye->set_tag("Untagged");
    EXPECT_EQ(Camera::main(), other);
    // Moved under a switched-off parent, then back out.
    rig->SetActive(false);
    spare->transform()->SetParent(rig->transform(), false);
    EXPECT_EQ(Camera::main(), nullptr);
    spare->transform()->SetParent(nullptr, false);
    EXPECT_EQ(Camera::main(), other);
    rig->SetActive(true);
    Destroy(spare);
    Frames(1);
    // The rig's camera is enabled again but still untagged, so with the spare gone no camera
    // qualifies.
    EXPECT_EQ(Camera::main(), nullptr);

    eye->set_tag("MainCamera");
    auto* kept = Make("Kept");
    kept->set_tag("MainCamera");
    // This camera is enabled after the tagged one on the rig and so stands second. It becomes main
    // when the scene switch removes the first, as its own object is kept across loads.
    auto* keptCam = kept->AddComponent<Camera>();
    DontDestroyOnLoad(kept);
    ASSERT_TRUE(engine.LoadSceneNow("Two"));
    EXPECT_EQ(Camera::main(), keptCam) << "the old scene's camera went with it";
}

TEST_F(EngineTest, TagSearchesFollowRetaggingAndSkipInactiveOrDestroyedObjects) {
    auto* flock = Make("Flock");
    auto* a = Make("A", flock->transform());
    auto* b = Make("B", a->transform());
    auto* c = Make("C");
    for (GameObject* go : {flock, a, b, c}) go->set_tag("Bird");
    // The result is compared as an ordered list: a parent comes before its children, and C after
    // the whole Flock subtree.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Bird"),
              (std::vector<GameObject*>{flock, a, b, c}));
    // B drops out along with A, because the search goes by the state in the hierarchy and not by
    // each object's own flag.
    a->SetActive(false);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Bird"), (std::vector<GameObject*>{flock, c}));
    c->set_tag("Dog");
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Bird"), (std::vector<GameObject*>{flock}));
    EXPECT_EQ(GameObject::FindWithTag("Dog"), c);
    // At this point each of the four objects carries "Bird" or "Dog", so nothing answers to
    // "Untagged" until C is given that tag.
    EXPECT_EQ(GameObject::FindWithTag("Untagged"), nullptr);
    c->set_tag("Untagged");
    EXPECT_EQ(GameObject::FindWithTag("Untagged"), c);
    EXPECT_EQ(GameObject::FindWithTag("Dog"), nullptr);
    c->set_tag("Bird");
    // A and B are destroyed with their root, which leaves C as the one bird.
    Destroy(flock);
    Frames(1);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Bird"), (std::vector<GameObject*>{c}));
    // A copy carries its original's tag.
    GameObject* copy = Instantiate(c);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Bird"), (std::vector<GameObject*>{c, copy}));
}

TEST_F(EngineTest, ASearchWithinASearchSeesTheTagsAsTheyAreThen) {
    std::vector<GameObject*> birds;
    for (const char* name : {"A", "B", "C", "D"}) {
        birds.push_back(Make(name));
        birds.back()->set_tag("Bird");
    }
    // Each visit retags what it is handed and searches again, two levels deep; the outer
    // walk still visits every object that held the tag when it began, in order.
    std::vector<std::string> visited;
    std::vector<size_t> innerCounts;
    // The callback's result steers the walk: true stops it, false goes on to the next object.
    engine.ForEachTagged("Bird", [&](GameObject* go) {
        visited.push_back(go->name());
        go->set_tag("Seen");
        innerCounts.push_back(GameObject::FindGameObjectsWithTag("Bird").size());
        engine.ForEachTagged("Seen", [&](GameObject* seen) {
            innerCounts.push_back(GameObject::FindGameObjectsWithTag("Seen").size());
            return seen == go;  // stops at the one just retagged
        });
        return false;
    });
    EXPECT_EQ(visited, (std::vector<std::string>{"A", "B", "C", "D"}));
    // Each visit adds the count of birds left, then one count of "Seen" for each step of the inner
    // walk. Visiting A gives 3, then 1. Visiting B gives 2, then 2 and 2, as the inner walk passes
    // A and stops at B. C gives 1, then three 3s, and D gives 0, then four 4s.
    EXPECT_EQ(innerCounts, (std::vector<size_t>{3, 1, 2, 2, 2, 1, 3, 3, 3, 0, 4, 4, 4, 4}));
    // Retagging during the walk must not disturb the order: the list still runs from A to D.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Seen"), birds);
    EXPECT_EQ(GameObject::FindWithTag("Bird"), nullptr);
}

namespace {
// Notes each Update in the journal, to show the order of the per-frame calls.
class Ticker : public Component {
public:
    static void Reflect(TypeBuilder<Ticker>&) {}
    void Update() override { Journal().push_back(gameObject()->name()); }
};
}  // namespace

TEST_F(EngineTest, SwitchedBackOnComponentsUpdateInTheOrderTheyFirstWoke) {
    std::vector<GameObject*> objects;
    for (const char* name : {"A", "B", "C", "D"}) {
        objects.push_back(Make(name));
        objects.back()->AddComponent<Ticker>();
    }
    Frames(1);
    // Off in every way an object or a component goes off, and back on in another order.
    objects[1]->SetActive(false);
    objects[0]->GetComponent<Ticker>()->set_enabled(false);
    Frames(2);
    Journal().clear();
    Frames(1);
    // B's object is inactive and A's component is disabled; either way leaves the object out of
    // the update pass.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"C", "D"}));
    objects[1]->SetActive(true);
    objects[0]->GetComponent<Ticker>()->set_enabled(true);
    objects[2]->SetActive(false);
    // With no frame in between, C must neither lose its place nor be updated twice.
    objects[2]->SetActive(true);  // off and on again between two frames
    Journal().clear();
    Frames(1);
    // B came back before A and C was toggled last, yet the order is that of first waking and not
    // of switching on.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A", "B", "C", "D"}));
}

namespace {
// Takes part in the passes its class overrides: U Update, L LateUpdate, F FixedUpdate.
void NotePass(const Component* c, const char* pass) {
    Journal().push_back(c->gameObject()->name() + "." + pass);
}
// These types override different callbacks, so an entry in the journal shows both which pass ran
// and that the component was enrolled in it.
struct UpdateOnly : Component {
    void Update() override { NotePass(this, "U"); }
};
struct LateOnly : Component {
    void LateUpdate() override { NotePass(this, "L"); }
};
struct FixedOnly : Component {
    void FixedUpdate() override { NotePass(this, "F"); }
};
struct EveryPass : Component {
    void Update() override { NotePass(this, "U"); }
    void LateUpdate() override { NotePass(this, "L"); }
    void FixedUpdate() override { NotePass(this, "F"); }
};
}  // namespace

TEST_F(EngineTest, EachPassCallsItsOwnComponentsInTheOrderTheyWoke) {
    auto* a = Make("A");
    a->AddComponent<LateOnly>();
    auto* b = Make("B");
    b->AddComponent<EveryPass>();
    auto* c = Make("C");
    c->AddComponent<FixedOnly>();
    auto* d = Make("D");
    d->AddComponent<UpdateOnly>();
    auto* e = Make("E");
    e->AddComponent<EveryPass>();
    Frames(1);
    // One frame of 0.02 s holds exactly one fixed step, which runs before Update.
    Journal().clear();
    Frames(1, 0.02f);
    // The passes run one after another over all objects, not object by object: every F comes
    // before the first U, and every U before the first L. A has only a LateUpdate, so it first
    // appears in the last pass.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"B.F", "C.F", "E.F", "B.U", "D.U", "E.U",
                                                   "A.L", "B.L", "E.L"}));

    // Off, then back on in another order: each returns to its place in each of its passes.
    b->SetActive(false);
    // Only the component is disabled here, while B and C are switched off as whole objects; both
    // ways must take a component out of its passes and bring it back in place.
    a->GetComponent<LateOnly>()->set_enabled(false);
    c->SetActive(false);
    Journal().clear();
    Frames(1, 0.02f);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"E.F", "D.U", "E.U", "E.L"}));
    c->SetActive(true);
    b->SetActive(true);
    a->GetComponent<LateOnly>()->set_enabled(true);
    Journal().clear();
    Frames(1, 0.02f);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"B.F", "C.F", "E.F", "B.U", "D.U", "E.U",
                                                   "A.L", "B.L", "E.L"}));

    // A component destroyed leaves every pass; one made later comes last in each.
    Destroy(b->GetComponent<EveryPass>());
    Frames(1);
    Make("F")->AddComponent<EveryPass>();
    Frames(1);
    Journal().clear();
    Frames(1, 0.02f);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"C.F", "E.F", "F.F", "D.U", "E.U", "F.U",
                                                   "A.L", "E.L", "F.L"}));
}
