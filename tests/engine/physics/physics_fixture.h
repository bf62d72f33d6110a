// A small engine with a physics world, and helpers to put shapes in it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "platform/physics.h"
#include "platform/transform.h"

namespace ws::test {

// Gives each test its own engine with a physics world in it, so shapes made by the helpers can be
// queried at once or moved on by stepping. Box and Ball build on Object and return the component,
// whose fields a test can still change before it queries or steps. Recorder is a component that
// notes the contact callbacks its object receives.
class PhysicsTest : public ::testing::Test {
protected:
    Engine engine;
    // Must stay declared after engine: members are initialised in order, and this one calls
    // engine.Add.
    PhysicsWorld* world = engine.Add(std::make_unique<PhysicsWorld>());

    // The position is in world space even under a parent: a child made at (0, 0, 10) below a
    // parent there sits at z = 10, not 20.
    GameObject* Object(const std::string& name, Vector3 position, Transform* parent = nullptr) {
        GameObject* go = engine.CreateObject(name, parent);
        go->transform()->SetPosition(position);
        return go;
    }
    BoxCollider* Box(const std::string& name, Vector3 position, Vector3 size = {1, 1, 1},
                     int layer = 0) {
        GameObject* go = Object(name, position);
        go->set_layer(layer);
        auto* box = go->AddComponent<BoxCollider>();
        box->size = size;
        return box;
    }
    // A dynamic ball; gravity off unless asked.
    Rigidbody* Ball(const std::string& name, Vector3 position, float radius = 0.5f,
                    bool gravity = false) {
        GameObject* go = Object(name, position);
        go->AddComponent<SphereCollider>()->radius = radius;
        auto* rb = go->AddComponent<Rigidbody>();
        rb->useGravity = gravity;
        return rb;
    }
    void Run(float seconds, float dt = 1.0f / 60.0f) {
        // The small slack keeps rounding in t from adding a step at the end: Run(0.5, 0.25) steps
        // at t = 0 and 0.25, then stops. dt must be positive or t never advances.
        for (float t = 0; t < seconds - 1e-6f; t += dt) engine.Step(dt);
    }
    // Exactly one physics step.
    void FixedStep() { engine.Step(engine.clock().fixedDeltaTime); }
};

// Writes every contact callback it hears as "<event> <other object>".
class Recorder : public Component {
public:
    std::vector<std::string> log;
    // Filled by OnCollisionEnter alone, so its indices don't match those of log once other events
    // arrive.
    std::vector<Collision> collisions;
    void OnCollisionEnter(const Collision& c) override {
        log.push_back("collision " + c.gameObject->name());
        collisions.push_back(c);
    }
    void OnTriggerEnter(Collider* c) override { log.push_back("enter " + c->gameObject()->name()); }
    void OnTriggerStay(Collider* c) override { log.push_back("stay " + c->gameObject()->name()); }
    void OnTriggerExit(Collider* c) override { log.push_back("exit " + c->gameObject()->name()); }
    void OnParticleCollision(GameObject* go) override { log.push_back("particle " + go->name()); }
};

}  // namespace ws::test
