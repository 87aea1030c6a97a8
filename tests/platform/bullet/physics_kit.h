#pragma once
// Small scenes for physics tests: a fresh engine, builders for bodies and colliders, stepping in
// physics steps, and a component that records the events it receives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/physics.h"

namespace physicstest {

using namespace platform;

/// Records every trigger and collision hook as "label:hook:other" ("-" for a destroyed other).
struct EventLog : Component {
    std::string label = "log";
    std::vector<std::string>* journal = nullptr;
    std::vector<Collision> collisions;

    void note(const char* hook, const Collider* other) {
        if (journal) journal->push_back(label + ":" + hook + ":" + (other ? other->gameObject().name() : "-"));
    }
    void onTriggerEnter(Collider& o) override { note("enter", &o); }
    void onTriggerStay(Collider& o) override { note("stay", &o); }
    void onTriggerExit(Collider* o) override { note("exit", o); }
    void onCollisionEnter(const Collision& c) override {
        note("collide", c.collider);
        collisions.push_back(c);
    }
};

class PhysicsScene : public ::testing::Test {
protected:
    void SetUp() override { registerPhysicsTypes(); }

    /// One physics step per frame.
    void steps(int n) {
        for (int i = 0; i < n; ++i) engine.frame(Clock::kFixedDeltaTime);
    }

    GameObject& object(const std::string& name, Vec3 position, GameObject* parent = nullptr) {
        GameObject& o = engine.createObject(name, parent);
        o.transform().setPosition(position);
        return o;
    }
    BoxCollider& box(GameObject& o, Vec3 size, bool trigger = false) {
        auto* b = o.addComponent<BoxCollider>();
        b->size = size;
        b->isTrigger = trigger;
        b->refresh();
        return *b;
    }
    /// A static box object.
    GameObject& staticBox(const std::string& name, Vec3 position, Vec3 size, bool trigger = false) {
        GameObject& o = object(name, position);
        box(o, size, trigger);
        return o;
    }
    /// A dynamic box body.
    Rigidbody& bodyBox(const std::string& name, Vec3 position, Vec3 size, float mass = 1.f, bool gravity = true) {
        GameObject& o = object(name, position);
        auto* rb = o.addComponent<Rigidbody>();
        rb->mass = mass;
        rb->useGravity = gravity;
        box(o, size);
        return *rb;
    }
    /// A flat static floor whose top is at y = 0.
    GameObject& floor(float size = 200.f) { return staticBox("Floor", {0, -0.5f, 0}, {size, 1, size}); }

    EventLog& log(GameObject& o, const std::string& label) {
        auto* l = o.addComponent<EventLog>();
        l->label = label;
        l->journal = &journal;
        return *l;
    }
    size_t count(const std::string& entry) const { return std::count(journal.begin(), journal.end(), entry); }

    Engine engine;
    std::vector<std::string> journal;
    PhysicsWorld& world() { return PhysicsWorld::get(); }
};

}  // namespace physicstest
