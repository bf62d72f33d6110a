// Animators: parameters, transitions on conditions and exit time, cross-fades, clocks.
#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <optional>

#include "anim_fixture.h"
#include "platform/transform.h"

namespace wstest {
namespace {

using ws::AnimatorCondition;
using ws::AnimatorParameter;
using Mode = ws::AnimatorCondition::Mode;

// Idle -> Walk when "speed" > 0.5, Walk -> Idle when "speed" < 0.1, Idle -> Jump when
// "jump", Jump -> Idle at its end; "Walk" slides the object along x.
std::shared_ptr<ws::AnimatorController> Locomotion(float fade = 0) {
    auto ctl = std::make_shared<ws::AnimatorController>();
    ctl->parameters = {{"speed", AnimatorParameter::Type::Float, 0},
                       {"jump", AnimatorParameter::Type::Bool, 0},
                       {"grounded", AnimatorParameter::Type::Bool, 1}};
    ws::AnimatorLayer layer;
    layer.name = "Base";
    ws::AnimatorStateDef idle{"Idle", nullptr, 1, 0, {}};
    ws::AnimatorStateDef walk{"Walk", Slide("walk", 1, 4, ws::WrapMode::Loop), 1, 0, {}};
    ws::AnimatorStateDef jump{"Jump", Slide("jump", 0.5f), 1, 0, {}};
    idle.transitions = {{"Walk", {{"speed", Mode::Greater, 0.5f}}, false, 1, fade},
                        {"Jump", {{"jump", Mode::IsTrue, 0}}, false, 1, 0}};
    walk.transitions = {{"Idle", {{"speed", Mode::Less, 0.1f}}, false, 1, fade}};
    jump.transitions = {{"Idle", {}, true, 1.0f, 0}};
    layer.states = {idle, walk, jump};
    ctl->layers = {layer};
    EXPECT_EQ(ctl->Validate(), "");
    return ctl;
}

class AnimatorTest : public AnimTest {
protected:
    ws::Animator* MakeAnimator(std::shared_ptr<ws::AnimatorController> ctl) {
        go = Make("Weapon");
        auto* a = go->AddComponent<ws::Animator>();
        a->controller = std::move(ctl);
        return a;
    }
    ws::GameObject* go = nullptr;
};

TEST_F(AnimatorTest, ParametersReadBackAtOnceAndUnknownOnesChangeNothing) {
    auto* a = MakeAnimator(Locomotion());
    // Defaults before anything ran, and values right after setting them.
    EXPECT_TRUE(a->GetBool("grounded"));
    a->SetBool("jump", true);
    EXPECT_TRUE(a->GetBool("jump"));
    a->SetFloat("speed", 0.25f);
    EXPECT_FLOAT_EQ(a->GetFloat("speed"), 0.25f);

    a->SetBool("nope", true);
    a->SetBool("speed", true);  // a float, not a bool
    EXPECT_FALSE(a->GetBool("nope"));
    EXPECT_FLOAT_EQ(a->GetFloat("speed"), 0.25f);
    EXPECT_FALSE(a->HasParameter("nope"));

    // An animator without a set-up answers, and does nothing.
    auto* bare = Make("Bare")->AddComponent<ws::Animator>();
    bare->SetBool("isOpen", true);
    EXPECT_FALSE(bare->GetBool("isOpen"));
    EXPECT_EQ(bare->GetCurrentStateName(0), "");
    Frames(2);
}

TEST_F(AnimatorTest, IsNameAgreesWithTheCurrentStateEverywhere) {
    auto ctl = Locomotion();
    ctl->layers[0].defaultState = "Walk";
    auto* running = MakeAnimator(ctl);
    running->SetFloat("speed", 0.0f);
    auto* jumping = MakeAnimator(ctl);
    jumping->Play("Jump");
    auto* bare = Make("Bare")->AddComponent<ws::Animator>();
    Frames(1);
    auto* late = MakeAnimator(ctl);  // not run yet: its set-up's default state

    const struct {
        const char* what;
        ws::Animator* animator;
        const char* state;
    } cases[] = {{"after a frame", running, "Idle"},
                 {"jumped to", jumping, "Jump"},
                 {"no set-up", bare, ""},
                 {"not run yet", late, "Walk"}};
    for (const auto& c : cases) {
        for (int layer : {-1, 0, 1})
            for (const char* name : {"", "Idle", "Walk", "Jump", "Wal", "Walking"}) {
                std::string expect = layer == 0 ? c.state : "";
                EXPECT_EQ(c.animator->IsName(layer, name), expect == name)
                    << c.what << ", layer " << layer << ", \"" << name << "\"";
                EXPECT_EQ(c.animator->GetCurrentStateName(layer), expect) << c.what;
            }
    }
}

TEST_F(AnimatorTest, DampedFloatApproachesItsTargetWithoutOvershoot) {
    auto* a = MakeAnimator(Locomotion());
    // As the player's body drives "speed": damping 2 s, a fixed step of 0.1.
    float last = 0;
    for (int i = 0; i < 10; ++i) {
        a->SetFloat("speed", 5.0f, 2.0f, 0.1f);
        float v = a->GetFloat("speed");
        EXPECT_GT(v, last);
        EXPECT_LT(v, 5.0f);
        last = v;
    }
    EXPECT_GT(last, 0.5f);  // a second of damping covers a real share of the way
    for (int i = 0; i < 200; ++i) a->SetFloat("speed", 5.0f, 2.0f, 0.1f);
    EXPECT_NEAR(a->GetFloat("speed"), 5.0f, 0.01f);
    EXPECT_LE(a->GetFloat("speed"), 5.0f);
    // Back down again, and no damping sets at once.
    for (int i = 0; i < 200; ++i) a->SetFloat("speed", 1.0f, 0.5f, 0.1f);
    EXPECT_NEAR(a->GetFloat("speed"), 1.0f, 0.01f);
    a->SetFloat("speed", 3.0f, 0.0f, 0.1f);
    EXPECT_FLOAT_EQ(a->GetFloat("speed"), 3.0f);
}

TEST_F(AnimatorTest, TransitionsFireOnTheirConditions) {
    struct Case {
        const char* param;
        float value;
        const char* expect;
    };
    const Case cases[] = {
        {"speed", 0.5f, "Idle"},  // not greater than 0.5
        {"speed", 0.6f, "Walk"},
        {"jump", 1.0f, "Jump"},
        {"jump", 0.0f, "Idle"},
    };
    for (const Case& c : cases) {
        auto* a = MakeAnimator(Locomotion());
        Frames(1);
        if (std::string(c.param) == "jump")
            a->SetBool(c.param, c.value != 0);
        else
            a->SetFloat(c.param, c.value);
        EXPECT_EQ(a->GetCurrentStateName(0), "Idle");  // nothing moves before the animator runs
        Frames(1);
        EXPECT_EQ(a->GetCurrentStateName(0), c.expect) << c.param << " = " << c.value;
        EXPECT_TRUE(a->IsName(0, c.expect));
    }
}

TEST_F(AnimatorTest, ExitTimeTransitionWaitsForTheStateToRunItsCourse) {
    auto* a = MakeAnimator(Locomotion());
    a->SetBool("jump", true);
    Frames(1);
    ASSERT_EQ(a->GetCurrentStateName(0), "Jump");
    a->SetBool("jump", false);
    // "Jump" lasts 0.5 s: 30 frames.
    int frames = FramesUntil([&] { return a->GetCurrentStateName(0) != "Jump"; });
    EXPECT_NEAR(frames, 30, 1);
    EXPECT_EQ(a->GetCurrentStateName(0), "Idle");
    // The state it left ended on its last pose.
    EXPECT_NEAR(go->transform()->localPosition().x, 1.0f, 1e-4f);
}

// A panel's states hold still poses (one key a track): Closed shows it at half size and a
// quarter alpha, Open poses nothing, Flash (full size for 0.5 s) leaves for Closed by its
// exit time alone.
std::shared_ptr<ws::AnimatorController> Panel(std::shared_ptr<ws::AnimationClip>& closed) {
    closed = std::make_shared<ws::AnimationClip>();
    closed->name = "closed";
    closed->AddTrack("", ws::AnimatedProperty::LocalScale).Key(0, 0.5f);
    closed->AddTrack("", ws::AnimatedProperty::Alpha).Key(0, 0.25f);
    auto ctl = std::make_shared<ws::AnimatorController>();
    ctl->parameters = {{"isOpen", AnimatorParameter::Type::Bool, 0}};
    ws::AnimatorLayer layer;
    ws::AnimatorStateDef shut{"Closed", closed, 1, 0, {}};
    ws::AnimatorStateDef open{"Open", nullptr, 1, 0, {}};
    auto flashing = std::make_shared<ws::AnimationClip>();
    flashing->name = "flash";
    flashing->length = 0.5f;
    flashing->AddTrack("", ws::AnimatedProperty::LocalScale).Key(0, 1.0f);
    ws::AnimatorStateDef flash{"Flash", flashing, 1, 0, {}};
    shut.transitions = {{"Open", {{"isOpen", Mode::IsTrue, 0}}, false, 1, 0}};
    open.transitions = {{"Flash", {{"isOpen", Mode::IsFalse, 0}}, false, 1, 0}};
    flash.transitions = {{"Closed", {}, true, 1.0f, 0}};
    layer.states = {shut, open, flash};
    ctl->layers = {layer};
    EXPECT_EQ(ctl->Validate(), "");
    return ctl;
}

// An animator holding a still pose writes nothing while the pose stands, so whatever moved
// the object, changed a key or brought another group must be undone by the next frame as a
// fresh pose would; and its transitions still fire on a parameter or at their exit time.
TEST_F(AnimatorTest, AStillPoseIsPutBackWhateverChangedItAndStillLeavesOnTime) {
    std::shared_ptr<ws::AnimationClip> closed;
    auto* a = MakeAnimator(Panel(closed));
    auto* group = go->AddComponent<FakeCanvasGroup>();
    Frames(1);
    const auto scaleX = [&] { return go->transform()->localScale().x; };
    EXPECT_FLOAT_EQ(scaleX(), 0.5f);
    EXPECT_FLOAT_EQ(group->alpha, 0.25f);

    struct Case {
        const char* name;
        std::function<void()> change;
        float scale, alpha;
    };
    FakeCanvasGroup* fresh = nullptr;
    const Case cases[] = {
        {"the object scaled", [&] { go->transform()->SetLocalScale({2, 2, 2}); }, 0.5f, 0.25f},
        {"the group faded", [&] { group->alpha = 1; }, 0.5f, 0.25f},
        {"a key changed", [&] { closed->tracks[0].keys[0].value = {0.75f, 0.75f, 0.75f, 0}; },
         0.75f, 0.25f},
        {"the group replaced", [&] {
             ws::Destroy(group);
             Frames(1);  // the old one goes at the frame's end
             fresh = go->AddComponent<FakeCanvasGroup>();
         }, 0.75f, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frames(3);  // standing still for a while
        c.change();
        Frames(1);
        EXPECT_FLOAT_EQ(scaleX(), c.scale);
        EXPECT_FLOAT_EQ((fresh ? fresh : group)->alpha, c.alpha);
    }

    a->SetBool("isOpen", true);
    Frames(1);
    EXPECT_EQ(a->GetCurrentStateName(0), "Open");
    a->SetBool("isOpen", false);
    Frames(1);
    ASSERT_EQ(a->GetCurrentStateName(0), "Flash");
    // Flash lasts 0.5 s (30 frames) and then leaves by its exit time.
    int frames = FramesUntil([&] { return a->GetCurrentStateName(0) != "Flash"; });
    EXPECT_NEAR(frames, 30, 1);
    EXPECT_EQ(a->GetCurrentStateName(0), "Closed");
}

TEST_F(AnimatorTest, CrossFadeKeepsTheOldStateCurrentAndBlendsThePose) {
    auto* a = MakeAnimator(Locomotion(0.5f));
    go->transform()->SetLocalPosition({10, 0, 0});
    a->SetFloat("speed", 1.0f);
    Frames(1);
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_EQ(a->GetCurrentStateName(0), "Idle");
    Frames(14);  // a quarter second: halfway through the fade
    float x = go->transform()->localPosition().x;
    EXPECT_LT(x, 10.0f);
    EXPECT_GT(x, 1.0f);  // "Walk" alone would be at 1 here
    Frames(16);
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_EQ(a->GetCurrentStateName(0), "Walk");
}

TEST_F(AnimatorTest, AnyStateTransitionsLeaveEveryOtherState) {
    auto ctl = Locomotion();
    ctl->parameters.push_back({"dead", AnimatorParameter::Type::Bool, 0});
    ctl->layers[0].states.push_back({"Dead", nullptr, 1, 1, {}});
    ctl->layers[0].anyState = {{"Dead", {{"dead", Mode::IsTrue, 0}}, false, 1, 0}};
    ASSERT_EQ(ctl->Validate(), "");
    auto* a = MakeAnimator(ctl);
    a->SetFloat("speed", 2);
    Frames(2);
    ASSERT_EQ(a->GetCurrentStateName(0), "Walk");
    a->SetBool("dead", true);
    Frames(1);
    EXPECT_EQ(a->GetCurrentStateName(0), "Dead");
    Frames(5);  // and it does not keep re-entering itself
    EXPECT_GT(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
}

TEST_F(AnimatorTest, UpdateModeChoosesTheClock) {
    struct Case {
        std::optional<ws::AnimatorUpdateMode> own;
        ws::AnimatorUpdateMode controller;
        bool runsWhileFrozen;
    };
    const Case cases[] = {
        {std::nullopt, ws::AnimatorUpdateMode::Normal, false},
        {std::nullopt, ws::AnimatorUpdateMode::UnscaledTime, true},
        {ws::AnimatorUpdateMode::Normal, ws::AnimatorUpdateMode::UnscaledTime, false},
        {ws::AnimatorUpdateMode::UnscaledTime, ws::AnimatorUpdateMode::Normal, true},
    };
    for (const Case& c : cases) {
        auto ctl = Locomotion();
        ctl->updateMode = c.controller;
        auto* a = MakeAnimator(ctl);
        a->updateMode = c.own;
        a->SetBool("jump", true);
        Frames(1);
        a->SetBool("jump", false);
        ws::Time::SetTimeScale(0.00001f);
        Frames(40);
        ws::Time::SetTimeScale(1);
        EXPECT_EQ(a->GetCurrentStateName(0) == "Idle", c.runsWhileFrozen);
    }
}

TEST_F(AnimatorTest, ValidateNamesWhatIsWrong) {
    struct Case {
        void (*spoil)(ws::AnimatorController&);
        const char* message;
    };
    const Case cases[] = {
        {[](ws::AnimatorController& c) { c.layers[0].states[0].transitions[0].to = "Fly"; },
         "no state \"Fly\""},
        {[](ws::AnimatorController& c) {
             c.layers[0].states[0].transitions[0].conditions[0].parameter = "height";
         },
         "no parameter \"height\""},
        {[](ws::AnimatorController& c) {
             c.layers[0].states[0].transitions[0].conditions[0].mode = Mode::IsTrue;
         },
         "is a float"},
        {[](ws::AnimatorController& c) {
             c.layers[0].states[2].transitions[0].hasExitTime = false;
         },
         "needs a condition or an exit time"},
        {[](ws::AnimatorController& c) { c.layers[0].defaultState = "Swim"; },
         "no default state \"Swim\""},
    };
    for (const Case& c : cases) {
        auto ctl = Locomotion();
        c.spoil(*ctl);
        EXPECT_THAT(ctl->Validate(), ::testing::HasSubstr(c.message));
    }
}

}  // namespace
}  // namespace wstest
