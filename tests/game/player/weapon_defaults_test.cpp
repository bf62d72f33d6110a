// The creation defaults of every script on the shared skeleton, firearms and melee and fire
// weapons alike: made through the type registry, as a prefab makes them, each row the values
// that set the script apart and, in `own`, the fields only that script has.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "game/weapons/FirearmScript.h"
#include "game/weapons/Thumper.h"
#include "game/weapons/chainsaw.h"
#include "game/weapons/flashlight.h"
#include "game/weapons/knife.h"
#include "game/weapons/minigun.h"
#include "game/weapons/molotov.h"
#include "game/weapons/register.h"
#include "game/weapons/revolver.h"
#include "game/weapons/sniper.h"
#include "platform/reflect.h"

namespace wstest {
namespace {

// A row: the type name, then the values in the order of the fields below.
struct Defaults {
    const char* type;
    float recoil = 5;
    int clip = 20;  // currentammo and clipSize
    bool canfire = true;
    float speed = 1;
    float range = 100;
    float fireAnimSpeed = 1.1f;
    int ammo = 200;
    std::function<void(FirearmScript*)> own = nullptr;
};
void PrintTo(const Defaults& d, std::ostream* os) { *os << d.type; }

// Checks a field that only script T has; fails when the script made is not a T.
template <typename T>
std::function<void(FirearmScript*)> Own(std::function<void(T*)> check) {
    return [check](FirearmScript* s) {
        auto* t = dynamic_cast<T*>(s);
        ASSERT_NE(t, nullptr);
        check(t);
    };
}

const Defaults kScripts[] = {
    {"akimboShooter"},
    {"blaster"},
    {"machinegun"},
    {"minigun", 5, 20, false, 1, 100, 1.1f, 200, Own<minigun>([](minigun* m) {
         EXPECT_EQ(m->ammoToReload, 20);
         EXPECT_FLOAT_EQ(m->shotinterval, 0.2f);
         EXPECT_TRUE(m->canfire2);
     })},
    {"revolver", 10, 20, true, 1, 100, 1.1f, 200,
     Own<revolver>([](revolver* r) { EXPECT_EQ(r->bulletactivator, 6); })},
    {"shield"},
    {"shotgun"},
    {"sniper", 5, 20, true, 1, 100, 1.1f, 200,
     Own<sniper>([](sniper* s) { EXPECT_EQ(s->ammoToReload, 20); })},
    {"Thumper", 5, 2, true, 1, 100, 1.1f, 200,
     Own<Thumper>([](Thumper* t) { EXPECT_EQ(t->ammoToReload, 20); })},
    {"flamethrower", 5, 40, true, 2, 100},
    {"knife", 5, 20, true, 2, 2, 1.1f, 200, Own<knife>([](knife* k) { EXPECT_TRUE(k->isA); })},
    {"baseballbat", 5, 20, true, 2, 2},
    {"chainsaw", 5, 20, true, 1, 100, 1.0f, 200,
     Own<chainsaw>([](chainsaw* c) { EXPECT_FLOAT_EQ(c->idleAnimSpeed, 0.2f); })},
    {"flashlight", 5, 20, true, 2, 2, 1.1f, 200,
     Own<flashlight>([](flashlight* f) { EXPECT_FLOAT_EQ(f->idleAnimSpeed, 0.4f); })},
    {"molotov", 5, 1, true, 3, 100, 1.1f, 5, Own<molotov>([](molotov* m) {
         EXPECT_FLOAT_EQ(m->idleAnimSpeed, 0.4f);
         EXPECT_FLOAT_EQ(m->throwforce, 200);
     })},
};

class WeaponDefaultsTest : public ::testing::TestWithParam<Defaults> {
protected:
    WeaponDefaultsTest() { RegisterWeaponsTypes(); }
};

TEST_P(WeaponDefaultsTest, ACreatedScriptStartsWithTheFamilyDefaultsAndItsOwn) {
    const Defaults& d = GetParam();
    const ws::TypeInfo* type = ws::FindType(d.type);
    ASSERT_NE(type, nullptr) << d.type << " is not registered";
    std::unique_ptr<ws::Component> made = type->create();
    auto* f = dynamic_cast<FirearmScript*>(made.get());
    ASSERT_NE(f, nullptr) << d.type << " is not on the shared skeleton";
    // What every member of the family shares.
    EXPECT_FLOAT_EQ(f->normalFOV, 65);
    EXPECT_FLOAT_EQ(f->weaponnormalFOV, 32);
    EXPECT_FLOAT_EQ(f->runXrotation, 20);
    EXPECT_EQ(f->runposition, ws::Vector3{});
    EXPECT_FLOAT_EQ(f->aimFOV, 45);
    EXPECT_FLOAT_EQ(f->weaponaimFOV, 20);
    EXPECT_EQ(f->projectilecount, 1);
    EXPECT_FLOAT_EQ(f->inaccuracy, 0.02f);
    EXPECT_FLOAT_EQ(f->spreadNormal, 0.08f);
    EXPECT_FLOAT_EQ(f->spreadAim, 0.02f);
    EXPECT_FLOAT_EQ(f->force, 500);
    EXPECT_FLOAT_EQ(f->damage, 50);
    EXPECT_FLOAT_EQ(f->smoothdamping, 2);
    EXPECT_TRUE(f->canaim);
    EXPECT_TRUE(f->canreload);
    // What sets each apart.
    EXPECT_FLOAT_EQ(f->recoil, d.recoil);
    EXPECT_EQ(f->currentammo, d.clip);
    EXPECT_EQ(f->clipSize, d.clip);
    EXPECT_EQ(f->canfire, d.canfire);
    EXPECT_FLOAT_EQ(f->speed, d.speed);
    EXPECT_FLOAT_EQ(f->range, d.range);
    EXPECT_FLOAT_EQ(f->fireAnimSpeed, d.fireAnimSpeed);
    EXPECT_EQ(f->ammo, d.ammo);
    if (d.own) d.own(f);
}

INSTANTIATE_TEST_SUITE_P(Weapons, WeaponDefaultsTest, ::testing::ValuesIn(kScripts),
                         [](const auto& info) { return std::string(info.param.type); });

}  // namespace
}  // namespace wstest
