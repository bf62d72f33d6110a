// Particle systems: emitters that send out particles at a rate or in bursts, from a cone
// or a sphere, and move them (speed, gravity) until their lifetime runs out. They are
// simulated on the scaled clock, with or without a window; the renderer draws the live
// particles. With collisions on, a particle that meets the world tells both sides through
// OnParticleCollision: the hit object's components (and its body's) get the emitter's
// object, and the emitter's components get the hit object.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace ws {

struct Particle {
    Vector3 position;  // world space
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;
    Color color;
};

class ParticleSystem : public Component {
public:
    ParticleSystem() = default;
    // A copy (a clone of a template) starts with no particles and not playing.
    ParticleSystem(const ParticleSystem& o);
    static void Reflect(TypeBuilder<ParticleSystem>& t);

    // Main
    float duration = 5;  // seconds of one emission cycle
    bool looping = true;
    bool playOnAwake = true;
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor;
    float gravityModifier = 0;  // times the world's gravity
    int maxParticles = 1000;
    // Emission
    float emissionRate = 10;  // particles per second while playing
    int burstCount = 0;       // particles at the start of each cycle
    // Shape: "Cone" (around the object's forward axis) or "Sphere"
    std::string shape = "Cone";
    float shapeAngle = 25;  // cone half-angle, degrees
    float shapeRadius = 1;  // where particles start: the cone's base, or the sphere
    // Collisions
    bool collision = false;
    LayerMask collidesWith;
    float bounce = 0;        // share of the speed kept off the surface
    float lifetimeLoss = 1;  // share of the lifetime a hit takes (1: the particle dies)

    void Play();
    // Stops emitting; the live particles play out (or vanish, with `clear`).
    void Stop(bool clear = false);
    void Clear();
    // Sends out `count` particles now, playing or not.
    void Emit(int count);
    // Playing: started and not yet stopped, or a finished cycle with particles still alive.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    float time() const { return time_; }  // seconds into the current cycle

    void OnEnable() override;
    void OnDisable() override;

    // Engine side. A hit of a particle's step against the world.
    struct Hit {
        Vector3 point;
        Vector3 normal;  // facing the particle
        GameObject* object = nullptr;
        Collider* collider = nullptr;  // set by the physics query: the physics module delivers
    };
    // Casts the segment from `from` to `to` against the colliders of `mask`; fills `hit`
    // with the first one met.
    using SegmentQuery = std::function<bool(Vector3 from, Vector3 to, LayerMask mask, Hit& hit)>;
    // Moves the simulation on by `dt` scaled seconds under `gravity`; an empty query means
    // there is no world to meet.
    void Simulate(float dt, Vector3 gravity, const SegmentQuery& query);

private:
    void EmitOne();
    float NextRandom();  // 0..1

    std::vector<Particle> particles_;
    float time_ = 0;
    float emitDebt_ = 0;
    bool playing_ = false, emitting_ = false, burstDue_ = false;
    uint64_t random_ = 0;
};

}  // namespace ws
