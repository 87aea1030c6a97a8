// Collecting and culling the frame's shapes.
#include "platform/gl/draw_list.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/live_set.h"

namespace platform::gl {
namespace {

/// A scale that can be inverted (a flat plane has no height).
float invertible(float s) { return std::fabs(s) < 1e-6f ? (s < 0 ? -1e-6f : 1e-6f) : s; }

}  // namespace

Frustum Frustum::fromMatrix(const Mat4& vp) {
    // Rows of the matrix combined (Gribb and Hartmann): left, right, bottom, top, near, far.
    auto row = [&](int r) { return std::array<float, 4>{vp.at(r, 0), vp.at(r, 1), vp.at(r, 2), vp.at(r, 3)}; };
    // Clip space keeps a point where -w <= x <= w, and likewise for y and z, so w + x >= 0 bounds
    // the left side and w - x >= 0 the right. Each plane is therefore the last row plus or minus
    // one of the first three.
    const auto r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    Frustum f;
    const std::array<float, 4>* rows[3] = {&r0, &r1, &r2};
    for (int i = 0; i < 3; ++i)
        for (int sign : {1, -1}) {
            const auto& r = *rows[i];
            // Sign +1 fills the even slot and -1 the odd one: i = 1 gives bottom in planes[2] and
            // top in planes[3].
            Plane& p = f.planes[i * 2 + (sign > 0 ? 0 : 1)];
            Vec3 n{r3[0] + sign * r[0], r3[1] + sign * r[1], r3[2] + sign * r[2]};
            float d = r3[3] + sign * r[3];
            const float len = n.length();
            // Dividing n and d by the same length leaves the plane where it is and makes d a
            // distance. A zero normal is kept as it is, as it has no direction to scale to.
            if (len > 0) n = n * (1 / len), d /= len;
            p = {n, d};
        }
    return f;
}

bool Frustum::intersects(const MeshBounds& b) const {
    for (const Plane& p : planes) {
        // The box corner farthest along the plane's normal.
        const Vec3 far{p.n.x >= 0 ? b.max.x : b.min.x, p.n.y >= 0 ? b.max.y : b.min.y, p.n.z >= 0 ? b.max.z : b.min.z};
        // If even the farthest corner is behind the plane, the whole box is. With n = (1, 0, 0), d
        // = 5 and a box from x = -8 to -6, the far corner gives -6 + 5 = -1, so the box is out.
        if (dot(p.n, far) + p.d < 0) return false;
    }
    return true;
}

MeshBounds transformBounds(const MeshBounds& local, const Mat4& m) {
    // Centre and half extents through the matrix (Arvo): exact for the box's corners.
    const Vec3 c = m.transformPoint(local.center());
    const Vec3 h = local.size() * 0.5f;
    Vec3 e;
    for (int row = 0; row < 3; ++row) {
        // Absolute values add up the most each local axis can contribute, whatever its sign. After
        // a quarter turn about y, half extents (2, 1, 3) become (3, 1, 2).
        const float v = std::fabs(m.at(row, 0)) * h.x + std::fabs(m.at(row, 1)) * h.y + std::fabs(m.at(row, 2)) * h.z;
        (row == 0 ? e.x : row == 1 ? e.y : e.z) = v;
    }
    return {c - e, c + e};
}

void DrawCache::update(const Engine& engine) {
    rebuilt_ = 0;
    const auto* live = engine.service<LiveSet<MeshFilter>>();
    if (!live) {
        // The revision moves only if there was something to drop, so repeated calls without a live
        // set leave it alone.
        if (!items_.empty()) ++revision_;
        items_.clear();
        order_.clear();
        setId_ = 0;
        return;
    }
    bool reorder = false;
    if (live->id() != setId_) {
        // Another engine's shapes: nothing kept applies.
        items_.clear();
        setId_ = live->id();
        reorder = true;
    }
    const auto& slots = live->slots();
    // Items and slots share their index. The sizes are compared before the resize, which would
    // hide the difference.
    reorder |= items_.size() != slots.size();
    items_.resize(slots.size());
    for (size_t i = 0; i < slots.size(); ++i) {
        DrawItem& item = items_[i];
        const auto& slot = slots[i];
        if (!slot.member) {
            if (item.filter) {
                // Only a shape that was drawn leaves a gap in the order; one that was hidden had
                // no place in it.
                reorder |= item.drawn;
                item = DrawItem{};
            }
            continue;
        }
        // The kept filter pointer may belong to a filter that is gone, so it is only compared
        // here. It is followed further down, once both stamp and pointer match the slot's.
        if (item.stamp != slot.stamp || item.filter != slot.member) {
            const bool was = item.drawn;
            resolve(item, *slot.member, slot.stamp);
            // resolve() resets the item and loses its old texture and mesh, so a shape drawn
            // before or after counts as a possible change of order.
            reorder |= was || item.drawn;
            continue;
        }
        if (!item.renderer) continue;
        const MeshFilter& f = *item.filter;
        const MeshRenderer& r = *item.renderer;
        const bool plain = r.materials.empty();
        // The material is looked at only when there is one, since front() needs a non-empty list.
        const bool changed = item.transformVersion != f.transform().version() || item.visible != r.visible ||
                             item.shape != f.shape || !(item.size == f.size) || !(item.center == f.center) ||
                             item.plain != plain ||
                             (!plain && (!(item.color == r.materials.front().color) || item.texture != r.materials.front().texture));
        if (changed) {
            // A move or a new colour raises the revision but leaves the order: one moved shape
            // among a hundred costs one refresh and no sort.
            reorder |= refresh(item);
            ++revision_;
        }
    }
    if (!reorder) return;
    ++revision_;
    sortOrder();
}

void DrawCache::showInstead(std::vector<DrawItem> items) {
    items_ = std::move(items);
    // Ranks are this cache's own numbers, so those the caller's items carry are replaced before
    // sorting.
    for (DrawItem& item : items_) item.textureRank = rankOf(item.texture);
    setId_ = 0;  // no engine's set: the next update works out all of its shapes again
    ++revision_;
    sortOrder();
}

void DrawCache::sortOrder() {
    order_.clear();
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].drawn) order_.push_back(static_cast<uint32_t>(i));
    // The slot decides between equals, because std::sort does not keep their order; the same items
    // thus come out in the same sequence each time.
    std::sort(order_.begin(), order_.end(), [this](uint32_t a, uint32_t b) {
        const DrawItem &x = items_[a], &y = items_[b];
        if (x.textureRank != y.textureRank) return x.textureRank < y.textureRank;
        if (x.shape != y.shape) return x.shape < y.shape;
        return a < b;
    });
}

void DrawCache::resolve(DrawItem& item, const MeshFilter& filter, uint64_t stamp) {
    ++revision_;
    item = DrawItem{};
    item.filter = &filter;
    item.stamp = stamp;
    const MeshRenderer* r = filter.getComponent<MeshRenderer>();
    item.renderer = r && r->isActiveAndOn() ? r : nullptr;
    // The result of refresh() is not needed: the caller compares the drawn flags itself. Without a
    // renderer the item stays at its defaults, not drawn.
    if (item.renderer) refresh(item);
}

void placeItem(DrawItem& item, Vec3 position, Quat rotation, Vec3 scale) {
    const bool flat = item.shape == MeshShape::Plane;
    // A plane takes 1 for its height, so whatever size.y holds cannot flatten or stretch the
    // matrix.
    const Vec3 unit = flat ? Vec3{item.size.x, 1, item.size.z} : item.size;
    // Read from the right: the unit mesh is sized, moved to its centre, then placed by the object.
    // With size 2, centre y 1 and scale 3 at the origin, the top at 0.5 goes to 1, 2 and then 6.
    const Mat4 model = Mat4::trs(position, rotation, scale) * Mat4::translation(item.center) * Mat4::scaling(unit);
    const Vec3 s = platform::scale(scale, unit);
    // Normals go through the inverse transpose of rotation * scale: rotation * scale^-1.
    const Mat4 nm = Mat4::rotation(rotation) * Mat4::scaling({1 / invertible(s.x), 1 / invertible(s.y), 1 / invertible(s.z)});
    Instance& in = item.instance;
    std::copy(std::begin(model.m), std::end(model.m), in.model);
    // Written column by column, as Instance::normal expects.
    const float normal[9] = {nm.at(0, 0), nm.at(1, 0), nm.at(2, 0), nm.at(0, 1), nm.at(1, 1), nm.at(2, 1), nm.at(0, 2), nm.at(1, 2), nm.at(2, 2)};
    std::copy(std::begin(normal), std::end(normal), in.normal);
    const Color c = item.color;
    in.colour[0] = c.r, in.colour[1] = c.g, in.colour[2] = c.b, in.colour[3] = c.a;
    // Mirrored objects have negative scales, but a size in metres is positive: scale -2 on size 3
    // gives 6.
    const Vec3 metres = absolute(platform::scale(scale, item.size));
    in.metres[0] = metres.x, in.metres[1] = metres.y, in.metres[2] = metres.z;
    item.world = transformBounds({{-0.5f, flat ? 0.f : -0.5f, -0.5f}, {0.5f, flat ? 0.f : 0.5f, 0.5f}}, model);
}

uint32_t DrawCache::rankOf(const std::string& texture) {
    // A texture met before keeps its rank, as emplace leaves existing entries alone; a new one
    // gets the count so far, so the first three get 0, 1 and 2.
    return ranks_.emplace(texture, static_cast<uint32_t>(ranks_.size())).first->second;
}

bool DrawCache::refresh(DrawItem& item) {
    ++rebuilt_;
    const MeshFilter& f = *item.filter;
    const MeshRenderer& r = *item.renderer;
    // The old values are saved before being overwritten, for the comparison at the end. Both the
    // filter and the renderer must be set when this is called.
    const bool wasDrawn = item.drawn;
    const uint32_t wasRank = item.textureRank;
    const MeshShape wasShape = item.shape;
    const bool wasTranslucent = item.translucent;

    const Transform& t = f.transform();
    item.transformVersion = t.version();
    item.shape = f.shape;
    item.size = f.size;
    item.center = f.center;
    item.visible = r.visible;
    item.plain = r.materials.empty();
    item.color = item.plain ? Color::white() : r.materials.front().color;
    item.texture = item.plain ? std::string() : r.materials.front().texture;
    item.textureRank = rankOf(item.texture);
    item.translucent = !item.plain && item.color.a < 1.f;
    // A shape value outside the enum's range is not drawn and gets no new instance data.
    const bool known = static_cast<int>(f.shape) >= 0 && static_cast<int>(f.shape) <= static_cast<int>(MeshShape::Wedge);
    item.drawn = known && r.visible;
    if (known) placeItem(item, t.position(), t.rotation(), t.lossyScale());
    // Rank, mesh and translucency matter only for a shape that is drawn; a hidden one can change
    // them without a new sort.
    return wasDrawn != item.drawn || (item.drawn && (wasRank != item.textureRank || wasShape != item.shape || wasTranslucent != item.translucent));
}

}  // namespace platform::gl
