/*
 * Applies TYPE.FIELD=VALUE assignments to a loaded scene and checks both the changed fields and
 * the error texts. SetUp loads a fresh Arena for each test, with one Kinds on an active object and
 * one below an inactive parent, so a change that skips inactive objects would be noticed.
 */
#include <gtest/gtest.h>

#include "tests/engine/scene/scene_fixture.h"

namespace wstest {
namespace {

class SetOptionTest : public SceneTest {
protected:
    void SetUp() override {
        Write("scenes/Arena.json", R"({"objects": [
          {"name": "A", "components": [{"type": "Kinds", "count": 1}, {"type": "LevelTimer"}]},
          {"name": "Off", "active": false, "children": [
            {"name": "B", "components": [{"type": "Kinds", "count": 2}]}]}]})");
        Write("prefabs/Decoy.json", R"({"name": "Decoy", "components": [{"type": "Marker"}]})");
        ASSERT_TRUE(Load("Arena"));
    }
    std::string Set(const std::string& assignment) {
        return ws::ApplySetOption(engine_, *engine_.activeScene(), assignment);
    }
};

TEST_F(SetOptionTest, ChangesTheFieldOnEveryComponentOfTheType) {
    EXPECT_EQ(Set("Kinds.count=7"), "");
    EXPECT_EQ(Get<Kinds>("A")->count, 7);
    EXPECT_EQ(Get<Kinds>("Off/B")->count, 7);  // inactive objects too

    EXPECT_EQ(Set("LevelTimer.seconds=12.5"), "");
    EXPECT_FLOAT_EQ(Get<LevelTimer>("A")->seconds, 12.5f);

    // Bare text is a string; for a string field, so is anything JSON would read otherwise.
    EXPECT_EQ(Set("Kinds.label=hello world"), "");
    EXPECT_EQ(Get<Kinds>("A")->label, "hello world");
    // 42 alone would parse as a JSON number; the type of the field decides that it is kept as
    // text.
    EXPECT_EQ(Set("Kinds.label=42"), "");
    EXPECT_EQ(Get<Kinds>("Off/B")->label, "42");

    EXPECT_EQ(Set("Kinds.v3=[1,2,3]"), "");
    EXPECT_EQ(Get<Kinds>("A")->v3, ws::Vector3(1, 2, 3));
    EXPECT_EQ(Set("Kinds.target=Off/B"), "");
    EXPECT_EQ(Get<Kinds>("A")->target.get(), Find("Off/B"));
    // Arena mentions no prefab, so applying the option has to load Decoy itself.
    EXPECT_EQ(Set(R"(Kinds.marker={"prefab": "Decoy"})"), "");
    ASSERT_NE(Get<Kinds>("A")->marker.get(), nullptr);
    EXPECT_EQ(Get<Kinds>("A")->marker->gameObject()->scene(), &engine_.prefabScene());
}

// Runs each malformed assignment against the same scene. Messages are matched as substrings, so an
// entry may give only the start of the full error.
TEST_F(SetOptionTest, RejectsWhatCannotBeApplied) {
    struct Case {
        const char* assignment;
        const char* message;
    };
    const Case cases[] = {
        {"Kinds.count", "--set expects TYPE.FIELD=VALUE"},
        {"count=3", "--set expects TYPE.FIELD=VALUE"},
        {".count=3", "--set expects TYPE.FIELD=VALUE"},
        {"Nope.count=3", "--set: unknown component type \"Nope\""},
        {"Kinds.nope=3", "--set: Kinds has no field \"nope\""},
        {"Kinds.count=many", "--set: Kinds.count: expected an integer, got the string \"many\""},
        {"Kinds.flag=1", "--set: Kinds.flag: expected true or false"},
        {"Kinds.numbers=[1,\"x\"]", "--set: Kinds.numbers[1]: expected an integer"},
        {"Kinds.target=Nowhere", "--set: Kinds.target: no object at \"Nowhere\""},
        // A bad value is an error even where no component of the type exists.
        {"Marker.value=soon", "--set: Marker.value: expected an integer"},
    };
    for (Case c : cases) {
        std::string error = Set(c.assignment);
        EXPECT_NE(error.find(c.message), std::string::npos)
            << c.assignment << "\nexpected: " << c.message << "\n     got: " << error;
    }
    // Several cases aimed at Kinds.count, and the value from Arena must survive them all, so a
    // rejected assignment leaves the field as it was.
    EXPECT_EQ(Get<Kinds>("A")->count, 1);
}

}  // namespace
}  // namespace wstest
