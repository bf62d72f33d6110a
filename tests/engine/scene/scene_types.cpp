/*
 * Binds the JSON names used in scene files to the members and methods of the test components. A
 * member left out here, such as pings or marked in Kinds, cannot be set from a file and only
 * records what a call did.
 */
#include "tests/engine/scene/scene_types.h"

#include "engine/core/register.h"

namespace wstest {

void Kinds::Reflect(ws::TypeBuilder<Kinds>& t) {
    t.field("flag", &Kinds::flag)
        .field("count", &Kinds::count)
        .field("speed", &Kinds::speed)
        .field("label", &Kinds::label)
        .field("v2", &Kinds::v2)
        .field("v3", &Kinds::v3)
        .field("v4", &Kinds::v4)
        .field("turn", &Kinds::turn)
        .field("tint", &Kinds::tint)
        .field("mask", &Kinds::mask)
        .field("target", &Kinds::target)
        .field("anchor", &Kinds::anchor)
        .field("marker", &Kinds::marker)
        .field("clip", &Kinds::clip)
        .field("onClick", &Kinds::onClick)
        .field("numbers", &Kinds::numbers)
        .field("points", &Kinds::points)
        .field("path", &Kinds::path)
        .operation("Ping", &Kinds::Ping)
        .operation("Add", &Kinds::Add)
        .operation("Mark", &Kinds::Mark);
}

void LevelGoals::Reflect(ws::TypeBuilder<LevelGoals>& t) {
    t.field("hunt", &LevelGoals::hunt)
        .field("points", &LevelGoals::points)
        .field("fetched", &LevelGoals::fetched)
        .field("birds", &LevelGoals::birds)
        .field("red", &LevelGoals::red)
        .field("note", &LevelGoals::note);
}

// The SceneTest constructor calls this for every test, so registration repeats when several tests
// share a process. The strings are the "type" values that scenes use.
void RegisterTestTypes() {
    ws::RegisterCoreTypes();
    ws::RegisterType<Marker>("Marker");
    ws::RegisterType<Kinds>("Kinds");
    ws::RegisterType<LevelTimer>("LevelTimer");
    ws::RegisterType<LevelGoals>("LevelGoals");
}

}  // namespace wstest
