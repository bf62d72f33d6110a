// Object ids and typed component lookups: each lookup must give exactly what a search by
// id or a dynamic_cast over the object's components would, however often it is asked and
// whatever mix of classes it has seen before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine_access.h"
#include "fixture.h"

using namespace ws;

namespace wstest {
namespace {

// A second, non-component base placed before Component in the layout, so the component
// part and the interface part of one object sit at different addresses.
struct Marker {
    virtual ~Marker() = default;
    int mark = 7;
};

class Plain : public Component {};
class PlainChild : public Plain {};
class Marked : public Marker, public Component {};
class MarkedChild : public Marked {};
class OtherMarked : public Component, public Marker {};

// Many distinct classes, so a lookup sees more classes than its memo has places and every
// place is filled, overwritten and filled again.
template <int N>
class Many : public Component {};

template <int... N>
void AddMany(GameObject* go, std::integer_sequence<int, N...>) {
    (go->AddComponent<Many<N>>(), ...);
}

// What each lookup must agree with.
template <typename T>
T* Expected(const GameObject* go) {
    for (auto& c : go->components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->engineState(ws::EngineOnly()).destroying)
            return t;
    return nullptr;
}
template <typename T>
std::vector<T*> ExpectedAll(const GameObject* go) {
    std::vector<T*> out;
    for (auto& c : go->components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->engineState(ws::EngineOnly()).destroying)
            out.push_back(t);
    return out;
}

template <typename T>
void ExpectLookupsAgree(const std::vector<GameObject*>& objects, const char* what) {
    for (int round = 0; round < 3; ++round)
        for (GameObject* go : objects) {
            SCOPED_TRACE(std::string(what) + " on " + go->name() + ", round " +
                         std::to_string(round));
            EXPECT_EQ(go->GetComponent<T>(), Expected<T>(go));
            EXPECT_EQ(go->GetComponents<T>(), ExpectedAll<T>(go));
        }
}

}  // namespace

TEST_F(EngineTest, TypedLookupsAgreeWithACastOverEveryMixOfClasses) {
    // Each object holds another mix, in another order: hits first, last, none, several.
    std::vector<GameObject*> objects;
    auto* a = Make("A");
    a->AddComponent<Plain>();
    a->AddComponent<Marked>();
    auto* b = Make("B");
    b->AddComponent<MarkedChild>();
    b->AddComponent<PlainChild>();
    b->AddComponent<OtherMarked>();
    auto* c = Make("C");
    AddMany(c, std::make_integer_sequence<int, 40>{});
    c->AddComponent<OtherMarked>();
    auto* d = Make("D");
    d->AddComponent<Recorder>();
    objects = {a, b, c, d};

    // Interleaved, so each type's memo is read after other types' lookups filled theirs.
    for (int pass = 0; pass < 2; ++pass) {
        ExpectLookupsAgree<Plain>(objects, "Plain");
        ExpectLookupsAgree<PlainChild>(objects, "PlainChild");
        ExpectLookupsAgree<Marked>(objects, "Marked");
        ExpectLookupsAgree<Marker>(objects, "Marker");
        ExpectLookupsAgree<OtherMarked>(objects, "OtherMarked");
        ExpectLookupsAgree<Many<3>>(objects, "Many<3>");
        ExpectLookupsAgree<Many<39>>(objects, "Many<39>");
        ExpectLookupsAgree<Component>(objects, "Component");
        ExpectLookupsAgree<Recorder>(objects, "Recorder");
        ExpectLookupsAgree<Transform>(objects, "Transform");
    }

    // An interface part found through the memo is the real one: its fields read right.
    Marker* fromMarked = b->GetComponent<Marker>();
    ASSERT_NE(fromMarked, nullptr);
    EXPECT_EQ(fromMarked, static_cast<Marker*>(b->GetComponent<MarkedChild>()));
    EXPECT_EQ(fromMarked->mark, 7);
    Marker* fromOther = c->GetComponent<Marker>();
    EXPECT_EQ(fromOther, static_cast<Marker*>(c->GetComponent<OtherMarked>()));

    // A component destroyed is passed by once it goes, through the memo as on a first ask.
    Destroy(b->GetComponent<MarkedChild>());
    ExpectLookupsAgree<Marker>(objects, "Marker after a destroy");
    Frames(1);
    EXPECT_EQ(b->GetComponent<Marker>(), static_cast<Marker*>(b->GetComponent<OtherMarked>()));
    ExpectLookupsAgree<Marker>(objects, "Marker after the sweep");
    ExpectLookupsAgree<Marked>(objects, "Marked after the sweep");

    // From a component and through the subtree, the same answers.
    auto* child = Make("Child", a->transform());
    auto* deep = child->AddComponent<MarkedChild>();
    EXPECT_EQ(a->GetComponent<Plain>()->GetComponentInChildren<MarkedChild>(), deep);
    EXPECT_EQ(deep->GetComponentInParent<Plain>(), a->GetComponent<Plain>());
    EXPECT_EQ(a->GetComponentsInChildren<Marked>(),
              (std::vector<Marked*>{a->GetComponent<Marked>(), deep}));
}

TEST_F(EngineTest, IdsFindTheirObjectsAsTheTableGrowsAndSlotsAreReused) {
    // Enough objects that the table is moved several times while ids are held.
    std::vector<Ref<GameObject>> refs;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 3000; ++i) {
        objects.push_back(Make("O" + std::to_string(i)));
        refs.emplace_back(objects.back());
    }
    for (size_t i = 0; i < refs.size(); i += 97) EXPECT_EQ(refs[i].get(), objects[i]) << i;
    Ref<Transform> firstTransform = objects.front()->transform();
    EXPECT_EQ(firstTransform.get(), objects.front()->transform());

    for (size_t i = 0; i < refs.size(); i += 2) Destroy(objects[i]);
    Frames(1);
    // New objects take the freed slots; the old ids must not find them.
    std::vector<GameObject*> fresh;
    for (int i = 0; i < 1500; ++i) fresh.push_back(Make("N" + std::to_string(i)));
    for (size_t i = 0; i < refs.size(); ++i) {
        if (i % 2 == 0) EXPECT_EQ(refs[i].get(), nullptr) << i;
        else EXPECT_EQ(refs[i].get(), objects[i]) << i;
    }
    EXPECT_EQ(firstTransform.get(), nullptr);

    // Ids no object was ever given read as nothing.
    const ObjectId live = fresh.back()->id();
    for (ObjectId made : {ObjectId{}, ObjectId{0, 1}, ObjectId{live.index, live.generation + 1},
                          ObjectId{live.index + 100000, 1}, ObjectId{~0u, 1}})
        EXPECT_EQ(Ref<GameObject>::FromId(made).get(), nullptr)
            << made.index << "/" << made.generation;
    EXPECT_EQ(Ref<GameObject>::FromId(live).get(), fresh.back());
}

}  // namespace wstest
