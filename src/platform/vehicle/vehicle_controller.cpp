/*
 * Turns a set of tunable fields into a drivable physics vehicle. awake finds or adds the rigid
 * body, and rebuild gives it mass, a collider box and wheels and sets up the gearbox. In each
 * physics step fixedUpdate reads the controls, and applyToWheels passes them through the gearbox
 * and writes steering, engine and brake forces to the wheels. update copies the simulated wheel
 * poses to the visuals. Entry i of `wheels` stands for wheel i of the physics vehicle, so a change
 * to that list needs another rebuild.
 */
#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/vehicle.h"

namespace platform {

std::vector<VehicleWheel> VehicleController::defaultWheels() {
    // A 12 m city bus: 6.1 m wheelbase, 2.1 m track; at rest the springs settle about 0.12 m,
    // which puts the object's origin on the ground.
    const float y = 0.73f;
    // The front pair steers; the rear pair drives and takes the handbrake. wheelbase() and
    // rearAxleOffset() tell the axles apart by the steer flag, not by position.
    return {
        {{-1.05f, y, 3.4f}, 0.5f, true, false, false, {}},
        {{1.05f, y, 3.4f}, 0.5f, true, false, false, {}},
        {{-1.05f, y, -2.7f}, 0.5f, false, true, true, {}},
        {{1.05f, y, -2.7f}, 0.5f, false, true, true, {}},
    };
}

void VehicleWheel::reflect(Reflect<VehicleWheel>& r) {
    r.field("position", &VehicleWheel::position)
        .field("radius", &VehicleWheel::radius)
        .field("steer", &VehicleWheel::steer)
        .field("drive", &VehicleWheel::drive)
        .field("handbrake", &VehicleWheel::handbrake)
        .field("visual", &VehicleWheel::visual);
}

// rebuild comes last because it works through body_, which is set here.
void VehicleController::awake() {
    Rigidbody* rb = getComponent<Rigidbody>();
    if (!rb) rb = gameObject().addComponent<Rigidbody>();
    body_ = Handle<Rigidbody>(rb);
    engineRunning_ = runEngineAtAwake;
    rebuild();
}

// Can be run again after the fields change: mass, wheels and gearbox settings are overwritten. A
// collider already found under "Colliders" is kept, so a new size or groundClearance does not
// reach a box made earlier.
void VehicleController::rebuild() {
    Rigidbody* rb = body();
    if (!rb) return;
    rb->mass = mass;
    rb->centerOfMass = centerOfMass;
    GameObject* c = colliders();
    if (!c) {
        c = &Engine::current().createObject("Colliders", &gameObject());
        c->setTag(gameObject().tag());
    }
    if (!c->getComponentInChildren<Collider>(true)) {
        // The box spans from groundClearance up to size.y. With a height of 3 and a clearance of
        // 0.4, h is 2.6 and the centre lies at 0.4 + 1.3 = 1.7. The minimum of 0.1 keeps the box
        // from turning flat or inside out when the clearance reaches the height.
        float h = std::max(0.1f, size.y - groundClearance);
        auto* box = c->addComponent<BoxCollider>();
        box->size = {size.x, h, size.z};
        box->center = {0, groundClearance + h * 0.5f, 0};
        box->refresh();
    }
    std::vector<WheelSetup> setups;
    for (const VehicleWheel& w : wheels) {
        WheelSetup s;
        s.position = w.position;
        s.radius = w.radius;
        s.suspensionRestLength = suspensionRestLength;
        s.suspensionStiffness = suspensionStiffness;
        s.dampingCompression = suspensionDamping;
        s.dampingRelaxation = suspensionDamping;
        s.friction = tyreGrip;
        s.rollInfluence = rollInfluence;
        s.front = w.steer;
        setups.push_back(s);
    }
    if (setups.empty()) logWarning("Vehicle", "VehicleController on \"" + gameObject().path() + "\": field \"wheels\" is empty");
    rb->setWheels(std::move(setups));
    gearbox_.settings.gears = std::max(1, gears);
    gearbox_.settings.topSpeed = topSpeed;
    gearbox_.settings.shiftTime = shiftTime;
    gearbox_.setMode(gearbox);
    // Until this is set, fixedUpdate does nothing, so no step runs on gearbox settings that were
    // not filled in.
    built_ = true;
}

// Field and gearbox change together, so the comparison in fixedUpdate finds nothing left to do.
void VehicleController::setGearbox(GearboxMode mode) {
    gearbox = mode;
    gearbox_.setMode(mode);
}

void VehicleController::setInputControl(bool on) { inputControl = on; }
void VehicleController::StartEngine() { engineRunning_ = true; }
void VehicleController::StopEngine() { engineRunning_ = false; }
void VehicleController::ShiftUp() { gearbox_.shiftUp(forwardSpeed()); }
void VehicleController::ShiftDown() { gearbox_.shiftDown(forwardSpeed()); }

// Signed: negative while the vehicle rolls backwards, and 0 without a body.
float VehicleController::forwardSpeed() const {
    Rigidbody* rb = body();
    if (!rb) return 0;
    return dot(rb->velocity(), transform().forward());
}

GameObject* VehicleController::colliders() const { return gameObject().findChild("Colliders"); }

// Mean z of the steering wheels minus mean z of the others. The default wheels give 3.4 - (-2.7) =
// 6.1.
float VehicleController::wheelbase() const {
    float front = 0, rear = 0;
    int nf = 0, nr = 0;
    for (const VehicleWheel& w : wheels) {
        if (w.steer) front += w.position.z, ++nf;
        else rear += w.position.z, ++nr;
    }
    // Without wheels in both groups there is no mean to take and the division would be by zero, so
    // half the body length stands in.
    if (!nf || !nr) return std::max(1.f, size.z * 0.5f);
    return std::max(0.5f, front / nf - rear / nr);
}

// Distance of the rear axle behind the origin, positive towards the back: the default wheels give
// 5.4 / 2 = 2.7.
float VehicleController::rearAxleOffset() const {
    float rear = 0;
    int nr = 0;
    for (const VehicleWheel& w : wheels)
        if (!w.steer) rear += w.position.z, ++nr;
    return nr ? -rear / nr : 0.f;
}

// The order sets the priority: switched-off input control beats a driver, and a driver that is
// driving beats the player's input.
VehicleControls VehicleController::readControls() {
    if (!inputControl) return {0, 0, 0, 1};
    if (auto* d = gameObject().getComponent<VehicleDriver>(); d && d->isDriving()) return d->drive(*this).clamped();
    return Input::get().vehicleControls();
}

void VehicleController::onEnable() {
    if (gearbox_.mode() != gearbox) gearbox_.setMode(gearbox);
}

void VehicleController::onDisable() { hold(); }

// Writes to the wheels directly, without the gearbox. brakeForce is the total for the vehicle,
// shared evenly; steering stays as it was.
void VehicleController::hold() {
    // A switched-off controller leaves the bus parked, not rolling on its last throttle.
    Rigidbody* rb = body();
    WheelVehicle* wv = rb ? rb->wheelVehicle() : nullptr;
    if (!wv) return;
    for (int i = 0; i < wv->wheelCount(); ++i) {
        wv->setEngineForce(i, 0);
        wv->setBrakeForce(i, brakeForce / static_cast<float>(wv->wheelCount()));
    }
    applied_ = {0, 1, 0, 0};
}

void VehicleController::fixedUpdate() {
    if (!built_) return;
    // `gearbox` can be written as a plain field, bypassing setGearbox; such a change is picked up
    // here.
    if (gearbox_.mode() != gearbox) gearbox_.setMode(gearbox);
    VehicleControls c = readControls();
    applyToWheels(c, Time::fixedDeltaTime());
}

void VehicleController::applyToWheels(const VehicleControls& c, float dt) {
    Rigidbody* rb = body();
    WheelVehicle* wv = rb ? rb->wheelVehicle() : nullptr;
    if (!wv) return;
    float v = wv->forwardSpeed();
    Gearbox::Output g = gearbox_.update(c.throttle, c.brake, v, dt);
    // The gearbox is updated even with the engine off; only its drive is dropped, so braking still
    // works.
    if (!engineRunning_) g.drive = 0;

    // Steering: less lock at speed; the wheels turn at a limited rate.
    float lock = steeringAngle + (highSpeedSteeringAngle - steeringAngle) * clamp01(std::fabs(v) / std::max(1.f, topSpeed));
    // The largest change in one step: a steeringSpeed of 60 and a dt of 0.02 allow 1.2. A smaller
    // gap is closed exactly, so steer_ does not overshoot its target.
    float step = steeringSpeed * dt;
    steer_ += std::clamp(c.steer * lock - steer_, -step, step);

    // Drive: full force from a standstill, falling to none at the top speed of the direction.
    float dir = static_cast<float>(g.direction);
    // Positive when the vehicle moves the way the gear pushes, in reverse too.
    float along = v * dir;
    float vmax = g.direction > 0 ? (gearbox_.mode() == GearboxMode::Manual ? gearbox_.gearTopSpeed() : topSpeed)
                                 : reverseTopSpeed;
    // Quadratic: at half of vmax 1 - 0.25 = 0.75 of the force is left, at vmax none. The lower
    // bound of 0 keeps overspeed from turning the engine force round. Rolling against the gear
    // gets full force.
    float falloff = along <= 0 ? 1.f : std::max(0.f, 1.f - (along / vmax) * (along / vmax));
    float force = dir * (g.direction > 0 ? engineForce : reverseForce) * g.drive * falloff;
    if (g.brake > 0.02f || c.handbrake > 0.02f) force = 0;  // braking wins over the throttle

    // The smaller count keeps both index ranges valid when `wheels` was edited after the last
    // rebuild.
    int n = std::min(wv->wheelCount(), static_cast<int>(wheels.size()));
    int driven = 0, held = 0;
    for (int i = 0; i < n; ++i) {
        driven += wheels[i].drive;
        held += wheels[i].handbrake;
    }
    for (int i = 0; i < n; ++i) {
        const VehicleWheel& w = wheels[i];
        // The force is a total split over the driven wheels, so adding driven wheels does not make
        // the vehicle stronger.
        float engine = w.drive && driven ? force / static_cast<float>(driven) : 0.f;
        float brake = brakeForce * g.brake / static_cast<float>(n);
        if (w.handbrake && held) brake += handbrakeForce * c.handbrake / static_cast<float>(held);
        // Decided wheel by wheel: under throttle the default front wheels, which are not driven,
        // still get a quarter of rollingResistance each.
        if (engine == 0 && brake == 0) brake = rollingResistance / static_cast<float>(n);
        wv->setSteering(i, w.steer ? steer_ : 0.f);
        wv->setEngineForce(i, engine);
        wv->setBrakeForce(i, brake);
    }

    // Drag acts on horizontal motion only, so falling or bouncing on the springs is not damped
    // here.
    Vec3 vel = rb->velocity();
    vel.y = 0;
    float speed = vel.length();
    // vel already carries one factor of speed, so the force grows with its square: at speed 10 it
    // is 100 times airDrag.
    if (speed > 0.01f) rb->addForce(vel * (-airDrag * speed));
    applied_ = c;
}

void VehicleController::update() {
    Rigidbody* rb = body();
    WheelVehicle* wv = rb ? rb->wheelVehicle() : nullptr;
    if (!wv) return;
    int n = std::min(wv->wheelCount(), static_cast<int>(wheels.size()));
    for (int i = 0; i < n; ++i) {
        if (GameObject* mesh = wheels[i].visual.get()) {
            WheelState s = wv->wheel(i);
            mesh->transform().setPositionAndRotation(s.position, s.rotationWorld);
        }
    }
}

void VehicleController::onCollisionEnter(const Collision& c) {
    GameObject* hull = colliders();
    if (!c.thisCollider || !hull) return;
    GameObject& mine = c.thisCollider->gameObject();
    if (&mine != hull && !mine.isChildOf(*hull)) return;  // not the bus body
    // One report per other collider and step, however many of the body's colliders touch it.
    long step = PhysicsWorld::get().stepCount();
    // The list holds colliders of one step only; the first report of a new step empties it.
    if (step != reportedStep_) {
        reportedStep_ = step;
        reportedThisStep_.clear();
    }
    if (std::find(reportedThisStep_.begin(), reportedThisStep_.end(), c.collider) != reportedThisStep_.end()) return;
    reportedThisStep_.push_back(c.collider);

    if (auto* listener = gameObject().getComponent<CollisionListener>())
        Engine::guarded(dynamic_cast<Component*>(listener), "collide", [listener] { listener->collide(); });
    // Updated after the listener has run, so during collide() the count and impact are still those
    // of the previous report.
    ++collisions_;
    lastImpact_ = c.relativeVelocity.length();
}

// Lists settings and operations only; running state such as steer_ and applied_ stays out.
void VehicleController::reflect(Reflect<VehicleController>& r) {
    r.field("mass", &VehicleController::mass)
        .field("size", &VehicleController::size)
        .field("centerOfMass", &VehicleController::centerOfMass)
        .field("groundClearance", &VehicleController::groundClearance)
        .field("wheels", &VehicleController::wheels)
        .field("suspensionRestLength", &VehicleController::suspensionRestLength)
        .field("suspensionStiffness", &VehicleController::suspensionStiffness)
        .field("suspensionDamping", &VehicleController::suspensionDamping)
        .field("tyreGrip", &VehicleController::tyreGrip)
        .field("rollInfluence", &VehicleController::rollInfluence)
        .field("engineForce", &VehicleController::engineForce)
        .field("reverseForce", &VehicleController::reverseForce)
        .field("topSpeed", &VehicleController::topSpeed)
        .field("reverseTopSpeed", &VehicleController::reverseTopSpeed)
        .field("brakeForce", &VehicleController::brakeForce)
        .field("handbrakeForce", &VehicleController::handbrakeForce)
        .field("rollingResistance", &VehicleController::rollingResistance)
        .field("airDrag", &VehicleController::airDrag)
        .field("steeringAngle", &VehicleController::steeringAngle)
        .field("highSpeedSteeringAngle", &VehicleController::highSpeedSteeringAngle)
        .field("steeringSpeed", &VehicleController::steeringSpeed)
        .field("gears", &VehicleController::gears)
        .field("shiftTime", &VehicleController::shiftTime)
        .field("gearbox", &VehicleController::gearbox)
        .field("inputControl", &VehicleController::inputControl)
        .field("runEngineAtAwake", &VehicleController::runEngineAtAwake)
        .op("StartEngine", &VehicleController::StartEngine)
        .op("StopEngine", &VehicleController::StopEngine)
        .op("ShiftUp", &VehicleController::ShiftUp)
        .op("ShiftDown", &VehicleController::ShiftDown)
        .op("SetSemiAutomatic", &VehicleController::setSemiAutomatic)
        .op("SetInputControl", &VehicleController::setInputControl)
        .op("Rebuild", &VehicleController::rebuild);
}

}  // namespace platform
