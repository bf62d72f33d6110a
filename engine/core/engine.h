// The engine context: the object table, the loaded scenes, the clocks, the frame loop and
// the subsystems (physics, animation, audio, UI, input, render...) that plug into it.
// The platform/ facades (ws::Time, ws::Prefs, GameObject::Find...) forward to the current
// engine; a test makes its own Engine, so tests never share state.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/log_sink.h"
#include "platform/gameobject.h"
#include "platform/prefs.h"
#include "platform/routine.h"
#include "platform/scenes.h"

namespace ws {

// One loaded scene (or the persistent set, or the prefab library).
struct SceneData {
    std::string name;
    int buildIndex = -1;
    bool live = false;  // live scenes' objects get callbacks and are found by name
    std::vector<GameObject*> roots;
    double loadTime = 0;  // scaled time at which it became active
};

// A module's share of the frame. Each hook runs for every subsystem in the order they were
// added. The numbers are the frame phases.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual void PollEvents() {}                   // (1) platform events -> input state
    virtual void UiEvents() {}                     // (2) pointer events -> UI callbacks
    virtual void FixedStep(float /*dt*/) {}        // (4) after the components' FixedUpdate
    virtual void Animate() {}                      // (9) after LateUpdate
    virtual void EndFrame() {}                     // (10) after destroys and a scene switch
    virtual void Render() {}                       // (11)
    virtual void OnSceneSwitched(SceneData& /*active*/) {}  // a new scene just went live
};

// Builds a scene's objects, a slice per call, so that the loading screen can show progress.
class SceneBuild {
public:
    virtual ~SceneBuild() = default;
    // Does some work; returns progress in 0..1. At 1 the staging scene is complete.
    virtual float Advance() = 0;
    // Non-empty when the scene data was rejected: the load is abandoned.
    virtual const std::string& error() const = 0;
};

class SceneSource {
public:
    virtual ~SceneSource() = default;
    virtual std::unique_ptr<SceneBuild> Begin(const std::string& name, SceneData& staging) = 0;
};

struct EngineConfig {
    bool headless = true;
    uint64_t seed = 0;
    std::string dataDir;
};

struct Clock {
    float deltaTime = 0, unscaledDeltaTime = 0, smoothDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    double time = 0, unscaledTime = 0, realtime = 0;
    float timeScale = 1;
    int64_t frameCount = 0;
    double fixedAccumulator = 0;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;

    // The engine the facades talk to (the most recently made one that still lives).
    static Engine* current();
    static Engine& Require();
    // Makes `e` the current engine and returns the one that was.
    static Engine* SwapCurrent(Engine* e);

    const EngineConfig& config() const { return config_; }
    LogSink& log() { return log_; }
    Clock& clock() { return clock_; }
    uint64_t& randomState() { return random_; }
    // Starts every draw of the run from `seed`: the game's random numbers and the seed the
    // effects read when they first emit. A built scene can be played with any seed this way.
    void Reseed(uint64_t seed) {
        random_ = seed;
        config_.seed = seed;
    }

    // Subsystems, found by their concrete type.
    template <typename T>
    T* Add(std::unique_ptr<T> s) {
        T* raw = s.get();
        byType_[std::type_index(typeid(T))] = raw;
        subsystems_.push_back(std::move(s));
        ++subsystemAdds_;
        return raw;
    }
    // Asked many times a frame (every query finds its world this way): the last answer for
    // each type is kept until another engine asks or a subsystem is added.
    template <typename T>
    T* Get() const {
        struct Last {
            uint64_t engine = 0, adds = 0;
            T* found = nullptr;
        };
        static thread_local Last last;
        if (last.engine == serial_ && last.adds == subsystemAdds_) return last.found;
        auto it = byType_.find(std::type_index(typeid(T)));
        T* found = it == byType_.end() ? nullptr : static_cast<T*>(it->second);
        last = {serial_, subsystemAdds_, found};
        return found;
    }

    void SetPrefs(std::unique_ptr<PrefsStore> p);
    PrefsStore& prefs();

    // --- scenes ---
    void SetSceneList(std::vector<std::string> names) { sceneList_ = std::move(names); }
    const std::vector<std::string>& sceneList() const { return sceneList_; }
    void SetSceneSource(SceneSource* s) { sceneSource_ = s; }
    SceneSource* sceneSource() const { return sceneSource_; }
    // Runs after a scene's objects are built, before any of them wakes (e.g. --set).
    std::function<void(SceneData&)> onSceneBuilt;
    SceneData* activeScene() const { return active_.get(); }
    SceneData& persistentScene() { return *persistent_; }
    SceneData& prefabScene() { return *prefabs_; }
    std::shared_ptr<AsyncLoad> LoadSceneAsync(const std::string& name);
    std::shared_ptr<AsyncLoad> currentLoad() const { return load_ ? load_->op : nullptr; }
    // Loads at once (start-up, tests): builds, switches and wakes the scene. False on error.
    bool LoadSceneNow(const std::string& name, std::string* error = nullptr);

    // --- objects ---
    // Creates an object in `scene` (default: the active scene) under `parent`. Objects of a
    // live scene wake at once when active; others wait until their scene goes live.
    GameObject* CreateObject(std::string name, Transform* parent = nullptr,
                             SceneData* scene = nullptr);
    // Copies a subtree. With a pose, the copy is placed there in world space; without, it
    // keeps its local pose under `parent`.
    GameObject* Clone(const GameObject* original, Transform* parent, SceneData* scene,
                      const Vector3* position = nullptr, const Quaternion* rotation = nullptr);
    void ScheduleDestroy(Object* obj, float delay);
    void MoveToPersistent(GameObject* go);
    void ForEachLiveObject(const std::function<void(GameObject*)>& fn) const;
    // The active objects of the live scenes in scene order, skipping inactive subtrees
    // whole; stops when `fn` returns true and returns that object. `fn` must not change
    // the hierarchy.
    GameObject* FindActiveObject(const std::function<bool(GameObject*)>& fn) const;
    // The active objects with a tag, in the order they took it, until `fn` returns true.
    // Objects keep their place in a per-tag list, so a search never walks the scene (but
    // for "Untagged", which it does walk).
    void ForEachTagged(std::string_view tag, const std::function<bool(GameObject*)>& fn);
    void Retagged(GameObject* go, const std::string& oldTag);
    // Cameras whose OnEnable has run, in that order: Camera::main looks here instead of
    // walking the scene, several times a frame.
    void CameraEnabled(ObjectId camera);
    void CameraDisabled(ObjectId camera);
    const std::vector<ObjectId>& enabledCameras() const { return cameras_; }
    // Camera::main's last answer, kept while no camera was switched on or off, no active
    // flag, parent or destroy changed anything (a camera's isActiveAndEnabled) and no tag
    // changed.
    struct MainCameraMemo {
        uint64_t cameras = 0, hierarchy = 0, tags = 0;
        ObjectId answer{};
    };
    MainCameraMemo& mainCameraMemo() { return mainCamera_; }
    uint64_t camerasSerial() const { return camerasSerial_; }
    size_t objectCount() const { return objects_.size(); }

    // Lifecycle plumbing used by GameObject/Component.
    void OnBecameActive(GameObject* go);
    void OnBecameInactive(GameObject* go);
    void OnComponentAdded(Component* c);
    void OnComponentEnabledChanged(Component* c);
    // Moves a transform under a new parent (nullptr: a root of its scene) in the hierarchy
    // lists only; poses and activation are the caller's.
    void Reparent(Transform* t, Transform* newParent);
    int RootIndex(const GameObject* go) const;
    void SetRootIndex(GameObject* go, int index);

    // --- timed calls and routines ---
    using InvokeKey = std::array<char, 24>;
    void AddTimedCall(Component* owner, InvokeKey key, std::function<void()> fn, float delay,
                      float rate);
    bool HasTimedCall(const Component* owner, const InvokeKey* key) const;
    void CancelTimedCalls(const Component* owner, const InvokeKey* key);
    RoutineHandle StartRoutine(Component* owner, Routine r);
    void StopRoutine(const Component* owner, RoutineHandle h);
    void StopRoutines(const Component* owner);
    size_t routineCount() const { return routines_.size(); }

    // --- the frame ---
    // One whole frame with the given unscaled step (the real frame time, or the fixed
    // headless step). Real time advances by the same step unless a real clock is set.
    void Step(float unscaledDt);
    void SetRealClock(std::function<double()> clock) { realClock_ = std::move(clock); }
    double realtimeNow() const;
    bool inFixedStep() const { return inFixedStep_; }
    bool quitRequested() const { return quit_; }
    void RequestQuit() { quit_ = true; }
    int qualityLevel = 2;
    // Told of each quality change, so the choice can be kept for the next run.
    std::function<void(int)> onQualityChanged;
    std::function<bool(const std::string&)> openUrl;

private:
    struct PendingLoad {
        std::shared_ptr<AsyncLoad> op;
        std::unique_ptr<SceneData> staging;
        std::unique_ptr<SceneBuild> build;
    };
    struct TimedCall {
        ObjectId owner;
        InvokeKey key;
        std::function<void()> fn;
        double at;
        float rate;  // < 0: once
        uint64_t order;
    };
    struct RoutineEntry {
        ObjectId owner;
        uint64_t serial;
        Routine::Handle handle;
        bool running = false, stopped = false;
    };
    struct PendingDestroy {
        ObjectId id;
        double at;
    };

    void WakeComponent(Component* c);
    void Attach(GameObject* go, std::unique_ptr<Component> c, const TypeInfo* type);
    GameObject* NewObject(std::string name, SceneData* scene);
    GameObject* CloneTree(const GameObject* src, SceneData* scene,
                          std::unordered_map<uint32_t, ObjectId>& map);
    void RunUpdates(int which);
    void RunStarts();
    void RunTimedCalls();
    void RunRoutines();
    void ProcessDestroys();
    void DestroyNow(Object* obj);
    void DestroyObjectTree(GameObject* go);
    void DestroyComponent(Component* c, bool ownerGoing);
    void Sweep();
    void AdvanceLoad();
    void SwitchTo(std::unique_ptr<SceneData> staging);
    void TearDownScene(SceneData& scene);
    void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) const;

    EngineConfig config_;
    Engine* previous_ = nullptr;
    LogSink log_;
    Clock clock_;
    uint64_t random_ = 0;
    std::unique_ptr<PrefsStore> prefs_;
    std::vector<std::unique_ptr<Subsystem>> subsystems_;
    std::unordered_map<std::type_index, Subsystem*> byType_;
    uint64_t subsystemAdds_ = 0;
    const uint64_t serial_ = NextSerial();  // never 0, never shared by two engines of a run
    static uint64_t NextSerial();

    std::vector<std::string> sceneList_;
    SceneSource* sceneSource_ = nullptr;
    std::unique_ptr<SceneData> active_, persistent_, prefabs_;
    std::unique_ptr<PendingLoad> load_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    // Enabled components of active objects whose class has Update, LateUpdate or
    // FixedUpdate, in the order they first woke: one list per pass (0 Update, 1 LateUpdate,
    // 2 FixedUpdate), holding only the components whose class takes part in it. Ids, not
    // pointers: an entry whose component died reads as null until swept. One switched off
    // leaves its lists before the next pass and one switched back on returns to its places,
    // so what is off costs nothing a frame.
    struct Behaviour {
        ObjectId id;
        uint64_t order;
    };
    static uint8_t PassesOf(const TypeInfo* t) {
        return t ? static_cast<uint8_t>((t->hasUpdate ? 1 : 0) | (t->hasLateUpdate ? 2 : 0) |
                                        (t->hasFixedUpdate ? 4 : 0))
                 : 0;
    }
    static constexpr int kPasses = 3;
    std::array<std::vector<Behaviour>, kPasses> behaviours_;
    std::vector<ObjectId> relist_;  // switched back on since the last pass
    bool behavioursOff_ = false;    // a listed one was switched off since the last pass
    uint64_t wakeSerial_ = 0;
    void Disabled(Component* c);
    void SettleBehaviours();
    std::vector<ObjectId> startQueue_;
    std::vector<ObjectId> cameras_;
    uint64_t camerasSerial_ = 1;  // moves on whenever a camera is switched on or off
    MainCameraMemo mainCamera_;
    // Tag -> the objects that took it, by id; an entry whose object died or was retagged
    // is dropped when a search meets it.
    std::map<std::string, std::vector<ObjectId>, std::less<>> tagged_;
    bool inFixedStep_ = false;
    std::vector<TimedCall> timed_;
    uint64_t timedOrder_ = 0;
    std::vector<RoutineEntry> routines_;
    uint64_t routineSerial_ = 0;
    std::vector<PendingDestroy> destroys_;
    bool needsSweep_ = false;
    bool quit_ = false;
    std::function<double()> realClock_;
};

}  // namespace ws
