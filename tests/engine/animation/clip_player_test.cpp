// The clip player: how long a clip plays, what it poses, and which clip plays.
#include <cmath>
#include <functional>
#include <ostream>

#include "anim_fixture.h"
#include "platform/transform.h"

namespace wstest {
namespace {

using ws::AnimatedProperty;
using ws::Vector3;
using ws::WrapMode;

class ClipPlayerTest : public AnimTest {};

// speed multiplies playback: 0.5 s at speed 2 is over in 0.25 s.
struct LengthCase {
    float length, speed;
};
// GoogleTest finds this by its name and prints the case in words when a test fails.
void PrintTo(const LengthCase& c, std::ostream* os) {
    *os << c.length << " s at speed " << c.speed;
}

class ClipLengthTest : public AnimTest, public ::testing::WithParamInterface<LengthCase> {};

// Counts frames until the player stops by itself and compares them with length / speed at 60
// frames a second. For 0.3 s at speed 0.5 that is 0.6 s, or 36 frames.
TEST_P(ClipLengthTest, PlaysForLengthOverSpeed) {
    const LengthCase c = GetParam();
    auto* go = Make("Gun");
    auto* anim = go->AddComponent<ws::Animation>();
    anim->AddClip(Slide("fire", c.length));
    anim->State("fire")->speed = c.speed;
    ASSERT_TRUE(anim->Play("fire"));
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_TRUE(anim->IsPlaying("fire"));

    // Gives -1 if the clip never stops, which fails the comparison below as well.
    int frames = FramesUntil([&] { return !anim->isPlaying(); });
    float expected = c.length / c.speed / kDt;
    // One frame of slack, since a length need not be a whole number of frames: 1 s at speed 1.1 is
    // about 54.5.
    EXPECT_NEAR(frames, expected, 1.0f);
    // It ends on its last pose.
    EXPECT_NEAR(go->transform()->localPosition().x, 1.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(LengthsAndSpeeds, ClipLengthTest,
                         ::testing::Values(LengthCase{1.0f, 1.0f}, LengthCase{1.0f, 1.1f},
                                           LengthCase{0.5f, 2.0f}, LengthCase{0.3f, 0.5f}));

// Samples the clip directly, with no player and no engine step, so only the track lookup and the
// interpolation are tested.
TEST_F(ClipPlayerTest, PosesChildrenByPathAndInterpolatesRotationAndAlpha) {
    auto* root = Make("Bow");
    auto* arm = Make("Arm", root->transform());
    auto* hand = Make("Hand", arm->transform());
    auto* group = root->AddComponent<FakeCanvasGroup>();
    auto clip = std::make_shared<ws::AnimationClip>();
    clip->name = "draw";
    clip->length = 1;
    // Paths are relative to the object sampled, and its own name is not part of them.
    clip->AddTrack("Arm/Hand", AnimatedProperty::LocalPosition)
        .Key(0, Vector3{0, 0, 0})
        .Key(1, Vector3{0, 2, 0});
    clip->AddTrack("Arm", AnimatedProperty::LocalRotation)
        .Key(0, Vector3{0, 0, 0})
        .Key(1, Vector3{0, 90, 0});
    clip->AddTrack("", AnimatedProperty::Alpha).Key(0, 0.0f).Key(1, 1.0f);
    // No object has this path. The track must be passed over without disturbing the others.
    clip->AddTrack("Missing/Child", AnimatedProperty::LocalScale).Key(0, 3.0f);

    // Halfway between the keys: y is 1 of 2, the turn 45 of 90 degrees, alpha 0.5.
    clip->SampleAnimation(*root, 0.5f);
    EXPECT_NEAR(hand->transform()->localPosition().y, 1.0f, 1e-5f);
    EXPECT_NEAR(arm->transform()->localEulerAngles().y, 45.0f, 1e-3f);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-5f);
    // Before the first key and after the last, the end keys hold.
    clip->SampleAnimation(*root, 7.0f);
    EXPECT_NEAR(hand->transform()->localPosition().y, 2.0f, 1e-5f);
    EXPECT_NEAR(group->alpha, 1.0f, 1e-5f);
}

// A playing clip finds the objects its tracks name as a fresh search would, frame after
// frame: through renames, a new parent, and two children of one name in either order.
TEST_F(ClipPlayerTest, TracksLandWhereTheirPathsNameThroughRenamesMovesAndNamesakes) {
    auto* dog = Make("Dog");
    auto* a = Make("Tail", dog->transform());
    auto* b = Make("Other", dog->transform());
    auto* kennel = Make("Kennel");
    auto clip = std::make_shared<ws::AnimationClip>();
    clip->name = "wag";
    clip->length = 1;
    clip->wrapMode = WrapMode::Loop;
    // Both keys hold x = 1, so whichever object is posed reads 1 at any clip time and the frame
    // count does not matter.
    clip->AddTrack("Tail", AnimatedProperty::LocalPosition)
        .Key(0, Vector3{1, 0, 0})
        .Key(1, Vector3{1, 0, 0});
    auto* anim = dog->AddComponent<ws::Animation>();
    anim->AddClip(clip);
    ASSERT_TRUE(anim->Play("wag"));

    struct Case {
        const char* name;
        std::function<void()> change;
        ws::GameObject* posed;  // null: neither
    };
    // The cases build on each other and must run in this order. After "renamed", a is "Stump" and
    // b is "Tail"; renaming a back later makes the two namesakes, of which the first sibling is
    // posed.
    const Case cases[] = {
        {"as made", [] {}, a},
        {"renamed", [&] { a->set_name("Stump"); b->set_name("Tail"); }, b},
        {"moved away", [&] { b->transform()->SetParent(kennel->transform(), false); }, nullptr},
        {"moved back", [&] { b->transform()->SetParent(dog->transform(), false); }, b},
        {"namesakes, first made first", [&] { a->set_name("Tail"); }, a},
        {"namesakes reordered", [&] { b->transform()->SetAsFirstSibling(); }, b},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The clip runs on its earlier target first, so a change has to be noticed in mid-play.
        Frames(2);
        c.change();
        // Clears the 1 left by earlier frames; otherwise an object no longer posed would still
        // look posed.
        for (ws::GameObject* g : {a, b}) g->transform()->SetLocalPosition({});
        Frames(1);
        for (ws::GameObject* g : {a, b})
            EXPECT_FLOAT_EQ(g->transform()->localPosition().x, g == c.posed ? 1.0f : 0.0f)
                << g->name();
    }
}

// Checks the time mapping by itself with WrapTime, then the player's state after it has run past
// the end.
TEST_F(ClipPlayerTest, WrapModesDecideWhatHappensAtTheEnd) {
    struct Case {
        WrapMode wrap;
        float at;           // playback seconds
        float clipTime;     // expected clip time
        bool stillPlaying;  // after running past the end
    };
    const Case cases[] = {
        {WrapMode::Once, 1.5f, 1.0f, false},
        {WrapMode::Loop, 1.25f, 0.25f, true},
        {WrapMode::PingPong, 1.25f, 0.75f, true},
        {WrapMode::ClampForever, 1.5f, 1.0f, true},
    };
    for (const Case& c : cases) {
        auto clip = Slide("c", 1.0f, 1.0f, c.wrap);
        // At 1.25 s of a 1 s clip, Loop starts over at 0.25 while PingPong is on its way back at
        // 0.75.
        EXPECT_NEAR(clip->WrapTime(c.at), c.clipTime, 1e-5f) << static_cast<int>(c.wrap);
        auto* go = Make("Prop");
        auto* anim = go->AddComponent<ws::Animation>();
        anim->Play(clip);
        // 90 frames are 1.5 s, half a clip past the end.
        Frames(90);
        EXPECT_EQ(anim->isPlaying(), c.stillPlaying) << static_cast<int>(c.wrap);
    }
}

TEST_F(ClipPlayerTest, PlayingAClipStopsTheOthersAndReplayingDoesNotRestartIt) {
    auto* dog = Make("Dog");
    auto* anim = dog->AddComponent<ws::Animation>();
    anim->animations = {Slide("run", 1.0f, 1.0f, WrapMode::Loop), Slide("idle1", 2.0f)};
    EXPECT_EQ(anim->GetClipCount(), 2);
    // An unknown name is refused and starts nothing.
    EXPECT_FALSE(anim->Play("bark"));
    EXPECT_FALSE(anim->isPlaying());

    anim->Play("run");
    Frames(15);
    // The dog calls Play("run") every frame while it runs: the clip must go on.
    for (int i = 0; i < 15; ++i) {
        anim->Play("run");
        Frames(1);
    }
    // 15 and 15 frames make 0.5 s. Had each call restarted the clip, the time would be about one
    // frame.
    EXPECT_NEAR(anim->State("run")->time, 0.5f, 1e-3f);

    anim->Play("idle1");
    EXPECT_FALSE(anim->IsPlaying("run"));
    EXPECT_TRUE(anim->IsPlaying("idle1"));
    // The clip that was pushed out is also rewound, not merely paused.
    EXPECT_FLOAT_EQ(anim->State("run")->time, 0.0f);
    anim->Stop();
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(ClipPlayerTest, DefaultClipPlaysAutomaticallyAndReplacingItPlaysTheNewOne) {
    auto* bird = Make("Bird");
    // Inactive while the default clip is assigned, so that it is the activation that starts it.
    bird->SetActive(false);
    auto* anim = bird->AddComponent<ws::Animation>();
    anim->clip = Slide("fly", 1.0f, 1.0f, WrapMode::Loop);
    bird->SetActive(true);
    EXPECT_TRUE(anim->IsPlaying("fly"));

    // A shot bird: stop, make the death clip the default, play it.
    auto die = Slide("die", 0.5f, -3.0f);
    anim->Stop();
    anim->clip = die;
    // Play without a name takes the clip field, so the new default needs no AddClip.
    ASSERT_TRUE(anim->Play());
    EXPECT_TRUE(anim->IsPlaying("die"));
    EXPECT_FALSE(anim->IsPlaying("fly"));
    // 40 frames are about 0.67 s, enough for the 0.5 s clip to finish and leave its last pose.
    Frames(40);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_NEAR(bird->transform()->localPosition().x, -3.0f, 1e-4f);
}

TEST_F(ClipPlayerTest, RunsOnTheScaledClockAndNotWhileInactive) {
    auto* go = Make("Gun");
    auto* anim = go->AddComponent<ws::Animation>();
    anim->Play(Slide("reload", 1.0f));
    // At scale 0 the clip stays playing but its time stands still.
    ws::Time::SetTimeScale(0);
    Frames(120);
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_FLOAT_EQ(anim->State("reload")->time, 0.0f);

    // The clock runs again before the object is switched off, so only inactivity can hold the time
    // at 0 here.
    ws::Time::SetTimeScale(1);
    go->SetActive(false);
    Frames(120);
    EXPECT_FLOAT_EQ(anim->State("reload")->time, 0.0f);
    go->SetActive(true);
    // Nothing was used up while frozen or inactive, so nearly all of the 60 frames must remain.
    // The -1 for never stopping fails this too.
    EXPECT_GT(FramesUntil([&] { return !anim->isPlaying(); }), 55);
}

TEST_F(ClipPlayerTest, APlayerForThePictureOnlyPosesDrawnFramesAndKeepsTime) {
    auto* wing = Make("Wing");
    auto* anim = wing->AddComponent<ws::Animation>();
    anim->onlyWhenDrawn = true;
    anim->Play(Slide("beat", 1.0f, 2.0f, ws::WrapMode::Loop));
    // The control: with onlyWhenDrawn left alone, a player poses in undrawn frames as well.
    auto* always = Make("Gun")->AddComponent<ws::Animation>();
    always->Play(Slide("recoil", 1.0f, 2.0f, ws::WrapMode::Loop));
    system->frameDrawn = false;  // a headless run
    Frames(30);
    EXPECT_EQ(wing->transform()->localPosition(), ws::Vector3::zero());
    // The time moves on although no pose was written.
    EXPECT_NEAR(anim->State("beat")->time, 0.5f, 1e-3f);
    EXPECT_NEAR(always->transform()->localPosition().x, 1.0f, 0.01f);
    system->frameDrawn = true;  // the frame of a screenshot
    Frames(1);
    // The first drawn frame shows the pose for all 31 frames passed, 2 * 31 / 60 or about 1.03,
    // rather than starting from 0.
    EXPECT_NEAR(wing->transform()->localPosition().x, 2.0f * (31.0f / 60.0f), 0.01f);
}

TEST_F(ClipPlayerTest, ProceduralMotionGetsTheWrappedClipTime) {
    auto* go = Make("Sway");
    auto clip = std::make_shared<ws::AnimationClip>();
    clip->name = "sway";
    clip->length = 1;
    clip->wrapMode = WrapMode::Loop;
    // z carries the time exactly as received and x a sine of it, so both the wrapping and the
    // motion can be read from the position.
    clip->procedural = [](ws::GameObject& target, float t) {
        target.transform()->SetLocalPosition({std::sin(t * 2 * ws::Mathf::PI), 0, t});
    };
    auto* anim = go->AddComponent<ws::Animation>();
    anim->Play(clip);
    // Wrapped by the 1 s length, 1.25 s becomes 0.25, where the sine is at its peak of 1.
    Frames(75);  // 1.25 s
    EXPECT_NEAR(go->transform()->localPosition().z, 0.25f, 1e-3f);
    EXPECT_NEAR(go->transform()->localPosition().x, 1.0f, 1e-3f);
}

}  // namespace
}  // namespace wstest
