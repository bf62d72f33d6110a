// Players that pose only drawn frames are set aside in a headless run's undrawn frames. What
// any call on them reads, and what a drawn frame poses, must be what a player stepped every
// frame would give, to the bit.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "anim_fixture.h"
#include "platform/gameobject.h"
#include "platform/time.h"
#include "platform/transform.h"

namespace wstest {
namespace {

using ws::WrapMode;

// One thing done to both players of a pair.
struct Op {
    enum Kind { Frames, Play, Stop, Active, Scale, Speed, Draw, Copy } kind;
    int frames = 0;
    std::string clip;
    bool on = false;
    float value = 0;
};
Op Undrawn(int n) { return {Op::Frames, n, {}, false, 0}; }
Op PlayClip(std::string name) { return {Op::Play, 0, std::move(name), false, 0}; }
Op StopAll() { return {Op::Stop, 0, {}, false, 0}; }
Op SetActive(bool on) { return {Op::Active, 0, {}, on, 0}; }
Op TimeScale(float s) { return {Op::Scale, 0, {}, false, s}; }
Op Speed(std::string clip, float s) { return {Op::Speed, 0, std::move(clip), false, s}; }
Op DrawOne() { return {Op::Draw, 0, {}, false, 0}; }
Op CopyIt() { return {Op::Copy, 0, {}, false, 0}; }

struct Case {
    const char* name;
    std::vector<Op> ops;
};

class SetAsideTest : public AnimTest {
protected:
    // A player on its own object with a looping clip (the default) and one played once.
    ws::Animation* MakePlayer(const std::string& name, bool onlyWhenDrawn) {
        auto* go = Make(name);
        auto* p = go->AddComponent<ws::Animation>();
        p->onlyWhenDrawn = onlyWhenDrawn;
        p->AddClip(Slide("loop", 0.7f, 3, WrapMode::Loop));
        p->AddClip(Slide("once", 0.4f, 2, WrapMode::Once));
        p->AddClip(Slide("pingpong", 0.3f, 1, WrapMode::PingPong));
        p->Play("loop");
        return p;
    }
    // Steps a drawn frame. Where a clip plays, both players pose it alike; where none does,
    // the player for the picture still shows what it last posed in a drawn frame.
    void ExpectSamePoseOnADrawnFrame(ws::Animation& lazy, ws::Animation& ref) {
        bool playing = ref.isPlaying();
        Frames(1);
        if (playing) {
            EXPECT_EQ(lazy.transform()->localPosition(), ref.transform()->localPosition());
        }
    }
    // Both players' clocks, read straight from the states the player keeps.
    static void ExpectSameStates(const ws::Animation& lazy, const ws::Animation& ref,
                                 const std::string& where) {
        const auto& a = lazy.states();
        const auto& b = ref.states();
        ASSERT_EQ(a.size(), b.size()) << where;
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].time, b[i].time) << where << ": " << a[i].name;
            EXPECT_EQ(a[i].playing, b[i].playing) << where << ": " << a[i].name;
        }
    }
};

TEST_F(SetAsideTest, APlayerSetAsideReadsAndPosesAsOneSteppedEveryFrame) {
    const std::vector<Case> cases = {
        {"a looping clip over many frames", {Undrawn(200)}},
        {"past the frames kept before all catch up", {Undrawn(1500), DrawOne(), Undrawn(1100)}},
        {"a clip played once ends while set aside", {Undrawn(5), PlayClip("once"), Undrawn(60)}},
        {"and another is played after it",
         {Undrawn(5), PlayClip("once"), Undrawn(60), PlayClip("pingpong"), Undrawn(47)}},
        {"a looping clip at its own speed", {Speed("loop", 2.5f), Undrawn(90)}},
        {"states at their own speeds",
         {Speed("loop", 2.5f), Undrawn(90), Speed("once", 0.5f), PlayClip("once"), Undrawn(30),
          Speed("once", -1), Undrawn(2), PlayClip("once"), Undrawn(130)}},
        {"stopped and played again", {Undrawn(33), StopAll(), Undrawn(9), PlayClip("once"), Undrawn(11)}},
        {"switched off and on", {Undrawn(20), SetActive(false), Undrawn(30), SetActive(true), Undrawn(17)}},
        {"the clock scaled and frozen",
         {Undrawn(10), TimeScale(0.25f), Undrawn(40), TimeScale(0), Undrawn(10), TimeScale(3), Undrawn(21)}},
        {"drawn frames between undrawn ones", {Undrawn(25), DrawOne(), Undrawn(3), DrawOne(), Undrawn(40)}},
        {"copied while set aside", {Undrawn(45), CopyIt(), Undrawn(30)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ws::Time::SetTimeScale(1);
        system->frameDrawn = false;
        ws::Animation* lazy = MakePlayer("Bird", true);
        ws::Animation* ref = MakePlayer("Reference", false);
        bool sawSetAside = false;
        for (const Op& op : c.ops) {
            switch (op.kind) {
                case Op::Frames:
                    for (int i = 0; i < op.frames; ++i) {
                        Frames(1);
                        sawSetAside = sawSetAside || system->setAsideCount() > 0;
                    }
                    break;
                case Op::Play:
                    lazy->Play(op.clip);
                    ref->Play(op.clip);
                    break;
                case Op::Stop:
                    lazy->Stop();
                    ref->Stop();
                    break;
                case Op::Active:
                    lazy->gameObject()->SetActive(op.on);
                    ref->gameObject()->SetActive(op.on);
                    break;
                case Op::Scale:
                    ws::Time::SetTimeScale(op.value);
                    break;
                case Op::Speed:
                    lazy->State(op.clip)->speed = op.value;
                    ref->State(op.clip)->speed = op.value;
                    break;
                case Op::Draw:
                    system->frameDrawn = true;
                    ExpectSamePoseOnADrawnFrame(*lazy, *ref);
                    system->frameDrawn = false;
                    break;
                case Op::Copy: {
                    // The copies take over: each must start from its original's playback.
                    auto* lazyCopy = ws::Instantiate(lazy->gameObject());
                    auto* refCopy = ws::Instantiate(ref->gameObject());
                    ws::Destroy(lazy->gameObject());
                    ws::Destroy(ref->gameObject());
                    lazy = lazyCopy->GetComponent<ws::Animation>();
                    ref = refCopy->GetComponent<ws::Animation>();
                    break;
                }
            }
        }
        EXPECT_TRUE(sawSetAside);
        ExpectSameStates(*lazy, *ref, "at the end");
        EXPECT_EQ(lazy->isPlaying(), ref->isPlaying());
        system->frameDrawn = true;
        ExpectSamePoseOnADrawnFrame(*lazy, *ref);
        ExpectSameStates(*lazy, *ref, "after a drawn frame");
        ws::Destroy(lazy->gameObject());
        ws::Destroy(ref->gameObject());
        Frames(1);
    }
}

TEST_F(SetAsideTest, AnUndrawnPlayerLeavesThePassAndComesBackWhenItsFlagIsCleared) {
    system->frameDrawn = false;
    ws::Animation* lazy = MakePlayer("Bird", true);
    ws::Animation* ref = MakePlayer("Reference", false);
    Frames(12);
    EXPECT_EQ(system->setAsideCount(), 1u);
    EXPECT_EQ(lazy->transform()->localPosition(), ws::Vector3::zero());

    // Cleared, the flag is seen at the next call, and from then on every frame poses.
    lazy->onlyWhenDrawn = false;
    EXPECT_TRUE(lazy->isPlaying());
    EXPECT_EQ(system->setAsideCount(), 0u);
    Frames(7);
    EXPECT_EQ(lazy->transform()->localPosition(), ref->transform()->localPosition());
    EXPECT_NE(lazy->transform()->localPosition(), ws::Vector3::zero());
}

TEST_F(SetAsideTest, PlayersDestroyedOrOutlivingTheSystemAreLetGo) {
    system->frameDrawn = false;
    ws::Animation* gone = MakePlayer("Shot", true);
    MakePlayer("Flying", true);
    Frames(3);
    ASSERT_EQ(system->setAsideCount(), 2u);
    // Destroyed while set aside: the catch-up and the drawn frame skip it.
    ws::Destroy(gone->gameObject());
    Frames(1100);
    system->frameDrawn = true;
    Frames(2);
    EXPECT_EQ(system->setAsideCount(), 0u);

    // An engine torn down with players still set aside frees them cleanly.
    system->frameDrawn = false;
    Frames(3);
    EXPECT_EQ(system->setAsideCount(), 1u);
}

}  // namespace
}  // namespace wstest
