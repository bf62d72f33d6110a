// The static facades of platform/: each forwards to the current engine.
#include <cmath>
#include <cstdio>

#include "engine/core/engine.h"
#include "platform/app.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/scenes.h"
#include "platform/time.h"

namespace ws {
namespace {
// Gives game code static functions for time, random numbers, logging, scenes, the application and
// preferences, with the state itself kept in the current engine. Nearly all of them go through
// Engine::Require; logging instead checks for a current engine and has fallbacks, so it works
// without one. Values from the game are range-checked here before they reach the engine.
Clock& C() { return Engine::Require().clock(); }
}  // namespace

namespace Time {
float deltaTime() {
    Engine& e = Engine::Require();
    // Step sets this flag around each fixed step, so code shared by Update and FixedUpdate gets
    // the right step length from one call.
    return e.inFixedStep() ? e.clock().fixedDeltaTime : e.clock().deltaTime;
}
float smoothDeltaTime() { return C().smoothDeltaTime; }
float unscaledDeltaTime() { return C().unscaledDeltaTime; }
float fixedDeltaTime() { return C().fixedDeltaTime; }
float time() { return static_cast<float>(C().time); }
float timeSinceLevelLoad() {
    Engine& e = Engine::Require();
    double load = e.activeScene() ? e.activeScene()->loadTime : 0.0;
    // Subtracts in double and narrows last, which keeps small differences exact enough after hours
    // of play. Without an active scene it gives the total time.
    return static_cast<float>(e.clock().time - load);
}
float unscaledTime() { return static_cast<float>(C().unscaledTime); }
float realtimeSinceStartup() { return static_cast<float>(Engine::Require().realtimeNow()); }
float timeScale() { return C().timeScale; }
// A negative scale becomes 0, so game time can pause but never run backwards.
void SetTimeScale(float scale) { C().timeScale = scale < 0 ? 0 : scale; }
int64_t frameCount() { return C().frameCount; }
}  // namespace Time

namespace Random {
namespace {
// splitmix64: small, fast and the same on every platform.
uint64_t Next() {
    // The state belongs to the engine, so the same seed and the same order of calls give the same
    // numbers. An extra draw anywhere shifts all that follow.
    uint64_t& s = Engine::Require().randomState();
    uint64_t z = (s += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
}  // namespace

void InitState(uint64_t seed) { Engine::Require().randomState() = seed; }

int Range(int minInclusive, int maxExclusive) {
    // An empty or reversed range draws no number and leaves the sequence as it was.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first, because the span of two ints may not fit in an int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Scales the top 32 bits to the span without a division: for Range(0, 10), top bits of
    // 0x80000000 give 5. The result stays below the span, so maxExclusive never comes out.
    uint64_t r = ((Next() >> 32) * span) >> 32;
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(r));
}

float value() {
    // 24 random bits over 2^24 - 1 steps, so both 0 and 1 can come out.
    return static_cast<float>(Next() >> 40) / 16777215.0f;
}

float Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

Vector3 insideUnitSphere() {
    for (;;) {
        // Draws points in the enclosing cube until one falls in the sphere, which keeps them
        // evenly spread. About 52 percent pass, so the count of numbers used varies by call. The
        // braces fix the order x, y, z.
        Vector3 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (v.sqrMagnitude() <= 1.0f) return v;
    }
}

Vector3 onUnitSphere() {
    for (;;) {
        Vector3 v = insideUnitSphere();
        // Points within 0.01 of the centre are drawn again, since a length near 0 gives no
        // reliable direction to normalize.
        if (v.sqrMagnitude() > 1e-4f) return v.normalized();
    }
}

Vector2 insideUnitCircle() {
    for (;;) {
        Vector2 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (v.sqrMagnitude() <= 1.0f) return v;
    }
}
}  // namespace Random

namespace Log {
namespace {
void Write(std::string_view level, std::string_view line) {
    if (Engine* e = Engine::current()) {
        e->log().Write(level, line);
    } else if (LogSink* run = LogSink::RunLog()) {
        run->Write(level, line);
    } else {
        // Passes explicit lengths, because a string_view need not end in a zero byte.
        std::fprintf(stderr, "%.*s %.*s\n", static_cast<int>(level.size()), level.data(),
                     static_cast<int>(line.size()), line.data());
    }
}
}  // namespace
void Info(std::string_view line) { Write("info", line); }
void Warning(std::string_view line) { Write("warning", line); }
void Error(std::string_view line) { Write("error", line); }
}  // namespace Log

namespace Scenes {
std::string activeName() {
    SceneData* s = Engine::Require().activeScene();
    return s ? s->name : std::string();
}
int activeIndex() {
    SceneData* s = Engine::Require().activeScene();
    // -1 means either no active scene or one loaded by a name outside the scene list.
    return s ? s->buildIndex : -1;
}
int count() { return static_cast<int>(Engine::Require().sceneList().size()); }
std::string NameAt(int index) {
    const auto& list = Engine::Require().sceneList();
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)]
                                                               : std::string();
}
int IndexOf(const std::string& name) {
    const auto& list = Engine::Require().sceneList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == name) return static_cast<int>(i);
    return -1;
}
std::shared_ptr<AsyncLoad> LoadAsync(const std::string& name) {
    return Engine::Require().LoadSceneAsync(name);
}
std::shared_ptr<AsyncLoad> LoadAsync(int index) {
    std::string name = NameAt(index);
    // NameAt gives an empty name for a position out of range. The caller still gets an operation,
    // already done and failed, so it can poll without a null check.
    if (name.empty()) {
        Log::Error("Scene at position " + std::to_string(index) +
                   " couldn't be loaded: the scene list has " + std::to_string(count()) +
                   " scenes");
        auto op = std::make_shared<AsyncLoad>();
        op->failed = op->isDone = true;
        return op;
    }
    return LoadAsync(name);
}
std::shared_ptr<AsyncLoad> current() { return Engine::Require().currentLoad(); }
}  // namespace Scenes

namespace App {
void Quit() {
    Log::Info("Quit");
    Engine::Require().RequestQuit();
}
bool quitRequested() { return Engine::Require().quitRequested(); }
bool OpenURL(const std::string& url) {
    // Only web addresses leave the game; anything else could open local files or programs.
    auto starts = [&](const char* p) { return url.rfind(p, 0) == 0; };
    bool web = starts("https://") || starts("http://");
    bool clean = url.find_first_of(" \t\r\n\"'`\\<>") == std::string::npos;
    // The secure prefix alone is eight characters, so the minimum of nine refuses it with nothing
    // after it.
    if (!web || !clean || url.size() < 9) {
        Log::Warning("Refused to open '" + url + "': only http and https addresses are opened");
        return false;
    }
    Engine& e = Engine::Require();
    Log::Info("Open URL " + url);
    // With no openUrl hook set, the request is only logged and counts as accepted.
    return e.openUrl ? e.openUrl(url) : true;
}
int qualityLevel() { return Engine::Require().qualityLevel; }
void SetQualityLevel(int level) {
    Engine& e = Engine::Require();
    // Levels run from 0 to 2, so 5 is stored as 2. The hook gets the stored value, and is called
    // even when the level hasn't changed.
    e.qualityLevel = level < 0 ? 0 : (level > 2 ? 2 : level);
    if (e.onQualityChanged) e.onQualityChanged(e.qualityLevel);
}
bool isHeadless() { return Engine::Require().config().headless; }
std::string dataDir() { return Engine::Require().config().dataDir; }
}  // namespace App

namespace Prefs {
// Nothing here calls Flush; Step does so once near the end of each frame, after the frame's
// updates have made their changes.
int GetInt(const std::string& key) { return Engine::Require().prefs().GetInt(key); }
void SetInt(const std::string& key, int value) { Engine::Require().prefs().SetInt(key, value); }
std::string GetString(const std::string& key) { return Engine::Require().prefs().GetString(key); }
void SetString(const std::string& key, const std::string& value) {
    Engine::Require().prefs().SetString(key, value);
}
}  // namespace Prefs

}  // namespace ws
