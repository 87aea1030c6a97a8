/*
 * Sets a target for a path-planning pilot and, at each physics step, turns the vehicle's pose and
 * speed into the pedals and steering the pilot asks for. setTarget runs in a fixed order: it
 * stores the goal, takes the given route or looks for a road strip, builds a new pilot from the
 * vehicle's dimensions, then hands it the target. Handing over the target earlier would lose it,
 * because configure replaces the whole pilot. After that, drive does no planning of its own and
 * passes measurements to the pilot.
 */
#include <algorithm>
#include <cmath>

#include "platform/vehicle.h"

namespace platform {

void Autopilot::configure(VehicleController& v) {
    autopilot::VehicleGeometry g;
    g.wheelbase = v.wheelbase();
    g.rearAxleOffset = v.rearAxleOffset();
    // The limits keep the tangent below away from zero, which would make the radius infinite, and
    // from its steep rise near 90 degrees.
    g.maxSteer = std::clamp(v.steeringAngle, 5.f, 60.f) * kDeg2Rad;
    autopilot::PilotSettings s;
    s.follower.wheelbase = g.wheelbase;
    s.follower.maxSteer = g.maxSteer;
    s.follower.cruiseSpeed = cruiseSpeed;
    s.follower.turnSpeed = turnSpeed;
    s.follower.reverseSpeed = reverseSpeed;
    // A vehicle steering at angle a turns its rear axle on a radius of wheelbase / tan(a). With a
    // 6 m wheelbase and 35 degrees that is about 8.6 m, and the margin of 1.3 makes it about 11.1
    // m, which leaves steering in hand for corrections.
    s.planner.radius = radiusMargin * g.wheelbase / std::tan(g.maxSteer);
    s.planner.approachLength = approachLength > 0 ? approachLength : std::max(8.f, v.size.z);
    s.maxAttempts = std::max(1, maxAttempts);
    s.planner.margin = clearance;
    s.planner.tightMargin = std::min(clearance, 0.1f);
    pilot_ = autopilot::Pilot(g, s);

    // The bus body's box, lifted off the ground, grown by the margin: what must stay free.
    pilot_.setBlockedQuery([this](const autopilot::Pose2& p, float margin) {
        // Looked up at each query, so a changed body size counts in the next check. Without a
        // controller every pose is free.
        VehicleController* vc = getComponent<VehicleController>();
        if (!vc) return false;
        float h = std::max(0.2f, vc->size.y - vc->groundClearance);
        // With a height of 3.1 m and a clearance of 0.4 m, h is 2.7 and the box spans 0.45 to 3.05
        // m above the origin. The 5 cm taken off at each end keep it from touching the ground.
        // Only width and length grow by the margin.
        Vec3 half{vc->size.x * 0.5f + margin, h * 0.5f - 0.05f, vc->size.z * 0.5f + margin};
        // A planned pose has no height, so the vehicle's present one is used for the whole path.
        Vec3 c{p.x, vc->transform().position().y + vc->groundClearance + h * 0.5f, p.z};
        return PhysicsWorld::get().checkBox(c, half, Quat::angleAxis(p.yaw * kRad2Deg, Vec3::up()),
                                            QueryMask::StaticObstacles | QueryMask::Bodies, vc->body());
    });
}

namespace {

/// Poses along a polyline, each facing along the line (the average of its two pieces at corners).
std::vector<autopilot::Pose2> posesAlong(const std::vector<Vec3>& points) {
    std::vector<autopilot::Pose2> out;
    for (size_t i = 0; i < points.size(); ++i) {
        Vec3 a = points[i > 0 ? i - 1 : i], b = points[i + 1 < points.size() ? i + 1 : i];
        // No heading can be taken from two equal points, so such a point is dropped. A line of one
        // point gives no poses.
        if (a == b) continue;
        out.push_back({points[i].x, points[i].z, std::atan2(b.x - a.x, b.z - a.z)});
    }
    return out;
}

/// Index and squared distance of the polyline point nearest to p (horizontally).
std::pair<size_t, float> nearest(const std::vector<Vec3>& line, Vec3 p) {
    size_t best = 0;
    // An empty line returns index 0 with this huge distance, and of equally near points the first
    // wins.
    float bestD = 1e30f;
    for (size_t i = 0; i < line.size(); ++i) {
        float d = (line[i].x - p.x) * (line[i].x - p.x) + (line[i].z - p.z) * (line[i].z - p.z);
        if (d < bestD) bestD = d, best = i;
    }
    return {best, bestD};
}

}  // namespace

std::vector<Vec3> Autopilot::roadBetween(Vec3 from, Vec3 to) {
    std::vector<Vec3> best;
    for (MeshCollider* m : Engine::current().findObjectsOfType<MeshCollider>()) {
        if (m->strip.size() < 2) continue;
        std::vector<Vec3> line;
        for (Vec3 p : m->strip) line.push_back(m->transform().transformPoint(p));
        // Densify so that the nearest point is near the projection.
        std::vector<Vec3> dense;
        for (size_t i = 0; i + 1 < line.size(); ++i) {
            // A 10 m piece gives n = 2, so points 5 m apart. The piece's own end is left out
            // because the next piece starts there.
            int n = std::max(1, static_cast<int>(distance(line[i], line[i + 1]) / 4.f));
            for (int k = 0; k < n; ++k) dense.push_back(lerp(line[i], line[i + 1], float(k) / float(n)));
        }
        dense.push_back(line.back());
        float reach = m->stripWidth * 0.5f + 3.f;
        auto [a, da] = nearest(dense, from);
        auto [b, db] = nearest(dense, to);
        // Both ends must lie within half the strip's width plus 3 m of it. When they share one
        // nearest point there is no stretch to follow.
        if (da > reach * reach || db > reach * reach || a == b) continue;
        std::vector<Vec3> route;
        // The route runs in driving order, so it is read backwards when the target comes first on
        // the strip. With 10 points, a = 7 and b = 3 it holds points 7, 6, 5, 4, 3.
        if (a < b) route.assign(dense.begin() + a, dense.begin() + b + 1);
        else route.assign(dense.rbegin() + (dense.size() - 1 - a), dense.rbegin() + (dense.size() - b));
        // The number of points stands in for the length when several strips qualify.
        if (best.empty() || route.size() < best.size()) best = std::move(route);
    }
    return best;
}

void Autopilot::setTarget(Vec3 position, float headingDeg, bool eitherDirection, float positionTolerance,
                          float angleToleranceDeg, const std::vector<Vec3>& route) {
    target_.pose = {position.x, position.z, autopilot::wrapAngle(headingDeg * kDeg2Rad)};
    target_.eitherDirection = eitherDirection;
    target_.positionTolerance = positionTolerance;
    target_.angleTolerance = angleToleranceDeg * kDeg2Rad;
    std::vector<Vec3> way = route;
    if (way.empty() && followRoads) way = roadBetween(transform().position(), position);
    target_.route = posesAlong(way);
    if (VehicleController* v = getComponent<VehicleController>()) {
        v->setGearbox(GearboxMode::SemiAutomatic);
        configure(*v);
    }
    pilot_.setTarget(target_);
}

void Autopilot::clearTarget() { pilot_.clear(); }

VehicleControls Autopilot::drive(VehicleController& v) {
    // The mode may have changed since setTarget. The pilot has only pedals to choose a direction
    // with, and this mode is the one that lets them do so.
    if (v.gearbox != GearboxMode::SemiAutomatic) v.setGearbox(GearboxMode::SemiAutomatic);
    autopilot::PilotInput in;
    Vec3 p = v.transform().position();
    Vec3 f = v.transform().forward();
    in.centre = {p.x, p.z, std::atan2(f.x, f.z)};
    in.speed = v.forwardSpeed();
    // This is the sign of the gear (-1, 0 or 1), not its number.
    in.gear = v.direction();
    in.dt = Time::fixedDeltaTime();
    return pilot_.update(in);
}

void Autopilot::reflect(Reflect<Autopilot>& r) {
    r.field("cruiseSpeed", &Autopilot::cruiseSpeed)
        .field("turnSpeed", &Autopilot::turnSpeed)
        .field("reverseSpeed", &Autopilot::reverseSpeed)
        .field("radiusMargin", &Autopilot::radiusMargin)
        .field("approachLength", &Autopilot::approachLength)
        .field("clearance", &Autopilot::clearance)
        .field("maxAttempts", &Autopilot::maxAttempts)
        .field("followRoads", &Autopilot::followRoads)
        .op("ClearTarget", &Autopilot::clearTarget);
}

}  // namespace platform
