// The synthesised clips: every one is there by its name, sounds, stays clear of clipping,
// lasts as long as its kind of sound should, starts and ends without a click, and loops
// without a seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <thread>

#include "engine/core/engine.h"
#include "game/sounds/clip_names.h"
#include "game/sounds/game_clips.h"
#include "platform/assets.h"

namespace wstest {
namespace {

struct Span {
    float min, max;  // seconds
};

// How long each kind of sound may last.
Span Expected(const std::string& name) {
    const std::pair<const char*, Span> kinds[] = {
        {"shot_", {0.2f, 2.0f}},      {"explosion_", {1.5f, 4.0f}}, {"shell_", {0.2f, 0.8f}},
        {"step_", {0.5f, 1.6f}},      {"hurt_", {0.25f, 0.6f}},     {"bird_call", {0.3f, 1.2f}},
        {"music_", {15.0f, 60.0f}},   {"ui_", {0.05f, 0.4f}},       {"wheel_", {0.05f, 0.2f}},
        {"reload", {0.8f, 2.0f}},     {"impact_", {0.1f, 0.5f}},    {"knife_", {0.1f, 0.5f}},
        {"ambience_", {4.0f, 20.0f}},
    };
    for (const auto& [prefix, span] : kinds)
        if (name.rfind(prefix, 0) == 0) return span;
    return {0.05f, 2.0f};
}

double Rms(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s) sum += static_cast<double>(v) * v;
    return s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size()));
}

TEST(GameClips, EveryClipSoundsCleanlyForASensibleLength) {
    ws::Engine engine;
    ws::clips::RegisterGameClips();
    for (const ws::clips::ClipInfo& info : ws::clips::Catalogue()) {
        SCOPED_TRACE(info.name);
        auto clip = ws::Assets::Find<ws::AudioClip>(info.name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name, info.name);
        EXPECT_EQ(clip->channels, 1);  // mono, so that a placed source can pan it
        EXPECT_EQ(clip->frequency, 44100);
        const Span span = Expected(info.name);
        EXPECT_GE(clip->length(), span.min);
        EXPECT_LE(clip->length(), span.max);

        EXPECT_EQ(clip->samplesPerChannel(), info.frames);

        const auto& s = clip->samples();
        float peak = 0;
        bool finite = true;
        for (float v : s) {
            finite = finite && std::isfinite(v);
            peak = std::max(peak, std::fabs(v));
        }
        ASSERT_TRUE(finite);
        EXPECT_LT(peak, 0.99f);
        EXPECT_GT(peak, 0.2f);
        EXPECT_GT(Rms(s), 0.01);

        // Nothing clicks: a one-shot starts and ends at rest, a loop ends where it starts.
        if (info.loop) {
            EXPECT_LT(std::fabs(s.back() - s.front()), 0.08f);
        } else {
            EXPECT_LT(std::fabs(s.front()), 0.02f);
            EXPECT_LT(std::fabs(s.back()), 0.02f);
        }
    }
}

TEST(GameClips, NamesAreUniqueAndCoverWhatTheGameAsksFor) {
    std::map<std::string, int> seen;
    for (const auto& info : ws::clips::Catalogue()) ++seen[info.name];
    for (const auto& [name, count] : seen) EXPECT_EQ(count, 1) << name;
    // The picks that never take the first clip need a second one.
    for (const char* name : {ws::clips::kExplosion1, ws::clips::kExplosion2, ws::clips::kHurt1,
                             ws::clips::kHurt2, ws::clips::kHurt3, ws::clips::kShell1,
                             ws::clips::kShell2, ws::clips::kImpact1, ws::clips::kImpact2})
        EXPECT_TRUE(seen.contains(name)) << name;
}

TEST(GameClips, ClipsAreMadeOnceAndUnknownNamesFindNothing) {
    ws::Engine engine;
    ws::clips::RegisterGameClips();
    auto a = ws::Assets::Find<ws::AudioClip>(ws::clips::kCoin);
    EXPECT_EQ(a, ws::Assets::Find<ws::AudioClip>(ws::clips::kCoin));
    EXPECT_FALSE(ws::Assets::Find<ws::AudioClip>("no_such_clip"));
    EXPECT_FALSE(ws::clips::Synthesise("no_such_clip"));
    {
        ws::Engine other;  // another engine shares the made samples
        ws::clips::RegisterGameClips();
        EXPECT_EQ(ws::Assets::Find<ws::AudioClip>(ws::clips::kCoin), a);
    }
    // The same recipe makes the same sound.
    EXPECT_EQ(ws::clips::Synthesise(ws::clips::kShotRifle)->samples(),
              ws::clips::Synthesise(ws::clips::kShotRifle)->samples());
}

// A clip's length is known before its samples are made, so each recipe must make exactly as
// much sound as it declares: a longer one would be cut, a shorter one padded with silence.
TEST(GameClips, EveryRecipeLastsAsLongAsItDeclares) {
    for (const ws::clips::ClipInfo& info : ws::clips::Catalogue()) {
        SCOPED_TRACE(info.name);
        EXPECT_EQ(ws::clips::Synthesise(info.name)->samplesPerChannel(), info.frames);
    }
}

// Made ahead on worker threads or where first needed, a registered clip is its recipe's sound.
TEST(GameClips, PrefetchedClipsAreTheirRecipesSounds) {
    ws::Engine engine;
    ws::clips::RegisterGameClips();
    ws::clips::PrefetchGameClips();
    for (const char* name : {ws::clips::kMusicMeadow, ws::clips::kDoorMove, ws::clips::kCoin}) {
        SCOPED_TRACE(name);
        auto clip = ws::Assets::Find<ws::AudioClip>(name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->samples(), ws::clips::Synthesise(name)->samples());
    }
}

// Stopped right after the start, the workers give up the clip in hand rather than finish
// it (closing the game must not wait for the music), and a clip given up is still made
// whole, and the same, where it is needed.
TEST(GameClips, StoppedWorkersGiveUpTheClipInHandWhichIsMadeWholeWhereNeeded) {
    ws::Engine engine;
    ws::clips::RegisterGameClips();
    ws::clips::PrefetchGameClips();
    auto music = ws::Assets::Find<ws::AudioClip>(ws::clips::kMusicMeadow);
    ASSERT_TRUE(music);
    // The longest clip goes to the first worker at once.
    while (!music->samplesInTheMaking() && !music->samplesReady()) std::this_thread::yield();
    if (music->samplesReady()) GTEST_SKIP() << "an earlier test in this process waited for it";
    ws::clips::StopPrefetch();
    EXPECT_FALSE(music->samplesReady()) << "given up, not finished";
    for (const ws::clips::ClipInfo& info : ws::clips::Catalogue()) {
        SCOPED_TRACE(info.name);
        EXPECT_FALSE(ws::Assets::Find<ws::AudioClip>(info.name)->samplesInTheMaking())
            << "no worker is left";
    }
    EXPECT_EQ(music->samples(), ws::clips::Synthesise(ws::clips::kMusicMeadow)->samples());
}

}  // namespace
}  // namespace wstest
