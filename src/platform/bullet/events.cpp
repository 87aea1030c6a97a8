// Trigger and contact events: found in the step's contact manifolds, dispatched after the step.
#include <algorithm>

#include "platform/bullet/convert.h"
#include "platform/bullet/records.h"

namespace platform {

using namespace physics_detail;
using Key = PairTracker::Key;

namespace {

/// One side of an event, held strongly while the hooks run.
struct Side {
    std::shared_ptr<Component> collider, body;
    Collider* get() const { return static_cast<Collider*>(collider.get()); }
    /// Still registered with the world (a hook may have disabled it meanwhile).
    bool live() const { return collider && !collider->isDestroyed() && Access::rec(*get()); }
};

Side sideOf(const ColliderRec& r) { return {r.weak.lock(), r.owner ? r.owner->weak.lock() : nullptr}; }

struct TriggerEvent {
    Side trigger, other;
    bool tellTrigger = true, tellOther = true;  ///< a trigger hears another trigger only if it asked
};

struct ContactEvent {
    Key key = 0;
    Side a, b;
    std::vector<ContactPoint> contacts;  ///< as seen from a
    Vec3 relativeVelocity;               ///< a minus b
};

/// Runs `fn` on every component of the side's collider object and of its body's object.
template <class Fn>
void deliver(const Side& to, const char* hook, Fn&& fn) {
    Collider* c = to.get();
    if (!c || c->isDestroyed()) return;
    GameObject* objects[2] = {&c->gameObject(), to.body ? &to.body->gameObject() : nullptr};
    if (objects[1] == objects[0]) objects[1] = nullptr;
    for (GameObject* o : objects) {
        if (!o || o->isDestroyed() || !o->activeInHierarchy()) continue;
        auto components = o->components();  // a hook may add or remove components
        for (auto& comp : components) {
            if (comp->isDestroyed()) continue;
            Engine::guarded(comp.get(), hook, [&] { fn(*comp); });
        }
    }
}

Collision collisionFor(const Side& self, const Side& other, std::vector<ContactPoint> contacts, Vec3 rel) {
    Collision col;
    col.collider = other.get();
    col.rigidbody = static_cast<Rigidbody*>(other.body.get());
    col.gameObject = other.get() ? &other.get()->gameObject() : nullptr;
    col.thisCollider = self.get();
    col.contacts = std::move(contacts);
    col.relativeVelocity = rel;
    return col;
}

void dispatchExit(const TriggerEvent& e) {
    Collider* other = e.other.get() && !e.other.get()->isDestroyed() ? e.other.get() : nullptr;
    Collider* trigger = e.trigger.get() && !e.trigger.get()->isDestroyed() ? e.trigger.get() : nullptr;
    if (e.tellTrigger) deliver(e.trigger, "onTriggerExit", [&](Component& c) { c.onTriggerExit(other); });
    if (e.tellOther) deliver(e.other, "onTriggerExit", [&](Component& c) { c.onTriggerExit(trigger); });
}

/// Who hears a pair of a trigger and another collider: both, unless both are triggers; then each
/// trigger that asked to hear triggers.
void whoHears(const ColliderRec& t, const ColliderRec& o, bool& tellT, bool& tellO) {
    const bool both = t.trigger && o.trigger;
    tellT = !both || t.hears;
    tellO = !both || o.hears;
}

}  // namespace

void PhysicsWorld::Impl::queueRemovalExits(ColliderRec& r) {
    for (Key k : triggerPairs.removeId(r.id)) {
        auto t = byId.find(PairTracker::first(k));
        auto o = byId.find(PairTracker::second(k));
        RemovalExit e;
        if (t != byId.end() && o != byId.end()) whoHears(*t->second, *o->second, e.tellA, e.tellB);
        if (t != byId.end()) {
            e.a = t->second->weak;
            if (t->second->owner) e.aBody = t->second->owner->weak;
        }
        if (o != byId.end()) {
            e.b = o->second->weak;
            if (o->second->owner) e.bBody = o->second->owner->weak;
        }
        removalExits.push_back(std::move(e));
    }
}

namespace {

/// The Bullet object a solid collider's points are kept in: its body's, or its own when static.
const btCollisionObject* objectOf(const ColliderRec& r) {
    if (r.owner) return r.owner->body.get();
    return r.object.get();
}

}  // namespace

void PhysicsWorld::Impl::releaseSeparatedContacts() {
    for (auto it = contactAnchors.begin(); it != contactAnchors.end();) {
        const Key k = it->first;
        const ContactAnchor& anchor = it->second;
        if (contactPairs.touchedLastStep(k)) {
            ++it;
            continue;
        }
        bool apart = !contactPairs.lingers(k);  // the grace ran out, or a collider left
        if (!apart) {
            auto a = byId.find(anchor.idA);
            auto b = byId.find(anchor.idB);
            const btCollisionObject* oa = a != byId.end() ? objectOf(*a->second) : nullptr;
            const btCollisionObject* ob = b != byId.end() ? objectOf(*b->second) : nullptr;
            if (!oa || !ob) {
                apart = true;
            } else {
                const btVector3 pa = oa->getWorldTransform() * anchor.localA;
                const btVector3 pb = ob->getWorldTransform() * anchor.localB;
                const btVector3 n = ob->getWorldTransform().getBasis() * anchor.normalB;
                apart = (pa - pb).dot(n) > kContactApartMetres;
            }
            if (apart) contactPairs.release(k);
        }
        if (apart) it = contactAnchors.erase(it);
        else ++it;
    }
}

void PhysicsWorld::Impl::scanAndDispatch() {
    releaseSeparatedContacts();
    std::vector<ContactEvent> began;
    const int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btManifoldPoint& p0 = m->getContactPoint(0);
        ColliderRec* a = colliderOf(m->getBody0(), p0.m_index0);
        ColliderRec* b = colliderOf(m->getBody1(), p0.m_index1);
        if (!a || !b || a == b) continue;
        if (a->trigger || b->trigger) {
            // Two triggers meet only where one hears triggers (the broadphase masks see to it).
            if (a->trigger && b->trigger && !a->hears && !b->hears) continue;
            bool overlap = false;
            for (int j = 0; j < points && !overlap; ++j) overlap = m->getContactPoint(j).getDistance() < 0.f;
            if (!overlap) continue;
            if (a->trigger && b->trigger) {
                triggerPairs.mark(PairTracker::unordered(a->id, b->id));
                continue;
            }
            ColliderRec* t = a->trigger ? a : b;
            ColliderRec* o = a->trigger ? b : a;
            triggerPairs.mark(PairTracker::ordered(t->id, o->id));
            continue;
        }
        // Solid pair: any point kept by the manifold counts as touching. Bullet keeps points up to a
        // small separation, so a resting or pushing contact does not flicker from step to step.
        Key k = PairTracker::unordered(a->id, b->id);
        contactPairs.mark(k);
        {
            int deepest = 0;
            for (int j = 1; j < points; ++j)
                if (m->getContactPoint(j).getDistance() < m->getContactPoint(deepest).getDistance()) deepest = j;
            const btManifoldPoint& p = m->getContactPoint(deepest);
            ContactAnchor& anchor = contactAnchors[k];
            anchor.idA = a->id;
            anchor.idB = b->id;
            anchor.localA = p.m_localPointA;
            anchor.localB = p.m_localPointB;
            anchor.normalB = m->getBody1()->getWorldTransform().getBasis().transpose() * p.m_normalWorldOnB;
        }
        if (contactPairs.touchedBefore(k)) continue;
        if (std::any_of(began.begin(), began.end(), [k](const ContactEvent& e) { return e.key == k; })) continue;
        ContactEvent e;
        e.key = k;
        e.a = sideOf(*a);
        e.b = sideOf(*b);
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            e.contacts.push_back({vec(p.getPositionWorldOnB()), vec(p.m_normalWorldOnB), p.getDistance()});
        }
        Vec3 va = a->owner ? a->owner->preStepVelocity : Vec3{};
        Vec3 vb = b->owner ? b->owner->preStepVelocity : Vec3{};
        e.relativeVelocity = va - vb;
        began.push_back(std::move(e));
    }

    std::vector<Key> triggerBegan, triggerEnded, contactBegan, contactEnded;
    triggerPairs.endStep(triggerBegan, triggerEnded);
    contactPairs.endStep(contactBegan, contactEnded);
    std::sort(began.begin(), began.end(), [](const ContactEvent& x, const ContactEvent& y) { return x.key < y.key; });

    // Everything is resolved to strong references before the first hook runs: hooks may disable,
    // destroy or move colliders.
    auto pairOf = [this](Key k) {
        TriggerEvent e;
        const ColliderRec& t = *byId.at(PairTracker::first(k));
        const ColliderRec& o = *byId.at(PairTracker::second(k));
        e.trigger = sideOf(t);
        e.other = sideOf(o);
        whoHears(t, o, e.tellTrigger, e.tellOther);
        return e;
    };
    std::vector<TriggerEvent> exits, enters, stays;
    for (RemovalExit& r : removalExits)
        exits.push_back({{r.a.lock(), r.aBody.lock()}, {r.b.lock(), r.bBody.lock()}, r.tellA, r.tellB});
    removalExits.clear();
    for (Key k : triggerEnded) exits.push_back(pairOf(k));
    for (Key k : triggerBegan) enters.push_back(pairOf(k));
    for (Key k : triggerPairs.touching()) stays.push_back(pairOf(k));

    for (const TriggerEvent& e : exits) dispatchExit(e);
    for (const TriggerEvent& e : enters) {
        if (!e.trigger.live() || !e.other.live()) continue;
        if (e.tellTrigger) deliver(e.trigger, "onTriggerEnter", [&](Component& c) { c.onTriggerEnter(*e.other.get()); });
        if (e.tellOther) deliver(e.other, "onTriggerEnter", [&](Component& c) { c.onTriggerEnter(*e.trigger.get()); });
    }
    for (const TriggerEvent& e : stays) {
        if (!e.trigger.live() || !e.other.live()) continue;
        if (e.tellTrigger) deliver(e.trigger, "onTriggerStay", [&](Component& c) { c.onTriggerStay(*e.other.get()); });
        if (e.tellOther) deliver(e.other, "onTriggerStay", [&](Component& c) { c.onTriggerStay(*e.trigger.get()); });
    }
    for (ContactEvent& e : began) {
        if (!e.a.live() || !e.b.live()) continue;
        std::vector<ContactPoint> mirrored;
        for (const ContactPoint& p : e.contacts) mirrored.push_back({p.point + p.normal * p.separation, -p.normal, p.separation});
        Collision forA = collisionFor(e.a, e.b, std::move(e.contacts), e.relativeVelocity);
        Collision forB = collisionFor(e.b, e.a, std::move(mirrored), -e.relativeVelocity);
        deliver(e.a, "onCollisionEnter", [&](Component& c) { c.onCollisionEnter(forA); });
        deliver(e.b, "onCollisionEnter", [&](Component& c) { c.onCollisionEnter(forB); });
    }
}

}  // namespace platform
