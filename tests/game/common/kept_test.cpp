// What a component keeps between frames instead of asking again: a position that follows
// every write to the object and its parents, and a component found again once it has gone.
#include "game/common/Kept.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>

#include "engine/core/engine.h"
#include "engine/core/register.h"
#include "engine/ui/register.h"
#include "platform/ui.h"

namespace {

// Checks two caches against the live scene: a world position kept for an object, and a component
// reference kept for an object. The fixture builds a chain of top, middle and point, with a
// separate object beside it, and each test asks the cache, changes the scene and asks again. The
// answer must equal what the transform or the object gives at that moment. Members are public
// because the functions in the table of changes reach them from outside the class.
class KeptTest : public ::testing::Test {
public:
    KeptTest() {
        ws::RegisterCoreTypes();
        ws::RegisterUiTypes();
        // A point under two turned, scaled parents, as the flight points stand.
        top = engine.CreateObject("Top");
        top->transform()->SetPositionAndRotation({5, 1, -3}, ws::Quaternion::Euler(0, 30, 0));
        middle = engine.CreateObject("Middle", top->transform());
        middle->transform()->SetLocalRotation(ws::Quaternion::Euler(10, -20, 5));
        middle->transform()->SetLocalScale({2, 1, 1.5f});
        point = engine.CreateObject("Point", middle->transform());
        point->transform()->SetLocalPosition({3, 4, 7});
        other = engine.CreateObject("Other");
        other->transform()->SetPosition({-8, 2, 11});
    }
    void Frame() { engine.Step(1.0f / 60.0f); }

    ws::Engine engine;
    ws::GameObject *top, *middle, *point, *other;
};

struct Change {
    const char* what;
    std::function<void(KeptTest&)> apply;
};
// The first row changes nothing, so the kept value must simply still hold. Both reparenting rows
// pass false, which keeps the local position and so moves the point in the world.
const Change kChanges[] = {
    {"nothing", [](KeptTest&) {}},
    {"the point moves", [](KeptTest& t) { t.point->transform()->SetLocalPosition({1, 1, 1}); }},
    {"its parent turns",
     [](KeptTest& t) { t.middle->transform()->SetLocalRotation(ws::Quaternion::Euler(0, 90, 0)); }},
    {"its parent is scaled", [](KeptTest& t) { t.middle->transform()->SetLocalScale({1, 3, 1}); }},
    {"the top moves", [](KeptTest& t) { t.top->transform()->SetPosition({-20, 0, 4}); }},
    {"it gets another parent",
     [](KeptTest& t) { t.point->transform()->SetParent(t.other->transform(), false); }},
    {"the top gets a parent",
     [](KeptTest& t) { t.top->transform()->SetParent(t.other->transform(), false); }},
};

// The parameter is an index into kChanges, so it must stay below the table's size.
class KeptPositionTest : public KeptTest, public ::testing::WithParamInterface<int> {};

TEST_P(KeptPositionTest, FollowsEveryWriteToTheObjectOrItsParents) {
    const Change& change = kChanges[GetParam()];
    SCOPED_TRACE(change.what);
    KeptPosition kept;
    // This first question fills the cache before the change. Without it the later one would be a
    // first reading and could not show a stale value.
    EXPECT_EQ(kept.Of(point), point->transform()->position());
    // Writes elsewhere leave it as it was.
    other->transform()->SetPosition({50, 50, 50});
    // In the reparenting rows the new parent already stands at (50, 50, 50), not where the fixture
    // put it.
    change.apply(*this);
    // Bit for bit what the transform says now.
    const ws::Vector3 now = point->transform()->position();
    EXPECT_EQ(kept.Of(point), now);
    EXPECT_EQ(kept.Of(point), now) << "asked again";
}

// The range ends at the table's size, so a new row becomes a new test by itself.
INSTANTIATE_TEST_SUITE_P(Changes, KeptPositionTest,
                         ::testing::Range(0, static_cast<int>(std::size(kChanges))));

// Nothing moves here; only the object asked about changes, so a cache that watched for writes
// alone would return the wrong position.
TEST_F(KeptTest, APositionAskedOfAnotherObjectIsThatObjects) {
    KeptPosition kept;
    EXPECT_EQ(kept.Of(point), point->transform()->position());
    EXPECT_EQ(kept.Of(other), other->transform()->position());
    EXPECT_EQ(kept.Of(point), point->transform()->position());
}

TEST_F(KeptTest, AComponentIsFoundAgainOnceGoneAndOnlyOnItsOwnObject) {
    ws::Ref<ws::CanvasGroup> kept;
    // A miss must not be remembered, since the same reference has to find the component added
    // below.
    EXPECT_EQ(KeptComponent(kept, point), nullptr) << "none yet";
    EXPECT_EQ(KeptComponent(kept, static_cast<ws::GameObject*>(nullptr)), nullptr);

    auto* first = point->AddComponent<ws::CanvasGroup>();
    EXPECT_EQ(KeptComponent(kept, point), first) << "one added after a miss is found";
    EXPECT_EQ(KeptComponent(kept, point), first);

    auto* elsewhere = other->AddComponent<ws::CanvasGroup>();
    // The reference still holds the point's component, which is alive but belongs to another
    // object, so being alive is not enough to reuse it.
    EXPECT_EQ(KeptComponent(kept, other), elsewhere) << "another object's own";

    auto* second = point->AddComponent<ws::CanvasGroup>();
    // The previous question left the other object's component in the reference, so this is a fresh
    // search with two candidates on the point.
    EXPECT_EQ(KeptComponent(kept, point), first) << "the first of its type, as GetComponent";
    ws::Destroy(first);
    Frame();
    EXPECT_EQ(KeptComponent(kept, point), second) << "the next one, once the kept one is gone";
}

}  // namespace
