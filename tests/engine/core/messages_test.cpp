/*
 * Sends messages by name through a chain of three objects, each holding a component that records
 * what reaches it, then reads those records to see who was called. A message travels as a string
 * and at most one argument, and the names bound in Reflect decide which method it runs. The
 * records add up within a test, so later expectations include earlier sends. The last test skips
 * the sending and calls a found operation directly, with an object reference as its argument.
 */
#include <gtest/gtest.h>

#include "fixture.h"

using namespace ws;
using wstest::EngineTest;

namespace {

class Target : public Component {
public:
    // The bound string is what a sender must use, and it need not match the method: "hitvector"
    // runs Hit and "doRetract" runs Retract.
    static void Reflect(TypeBuilder<Target>& t) {
        t.operation("Damage", &Target::Damage)
            .operation("hitvector", &Target::Hit)
            .operation("doRetract", &Target::Retract)
            .operation("pickAmmo", &Target::PickAmmo);
    }
    float damage = 0;
    Vector3 hit{};
    int retracts = 0, ammo = 0;
    void Damage(float d) { damage += d; }
    void Hit(Vector3 v) { hit = v; }
    void Retract() { ++retracts; }
    void PickAmmo(int n) { ammo += n; }
};

}  // namespace

class MessageTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterType<Target>("Target");
        root = Make("Root");
        mid = Make("Mid", root->transform());
        leaf = Make("Leaf", mid->transform());
        tr = root->AddComponent<Target>();
        tm = mid->AddComponent<Target>();
        tl = leaf->AddComponent<Target>();
    }
    GameObject *root, *mid, *leaf;
    Target *tr, *tm, *tl;
};

// Damage adds up across the sends. The first gives mid 50 alone; the upward one starts at leaf
// itself and gives 10 to each of the three, so mid ends at 50 + 10 = 60.
TEST_F(MessageTest, EachDirectionReachesItsObjects) {
    mid->SendMessage("Damage", 50.0f);
    EXPECT_EQ((std::vector<float>{tr->damage, tm->damage, tl->damage}),
              (std::vector<float>{0, 50, 0}));
    leaf->SendMessageUpwards("Damage", 10.0f);
    EXPECT_EQ((std::vector<float>{tr->damage, tm->damage, tl->damage}),
              (std::vector<float>{10, 60, 10}));
    root->BroadcastMessage("doRetract");
    EXPECT_EQ(tr->retracts + tm->retracts + tl->retracts, 3);
    leaf->SendMessage("hitvector", Vector3{1, 2, 3});
    EXPECT_EQ(tl->hit, (Vector3{1, 2, 3}));
    mid->SendMessage("pickAmmo", 5);
    EXPECT_EQ(tm->ammo, 5);
}

TEST_F(MessageTest, AnIntReachesAFloatReceiverAndNoArgumentReceiversTakeAny) {
    mid->SendMessage("Damage", 3);
    EXPECT_FLOAT_EQ(tm->damage, 3.0f);
    mid->SendMessage("doRetract", 7.0f);
    EXPECT_EQ(tm->retracts, 1);
}

// Errors are counted from a starting value, so anything logged during set-up does not matter.
// Without the option a receiver is required, and the newest log line must name the message.
TEST_F(MessageTest, AMissingRequiredReceiverIsAnErrorAndAnOptionalOneIsNot) {
    size_t before = engine.log().errors();
    mid->SendMessage("throwstuff", {}, SendMessageOptions::DontRequireReceiver);
    EXPECT_EQ(engine.log().errors(), before);
    mid->SendMessage("throwstuff");
    EXPECT_EQ(engine.log().errors(), before + 1);
    EXPECT_NE(engine.log().tail().back().find("throwstuff"), std::string::npos);
}

// The first broadcast gives root and mid 1 each and passes the inactive leaf by. With mid disabled
// as well, the second reaches root alone, hence 2 for root and still 1 for mid.
TEST_F(MessageTest, InactiveAndDisabledComponentsReceiveNothing) {
    leaf->SetActive(false);
    root->BroadcastMessage("Damage", 1.0f);
    EXPECT_FLOAT_EQ(tl->damage, 0.0f);
    tm->set_enabled(false);
    root->BroadcastMessage("Damage", 1.0f);
    EXPECT_FLOAT_EQ(tm->damage, 1.0f);
    EXPECT_FLOAT_EQ(tr->damage, 2.0f);
}

namespace {
class Panel : public Component {
public:
    static void Reflect(TypeBuilder<Panel>&) {}
    bool open = false;
};
class Menus : public Component {
public:
    static void Reflect(TypeBuilder<Menus>& t) { t.operation("Resume", &Menus::Resume); }
    void Resume(Panel* p) {
        if (p) p->open = false;
        ++resumes;
    }
    int resumes = 0;
};
}  // namespace

TEST_F(EngineTest, AnObjectArgumentReachesAComponentParameterAsThatObjectsComponent) {
    RegisterType<Menus>("Menus");
    auto* pause = Make("Pause");
    auto* panel = pause->AddComponent<Panel>();
    panel->open = true;
    auto* menus = Make("Manager")->AddComponent<Menus>();
    // The reference names the GameObject, while Resume takes a Panel pointer, so the call has to
    // find the Panel on that object. The panel closing proves that it did.
    const OperationInfo* op = menus->type()->FindOperation("Resume", Value(Ref<Object>(pause)));
    ASSERT_NE(op, nullptr);
    op->call(menus, Value(Ref<Object>(pause)));
    EXPECT_FALSE(panel->open);
    op->call(menus, Value(Ref<Object>(nullptr)));  // an unset panel is skipped by the receiver
    EXPECT_EQ(menus->resumes, 2);
}
