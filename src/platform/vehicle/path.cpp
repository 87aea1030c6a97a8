/*
 * Geometry of ground paths built from straights and circular arcs, each driven forwards or
 * backwards. Segments hold no positions: a pose is found by starting at the path's start and
 * moving through them with advance, so each segment begins where the one before it ends.
 * filletPath rounds the corners of a polyline, and dubinsPaths joins two poses with forward arcs
 * and straights; both build their result through add. Yaw 0 looks along +Z and grows to the right,
 * towards +X.
 */
#include "platform/vehicle/path.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace platform::autopilot {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2 * kPi;

float mod2pi(float a) {
    // fmod keeps the sign of its input, so a negative remainder needs a full turn added: -90
    // degrees becomes 270.
    a = std::fmod(a, kTwoPi);
    return a < 0 ? a + kTwoPi : a;
}
}  // namespace

float wrapAngle(float a) {
    a = std::fmod(a + kPi, kTwoPi);
    // Including 0 here sends an exact half turn to +pi, not -pi. For example, 270 degrees becomes
    // -90.
    if (a <= 0) a += kTwoPi;
    return a - kPi;
}

// The shorter way round from a to b, positive to the right: from 350 to 10 degrees is +20, not
// -340.
float angleDiff(float a, float b) { return wrapAngle(b - a); }

Pose2 advance(Pose2 p, const PathSegment& s, float distance) {
    float d = static_cast<float>(s.direction);
    // Straights are handled apart because their radius may be 0, which the arc formulas divide by.
    if (s.turn == 0) {
        p.x += d * std::sin(p.yaw) * distance;
        p.z += d * std::cos(p.yaw) * distance;
        return p;
    }
    float k = static_cast<float>(s.turn);
    // Driving backwards with the wheels to the right swings the heading left, hence the product of
    // both signs. On a 10 m radius, 15.7 m forwards from yaw 0 to the right ends at yaw 90
    // degrees, 10 m to the right and 10 m ahead.
    float yaw1 = p.yaw + d * k * distance / s.radius;
    p.x += s.radius / k * (std::cos(p.yaw) - std::cos(yaw1));
    p.z += s.radius / k * (std::sin(yaw1) - std::sin(p.yaw));
    p.yaw = yaw1;
    return p;
}

void Path::add(PathSegment s) {
    // Drops negative lengths too, so callers may pass a leftover that came out at or below zero.
    if (s.length <= 1e-4f) return;
    if (!segments_.empty()) {
        PathSegment& last = segments_.back();
        // Pieces that continue the same motion become one segment. Arcs join only when their radii
        // are exactly equal.
        if (last.turn == s.turn && last.direction == s.direction && (s.turn == 0 || last.radius == s.radius)) {
            last.length += s.length;
            return;
        }
    }
    segments_.push_back(s);
}

void Path::append(const Path& tail) {
    // The tail's start pose is not used: its segments carry on from this path's end. The caller
    // has to plan the tail from that pose for the result to hold.
    for (const PathSegment& s : tail.segments_) add(s);
}

Pose2 Path::end() const { return poseAt(length()); }

float Path::length() const {
    float l = 0;
    for (const PathSegment& s : segments_) l += s.length;
    return l;
}

Pose2 Path::poseAt(float s) const {
    Pose2 p = start_;
    // Distances before the start give the start pose, and those past the end give the end pose.
    s = std::max(0.f, s);
    for (const PathSegment& seg : segments_) {
        if (s <= seg.length) return advance(p, seg, s);
        p = advance(p, seg, seg.length);
        s -= seg.length;
    }
    return p;
}

const PathSegment& Path::segmentAt(float s) const {
    // The path must have a segment, as there is nothing to refer to otherwise.
    assert(!segments_.empty());
    for (const PathSegment& seg : segments_) {
        // A join belongs to the later segment: with lengths 5 and 3, s = 5 gives the second. Past
        // the end, the last one is returned.
        if (s < seg.length) return seg;
        s -= seg.length;
    }
    return segments_.back();
}

float Path::legEnd(float s) const {
    float at = 0;
    int dir = 0;
    for (const PathSegment& seg : segments_) {
        // The segment holding s sets the direction, and the first later one that differs ends the
        // leg. With 10 m forwards and then 4 m back, s = 3 gives 10 and s = 10 gives 14, so
        // passing each result back in walks through the legs.
        if (dir == 0 && s < at + seg.length) dir = seg.direction;
        else if (dir != 0 && seg.direction != dir) return at;
        at += seg.length;
    }
    return at;
}

float Path::reverseLength() const {
    float l = 0;
    for (const PathSegment& s : segments_)
        if (s.direction < 0) l += s.length;
    return l;
}

int Path::cusps() const {
    int n = 0;
    for (size_t i = 1; i < segments_.size(); ++i)
        if (segments_[i].direction != segments_[i - 1].direction) ++n;
    return n;
}

Path filletPath(const std::vector<Pose2>& pts, float radius) {
    // Too few points for a heading give a path without segments.
    if (pts.size() < 2) return Path(pts.empty() ? Pose2{} : pts.front());
    auto heading = [](const Pose2& a, const Pose2& b) { return std::atan2(b.x - a.x, b.z - a.z); };
    auto dist = [](const Pose2& a, const Pose2& b) { return std::hypot(b.x - a.x, b.z - a.z); };
    Pose2 start = pts[0];
    // Only the positions of the points count; headings come from the line between them.
    start.yaw = heading(pts[0], pts[1]);
    Path p(start);
    float used = 0;  // metres of the current piece already spent on the previous corner's arc
    for (size_t i = 1; i + 1 < pts.size(); ++i) {
        float in = heading(pts[i - 1], pts[i]), out = heading(pts[i], pts[i + 1]);
        float turn = angleDiff(in, out);
        float lenIn = dist(pts[i - 1], pts[i]), lenOut = dist(pts[i], pts[i + 1]);
        float half = std::fabs(turn) * 0.5f;
        if (half < 1e-3f) {
            p.add({0, lenIn - used, 1, 0});
            // No arc was made, so the next piece is still whole.
            used = 0;
            continue;
        }
        // The tangent length of the arc, within what both pieces leave (half of the next one).
        float room = std::min(lenIn - used, 0.5f * lenOut);
        // The arc grows to fill the room but stays between the given radius and 1.5 times it. At a
        // right angle with radius 10, a room of 12 gives 12, a room of 20 gives 15, and a room of
        // 8 still gives 10, since a tighter arc would break the turning limit.
        float rho = std::max(radius, std::min(1.5f * radius, room / std::tan(half)));
        float t = rho * std::tan(half);
        p.add({0, std::max(0.f, lenIn - used - t), 1, 0});
        p.add({turn > 0 ? 1 : -1, rho * std::fabs(turn), 1, rho});
        used = t;
    }
    p.add({0, std::max(0.f, dist(pts[pts.size() - 2], pts.back()) - used), 1, 0});
    return p;
}

// Gives up to six candidates, in no order of length, so the caller has to compare them. The radius
// must be above zero.
std::vector<Path> dubinsPaths(Pose2 a, Pose2 b, float radius) {
    // The classic solution in a frame where X is our z and Y our x, so that the angle from X
    // towards Y is our yaw and "left" (counter-clockwise there) is our right turn.
    float dX = b.z - a.z, dY = b.x - a.x;
    // Lengths are measured in radii from here on, so the formulas work on unit circles. They are
    // scaled back when the paths are built.
    float d = std::sqrt(dX * dX + dY * dY) / radius;
    float th = mod2pi(std::atan2(dY, dX));
    // Both headings are taken relative to the straight line from a to b.
    float al = mod2pi(a.yaw - th), be = mod2pi(b.yaw - th);
    float sa = std::sin(al), sb = std::sin(be), ca = std::cos(al), cb = std::cos(be);
    float cab = std::cos(al - be);

    struct Word {
        int t1, t2, t3;  // our turn signs: +1 right, -1 left, 0 straight
        bool ok;
        float t, p, q;
    };
    std::vector<Word> words;
    auto push = [&](int t1, int t2, int t3, bool ok, float t, float p, float q) {
        if (ok && std::isfinite(t) && std::isfinite(p) && std::isfinite(q)) words.push_back({t1, t2, t3, true, t, p, q});
    };
    {  // LSL
        // psq is the square of the straight's length, and a negative value means this word has no
        // solution. With b straight ahead and facing the same way, psq is d * d and both turns are
        // 0, leaving a plain straight.
        float tmp0 = d + sa - sb, psq = 2 + d * d - 2 * cab + 2 * d * (sa - sb);
        float tmp1 = std::atan2(cb - ca, tmp0);
        push(1, 0, 1, psq >= 0, mod2pi(tmp1 - al), std::sqrt(std::max(psq, 0.f)), mod2pi(be - tmp1));
    }
    {  // RSR
        float tmp0 = d - sa + sb, psq = 2 + d * d - 2 * cab + 2 * d * (sb - sa);
        float tmp1 = std::atan2(ca - cb, tmp0);
        push(-1, 0, -1, psq >= 0, mod2pi(al - tmp1), std::sqrt(std::max(psq, 0.f)), mod2pi(tmp1 - be));
    }
    {  // LSR
        // The straight crosses between two circles turned in opposite senses, which needs their
        // centres at least two radii apart. Otherwise psq is negative.
        float psq = -2 + d * d + 2 * cab + 2 * d * (sa + sb);
        float p = std::sqrt(std::max(psq, 0.f));
        float tmp0 = std::atan2(-ca - cb, d + sa + sb) - std::atan2(-2.f, p);
        push(1, 0, -1, psq >= 0, mod2pi(tmp0 - al), p, mod2pi(tmp0 - mod2pi(be)));
    }
    {  // RSL
        float psq = -2 + d * d + 2 * cab - 2 * d * (sa + sb);
        float p = std::sqrt(std::max(psq, 0.f));
        float tmp0 = std::atan2(ca + cb, d - sa - sb) - std::atan2(2.f, p);
        push(-1, 0, 1, psq >= 0, mod2pi(al - tmp0), p, mod2pi(be - tmp0));
    }
    {  // RLR
        // Three arcs and no straight: the middle circle touches both outer ones, so their centres
        // may be at most four radii apart. Beyond that tmp0 falls below -1 and the word is
        // refused.
        float tmp0 = (6 - d * d + 2 * cab + 2 * d * (sa - sb)) / 8;
        float p = mod2pi(kTwoPi - std::acos(std::clamp(tmp0, -1.f, 1.f)));
        float t = mod2pi(al - std::atan2(ca - cb, d - sa + sb) + p / 2);
        push(-1, 1, -1, std::fabs(tmp0) <= 1, t, p, mod2pi(al - be - t + p));
    }
    {  // LRL
        float tmp0 = (6 - d * d + 2 * cab + 2 * d * (sb - sa)) / 8;
        float p = mod2pi(kTwoPi - std::acos(std::clamp(tmp0, -1.f, 1.f)));
        float t = mod2pi(-al - std::atan2(ca - cb, d + sa - sb) + p / 2);
        push(1, -1, 1, std::fabs(tmp0) <= 1, t, p, mod2pi(mod2pi(be) - al - t + p));
    }

    std::vector<Path> out;
    for (const Word& w : words) {
        Path path(a);
        // Turns are angles in radians, so times the radius they become metres. Pieces of almost no
        // length vanish in add.
        path.add({w.t1, w.t * radius, 1, radius});
        path.add({w.t2, w.p * radius, 1, radius});
        path.add({w.t3, w.q * radius, 1, radius});
        // Keep only words that really end at b (guards the formulas and rounding at the edges).
        Pose2 e = path.end();
        float err = std::hypot(e.x - b.x, e.z - b.z);
        // The end may miss by 1 % of the radius, but at least 1 cm is allowed: 10 cm for a 10 m
        // radius. The heading must agree within 0.01 rad.
        if (err < 1e-2f * std::max(1.f, radius) && std::fabs(angleDiff(e.yaw, b.yaw)) < 1e-2f) out.push_back(std::move(path));
    }
    return out;
}

}  // namespace platform::autopilot
