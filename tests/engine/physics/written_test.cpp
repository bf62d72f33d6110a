// The list of written transforms, and the world that reads it: a query or a step finds
// whatever moved, however it moved, once nothing new has been registered for a while.
#include <functional>
#include <memory>

#include "physics_fixture.h"

namespace ws::test {
namespace {

class TransformLogTest : public PhysicsTest {
protected:
    Transform* Node(const char* name, Transform* parent = nullptr) {
        return Object(name, {}, parent)->transform();
    }
};

TEST_F(TransformLogTest, NotesEachWatchedTransformOnceUntilCleared) {
    TransformLog log;
    Transform* a = Node("a");
    Transform* b = Node("b", a);
    Transform* c = Node("c");
    Transform* d = Node("d");
    ASSERT_TRUE(log.Watch(a));
    ASSERT_TRUE(log.Watch(b));
    ASSERT_TRUE(log.Watch(a));  // twice is once
    EXPECT_TRUE(log.Watches(a));
    EXPECT_FALSE(log.Watches(c));
    EXPECT_TRUE(log.written().empty());

    b->SetLocalPosition({1, 0, 0});
    a->SetLocalRotation(Quaternion::Euler(0, 30, 0));
    b->SetLocalScale({2, 2, 2});
    c->SetLocalPosition({1, 0, 0});  // not watched
    EXPECT_EQ(log.written(), (std::vector<Transform*>{b, a}));

    log.Clear();
    EXPECT_TRUE(log.written().empty());
    a->SetLocalPosition({0, 1, 0});
    EXPECT_EQ(log.written(), (std::vector<Transform*>{a}));

    // A new parent is a write too, and a copy of a watched transform is not watched.
    log.Clear();
    ASSERT_TRUE(log.Watch(d));
    d->SetParent(c);
    GameObject* copy = Instantiate(a->gameObject());
    copy->transform()->SetLocalPosition({5, 0, 0});
    copy->transform()->GetChild(0)->SetLocalPosition({5, 0, 0});
    EXPECT_FALSE(log.Watches(copy->transform()));
    EXPECT_EQ(log.written(), (std::vector<Transform*>{d}));

    // One list to a transform: another cannot see its writes, so it is told so.
    TransformLog other;
    EXPECT_FALSE(other.Watch(a));
    EXPECT_TRUE(other.Watch(c));
}

// A watched transform may go first (its slot empties, the others keep theirs) or the list
// may (its transforms are let go). ASan reports either one done wrong.
TEST_F(TransformLogTest, EitherTheListOrItsTransformsMayGoFirst) {
    auto log = std::make_unique<TransformLog>();
    Transform* a = Node("a");
    Transform* b = Node("b");
    Transform* c = Node("c");
    for (Transform* t : {a, b, c}) ASSERT_TRUE(log->Watch(t));
    a->SetLocalPosition({1, 0, 0});
    b->SetLocalPosition({1, 0, 0});
    Destroy(a->gameObject());
    Destroy(c->gameObject());  // watched, never written
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(log->written(), (std::vector<Transform*>{nullptr, b}));
    log->Clear();
    b->SetLocalPosition({2, 0, 0});
    EXPECT_EQ(log->written(), (std::vector<Transform*>{b}));

    log.reset();
    b->SetLocalPosition({3, 0, 0});
    Destroy(b->gameObject());
    engine.Step(1.0f / 60.0f);
}

// A watcher's tag lives with its watch: only the list that watches a transform sets or reads
// it, a copy has none, and one let go (by the list going first) starts again with none.
TEST_F(TransformLogTest, ATagGoesWithTheWatch) {
    auto log = std::make_unique<TransformLog>();
    TransformLog other;
    Transform* a = Node("a");
    Transform* b = Node("b");
    int mine = 0, theirs = 0;
    ASSERT_TRUE(log->Watch(a));
    EXPECT_EQ(log->TagOf(a), nullptr);
    log->SetTag(a, &mine);
    log->SetTag(b, &mine);     // not watched: taken by nobody
    other.SetTag(a, &theirs);  // watched by another
    EXPECT_EQ(log->TagOf(a), &mine);
    EXPECT_EQ(log->TagOf(b), nullptr);
    EXPECT_EQ(other.TagOf(a), nullptr);
    ASSERT_TRUE(other.Watch(b));
    EXPECT_EQ(other.TagOf(b), nullptr);

    GameObject* copy = Instantiate(a->gameObject());
    ASSERT_TRUE(other.Watch(copy->transform()));
    EXPECT_EQ(other.TagOf(copy->transform()), nullptr);

    log.reset();
    ASSERT_TRUE(other.Watch(a));
    EXPECT_EQ(other.TagOf(a), nullptr);
}

// Moves a transform late in the frame, after the step and before the frame's destroys.
class LateMover : public Component {
public:
    std::function<void()> move;
    void LateUpdate() override {
        if (move) move();
        move = nullptr;
    }
};

class WrittenTest : public PhysicsTest {
public:
    // For the rows' builders.
    using PhysicsTest::FixedStep;
    using PhysicsTest::Object;

protected:
    // Whether a ray along +z from (x, 0, 0) meets `what`.
    static bool HitsAt(float x, const Collider* what) {
        RaycastHit hit;
        return Physics::Raycast({x, 0, 0}, {0, 0, 1}, hit) && hit.collider == what;
    }
};

// Each row builds a small scene, lets a step settle it, moves something in it without
// registering anything, and expects the box to reach x = `to` (and, when it moved rather
// than grew, no longer `from`), both for the next query and after a step.
TEST_F(WrittenTest, QueriesAndStepsFindWhatMovedHoweverItMoved) {
    struct Case {
        const char* what;
        // Builds the scene around the box; returns the move to make.
        std::function<std::function<void()>(WrittenTest&, BoxCollider*)> build;
        float from, to;
        bool leaves = true;
    };
    const Case cases[] = {
        {"its own transform",
         [](WrittenTest&, BoxCollider* box) {
             return [box] { box->transform()->SetPosition({6, 0, 10}); };
         },
         0, 6},
        {"a grandparent",
         [](WrittenTest& t, BoxCollider* box) {
             Transform* top = t.Object("top", {})->transform();
             Transform* mid = t.Object("mid", {}, top)->transform();
             box->transform()->SetParent(mid);
             return [top] { top->SetPosition({-6, 0, 0}); };
         },
         0, -6},
        {"a new parent, after it was given one",
         [](WrittenTest& t, BoxCollider* box) {
             Transform* old = t.Object("old", {})->transform();
             Transform* fresh = t.Object("fresh", {})->transform();
             box->transform()->SetParent(old);
             t.FixedStep();
             box->transform()->SetParent(fresh);
             // Seen by a query, then a step with nothing new: its new parent must be heard.
             EXPECT_TRUE(HitsAt(0, box));
             t.FixedStep();
             return [fresh] { fresh->SetPosition({4, 0, 0}); };
         },
         0, 4},
        {"the parent of a body, whose child holds the box",
         [](WrittenTest& t, BoxCollider* box) {
             Transform* rig = t.Object("rig", {})->transform();
             GameObject* bird = t.Object("bird", {0, 0, 10}, rig);
             auto* rb = bird->AddComponent<Rigidbody>();
             rb->isKinematic = true;
             box->transform()->SetParent(bird->transform());
             return [rig] { rig->SetPosition({5, 0, 0}); };
         },
         0, 5},
        {"a parent's scale",
         [](WrittenTest& t, BoxCollider* box) {
             Transform* holder = t.Object("holder", {})->transform();
             box->transform()->SetParent(holder);
             // The box's left face is at x = -0.5; scaled by 8 about the origin, -4.
             box->center = {-1.0f / 16, 0, 0};
             return [holder] { holder->SetLocalScale({8, 1, 1}); };
         },
         0, -3.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoxCollider* box = Box("box", {0, 0, 10});
        std::function<void()> move = c.build(*this, box);
        FixedStep();
        FixedStep();
        ASSERT_TRUE(HitsAt(c.from, box));
        ASSERT_FALSE(HitsAt(c.to, box));
        move();
        EXPECT_TRUE(HitsAt(c.to, box));
        EXPECT_EQ(HitsAt(c.from, box), !c.leaves);
        FixedStep();
        EXPECT_TRUE(HitsAt(c.to, box));
        EXPECT_EQ(HitsAt(c.from, box), !c.leaves);
        Destroy(box->transform()->root()->gameObject());
        FixedStep();
    }
}

// A watched parent that no longer holds anything is written, then destroyed, before the
// world looks; another write of the same frame still takes its box along.
TEST_F(WrittenTest, AParentDestroyedAfterItsWriteIsPassedOver) {
    Transform* old = Object("old", {})->transform();
    Transform* fresh = Object("fresh", {})->transform();
    BoxCollider* box = Box("box", {0, 0, 10});
    box->transform()->SetParent(old);
    FixedStep();
    box->transform()->SetParent(fresh);
    FixedStep();
    ASSERT_TRUE(HitsAt(0, box));
    auto* mover = Object("mover", {})->AddComponent<LateMover>();
    mover->move = [old, fresh] {
        old->SetPosition({1, 0, 0});
        fresh->SetPosition({3, 0, 0});
    };
    Destroy(old->gameObject());
    engine.Step(1.0f / 60.0f);
    EXPECT_TRUE(HitsAt(3, box));
    EXPECT_FALSE(HitsAt(0, box));
}

// A transform whose colliders come and go: one that stays, or one added after all went,
// still moves with the transform's writes (ASan reports a look at what went).
TEST_F(WrittenTest, CollidersThatComeAndGoStillMoveWithTheirTransform) {
    for (bool keepOne : {true, false}) {
        SCOPED_TRACE(keepOne ? "one stays" : "all went, a new one came");
        BoxCollider* box = Box("box", {0, 0, 10});
        GameObject* go = box->gameObject();
        auto* extra = go->AddComponent<SphereCollider>();
        extra->radius = 0.25f;
        FixedStep();
        Destroy(keepOne ? static_cast<Collider*>(extra) : box);
        if (!keepOne) Destroy(extra);
        FixedStep();
        if (!keepOne) {
            FixedStep();
            go->transform()->SetPosition({3, 0, 10});  // still watched, holding nothing
            FixedStep();
            go->transform()->SetPosition({0, 0, 10});
            box = go->AddComponent<BoxCollider>();
            FixedStep();
        }
        FixedStep();  // nothing new registered since: the next look reads what was written
        ASSERT_TRUE(HitsAt(0, box));
        go->transform()->SetPosition({6, 0, 10});
        EXPECT_TRUE(HitsAt(6, box));
        EXPECT_FALSE(HitsAt(0, box));
        FixedStep();
        EXPECT_TRUE(HitsAt(6, box));
        Destroy(go);
        FixedStep();
    }
}

// A field written on a collider that stands still takes effect at the next step, and not
// before, whether or not something else moved meanwhile.
TEST_F(WrittenTest, FieldsWrittenTakeEffectAtTheNextStep) {
    for (bool otherMoves : {false, true}) {
        SCOPED_TRACE(otherMoves ? "something else moved" : "nothing moved");
        BoxCollider* box = Box("box", {0, 0, 10});
        BoxCollider* other = Box("other", {50, 0, 10});
        FixedStep();
        FixedStep();
        box->size = {5, 1, 1};
        if (otherMoves) other->transform()->SetPosition({60, 0, 10});
        EXPECT_FALSE(HitsAt(2, box));
        FixedStep();
        EXPECT_TRUE(HitsAt(2, box));
        Destroy(box->gameObject());
        Destroy(other->gameObject());
        FixedStep();
    }
}

// Each row writes one field of a still collider, of each kind of shape and on a body or
// not: the step after takes it up (a ray along +z from x = 2 meets it only once it reaches
// that far), and not before. A step passes by a still collider whose fields keep their bits,
// so each field must be among those it looks at.
TEST_F(WrittenTest, EachFieldOfAStillColliderTakesEffectAtTheNextStep) {
    struct Case {
        const char* name;
        std::function<Collider*(GameObject*)> make;
        std::function<void(Collider*)> write;
    };
    auto box = [](GameObject* go) { return go->AddComponent<BoxCollider>(); };
    auto sphere = [](GameObject* go) { return go->AddComponent<SphereCollider>(); };
    auto capsule = [](int direction, float height) {
        return [=](GameObject* go) {
            auto* c = go->AddComponent<CapsuleCollider>();
            c->direction = direction;
            c->height = height;
            return c;
        };
    };
    const Case cases[] = {
        {"box size", box, [](Collider* c) { static_cast<BoxCollider*>(c)->size = {5, 1, 1}; }},
        {"box centre", box, [](Collider* c) { c->center = {2, 0, 0}; }},
        {"sphere radius", sphere, [](Collider* c) { static_cast<SphereCollider*>(c)->radius = 3; }},
        {"sphere centre", sphere, [](Collider* c) { c->center = {2, 0, 0}; }},
        {"capsule radius", capsule(1, 2),
         [](Collider* c) { static_cast<CapsuleCollider*>(c)->radius = 3; }},
        {"capsule height", capsule(0, 1),
         [](Collider* c) { static_cast<CapsuleCollider*>(c)->height = 5; }},
        {"capsule direction", capsule(1, 5),
         [](Collider* c) { static_cast<CapsuleCollider*>(c)->direction = 0; }},
    };
    for (bool onBody : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (onBody ? " on a body" : ""));
            GameObject* go = Object("still", {0, 0, 10});
            Collider* collider = c.make(go);
            if (onBody) go->AddComponent<Rigidbody>()->isKinematic = true;
            FixedStep();
            FixedStep();
            ASSERT_FALSE(HitsAt(2, collider));
            c.write(collider);
            EXPECT_FALSE(HitsAt(2, collider));
            FixedStep();
            EXPECT_TRUE(HitsAt(2, collider));
            Destroy(go);
            FixedStep();
        }
}

}  // namespace
}  // namespace ws::test
