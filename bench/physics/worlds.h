#pragma once
// The benchmark worlds, built twice: once through our layer (engine, components, PhysicsWorld,
// VehicleController) and once on Bullet directly. Same ground, boxes, trigger volume and bus; the
// bus drives a steady circle with the same controls.
#include <memory>

namespace bench {

enum class Ground { Flat, MeshRoad };
enum class Flavour {
    Ours,      ///< through platform/physics.h and the vehicle kit
    Raw,       ///< Bullet as usually set up: default vehicle raycaster, bounds of everything updated
               ///< every step, a trigger ghost that tests against everything
    RawTuned,  ///< Bullet with the same savings as ours (chassis-skipping rays, static bounds kept,
               ///< triggers that test dynamic bodies only)
};

struct Setup {
    Ground ground = Ground::Flat;
    int boxes = 0;
    bool trigger = false;
};

class World {
public:
    virtual ~World() = default;
    virtual void step() = 0;
    /// Trigger stays seen so far (checks that the work is really done).
    virtual long stays() const = 0;
    virtual float busSpeed() const = 0;
};

std::unique_ptr<World> makeWorld(Flavour f, const Setup& s);
const char* name(Flavour f);

}  // namespace bench
