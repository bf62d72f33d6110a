// Emission, motion and collisions of one particle system.
#include <algorithm>
#include <cmath>

#include "engine/effects/effects_system.h"
#include "platform/gameobject.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/transform.h"

namespace ws {

// Copies the settings but not the live particles, the playing state or the generator, so a copy
// does not repeat the original's random numbers. A new setting must be added here as well, or
// copies lose it.
ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : Component(o),
      duration(o.duration),
      looping(o.looping),
      playOnAwake(o.playOnAwake),
      startLifetime(o.startLifetime),
      startSpeed(o.startSpeed),
      startSize(o.startSize),
      startColor(o.startColor),
      gravityModifier(o.gravityModifier),
      maxParticles(o.maxParticles),
      emissionRate(o.emissionRate),
      burstCount(o.burstCount),
      shape(o.shape),
      shapeAngle(o.shapeAngle),
      shapeRadius(o.shapeRadius),
      collision(o.collision),
      collidesWith(o.collidesWith),
      bounce(o.bounce),
      lifetimeLoss(o.lifetimeLoss) {}

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
    t.field("duration", &ParticleSystem::duration)
        .field("looping", &ParticleSystem::looping)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize)
        .field("startColor", &ParticleSystem::startColor)
        .field("gravityModifier", &ParticleSystem::gravityModifier)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("emissionRate", &ParticleSystem::emissionRate)
        .field("burstCount", &ParticleSystem::burstCount)
        .field("shape", &ParticleSystem::shape)
        .field("shapeAngle", &ParticleSystem::shapeAngle)
        .field("shapeRadius", &ParticleSystem::shapeRadius)
        .field("collision", &ParticleSystem::collision)
        .field("collidesWith", &ParticleSystem::collidesWith)
        .field("bounce", &ParticleSystem::bounce)
        .field("lifetimeLoss", &ParticleSystem::lifetimeLoss)
        .operation("Play", &ParticleSystem::Play)
        .operation("Emit", &ParticleSystem::Emit)
        .operation("Clear", &ParticleSystem::Clear);
}

void ParticleSystem::Play() {
    // A system that has stopped emitting but still has particles may be started again; those
    // particles stay.
    if (playing_ && emitting_) return;
    playing_ = emitting_ = true;
    time_ = 0;
    emitDebt_ = 0;
    // Only marked as due; the next Simulate emits it.
    burstDue_ = burstCount > 0;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = emitting_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

// A count of zero or less emits nothing, and EmitOne ignores requests beyond maxParticles.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

float ParticleSystem::NextRandom() {
    // Its own generator, seeded from the run's seed and this system: effects look the same
    // for a seed without drawing from the game's random numbers.
    if (random_ == 0) {
        uint64_t seed = Engine::current() ? Engine::current()->config().seed : 0;
        // Setting the lowest bit keeps the state from being 0, which stands for "not seeded yet".
        random_ = (seed ^ (static_cast<uint64_t>(id().index) * 0x9e3779b97f4a7c15ull)) | 1;
    }
    // The SplitMix64 generator: the state advances by a constant and the output is a scrambled
    // copy of it.
    uint64_t z = (random_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    // Keeps the top 24 bits, which a float holds exactly, so the result lies from 0 up to but not
    // including 1: 2^23 gives 0.5.
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

void ParticleSystem::EmitOne() {
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Transform* t = transform();
    if (!t) return;
    Vector3 dir, local;
    if (shape == "Sphere") {
        // A uniform direction, and a start inside the ball.
        float z = 2 * NextRandom() - 1;
        float phi = 2 * Mathf::PI * NextRandom();
        float s = std::sqrt(std::max(0.0f, 1 - z * z));
        dir = {s * std::cos(phi), s * std::sin(phi), z};
        // The cube root spreads the starts evenly over the volume: a draw of 0.5 lands at about
        // 0.79 of the radius, inside which lies half the ball.
        local = dir * (shapeRadius * std::cbrt(NextRandom()));
    } else {
        if (shape != "Cone") {
            Log::Warning("ParticleSystem on " + gameObject()->name() + ": unknown shape \"" +
                         shape + "\", using Cone");
            // Written back, so the warning is not repeated for each particle.
            shape = "Cone";
        }
        // Uniform over the cone's solid angle, from a disc at its base.
        float cosMax = std::cos(Mathf::Clamp(shapeAngle, 0.0f, 90.0f) * Mathf::Deg2Rad);
        // Equal steps in the cosine cover equal areas of the sphere. With an angle of 60 degrees
        // cosMax is 0.5, and a draw of 0.5 gives 0.75, about 41 degrees off the axis.
        float cosT = 1 - NextRandom() * (1 - cosMax);
        // Rounding could push the difference slightly below zero, where the square root is not a
        // number.
        float sinT = std::sqrt(std::max(0.0f, 1 - cosT * cosT));
        float phi = 2 * Mathf::PI * NextRandom();
        dir = {sinT * std::cos(phi), sinT * std::sin(phi), cosT};
        // The square root does for the disc's area what the cube root does for the ball.
        float r = shapeRadius * std::sqrt(NextRandom());
        float psi = 2 * Mathf::PI * NextRandom();
        local = {r * std::cos(psi), r * std::sin(psi), 0};
    }
    Particle p;
    // Particles live in world space, so moving the system later does not drag them along. The
    // start point takes on the transform's scale, the velocity only its rotation.
    p.position = t->TransformPoint(local);
    p.velocity = t->rotation() * dir * startSpeed;
    p.lifetime = std::max(0.0f, startLifetime);
    p.size = startSize;
    p.color = startColor;
    particles_.push_back(p);
}

// One step: emit, move and collide, remove the dead, then tell the receivers. Particles emitted
// here already move in this same step.
void ParticleSystem::Simulate(float dt, Vector3 gravity, const SegmentQuery& query) {
    if (playing_) {
        time_ += dt;
        if (emitting_) {
            if (burstDue_) {
                burstDue_ = false;
                Emit(burstCount);
            }
            // Carries the fraction over: a rate of 10 with a dt of 0.25 owes 2.5, emits 2 and
            // keeps 0.5, so the next step emits 3.
            emitDebt_ += std::max(0.0f, emissionRate) * dt;
            int n = static_cast<int>(emitDebt_);
            emitDebt_ -= static_cast<float>(n);
            Emit(n);
            if (time_ >= duration) {
                if (looping && duration > 0) {
                    // Keeps the overshoot, so loops do not drift: 2.1 s with a duration of 2 goes
                    // on at 0.1. A duration of 0 is kept out above, as fmod by zero is not a
                    // number.
                    time_ = std::fmod(time_, duration);
                    burstDue_ = burstCount > 0;
                } else {
                    emitting_ = false;
                }
            }
        }
    }

    // Holds Refs, because a receiver of an earlier hit may destroy what a later one names.
    struct Pending {
        Ref<GameObject> object;
        Ref<Collider> collider;
    };
    std::vector<Pending> hits;
    const bool collide = collision && query;
    const Vector3 pull = gravity * (gravityModifier * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity += pull;
        // Uses the velocity already changed by gravity, then tests the whole way to the new place,
        // so fast particles do not jump through thin walls.
        Vector3 to = p.position + p.velocity * dt;
        Hit hit;
        if (collide && query(p.position, to, collidesWith, hit)) {
            // Set slightly off the surface, so the next segment does not start on it. The rest of
            // this step's way is dropped.
            p.position = hit.point + hit.normal * 0.001f;
            Vector3 n = hit.normal;
            // Mirrors the velocity at the surface, then scales it: (3, -4, 0) on a floor with
            // normal (0, 1, 0) and bounce 0.5 becomes (1.5, 2, 0).
            p.velocity = (p.velocity - n * (2 * Vector3::Dot(p.velocity, n))) * bounce;
            // The loss is a share of the full lifetime: 0.25 of 4 s ages the particle by 1 s, and
            // 1 ends it at the first hit.
            p.age += Mathf::Clamp01(lifetimeLoss) * p.lifetime;
            if (hit.object || hit.collider) hits.push_back({hit.object, hit.collider});
        } else {
            p.position = to;
        }
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    // Playing ends once emission is over and the last particle is gone.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;

    // After the step, so that the receivers may do as they like with either object.
    Ref<GameObject> self(gameObject());
    for (const Pending& hit : hits) {
        // A receiver may have destroyed this system's own object. The loop works on locals alone,
        // not on members, for the same reason.
        if (!self) return;
        // Hits with a collider are delivered by the physics module; the rest are delivered below
        // to both objects, the struck one first.
        if (hit.collider) {
            Physics::SendParticleCollision(self.get(), hit.collider.get());
            continue;
        }
        for (GameObject* go : {hit.object.get(), self.get()}) {
            GameObject* other = go == self.get() ? hit.object.get() : self.get();
            if (!go || !other || !go->activeInHierarchy()) continue;
            // A copy of the list, since a receiver may add or remove components while it is
            // walked.
            std::vector<Ref<Component>> receivers;
            for (auto& c : go->components()) receivers.emplace_back(c.get());
            for (auto& r : receivers)
                if (r && r->isActiveAndEnabled()) r->OnParticleCollision(other);
        }
    }
}

void ParticleSystem::OnEnable() {
    if (Engine* e = Engine::current())
        if (auto* sys = e->Get<EffectsSystem>()) sys->Track(this);
    // Disabling does not stop a system, so one that was still emitting carries on from where it
    // was instead of restarting.
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    if (Engine* e = Engine::current())
        if (auto* sys = e->Get<EffectsSystem>()) sys->Untrack(this);
}

}  // namespace ws
