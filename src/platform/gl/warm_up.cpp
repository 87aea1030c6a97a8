// The shapes and the camera of the 3D pass's warm-up.
#include "platform/gl/warm_up.h"

#include "platform/mesh.h"

namespace platform::gl {

std::vector<DrawItem> warmUpShapes(int step) {
    constexpr MeshShape kinds[] = {MeshShape::Box, MeshShape::Cylinder, MeshShape::Plane, MeshShape::Sphere, MeshShape::Wedge};
    struct Look {
        const char* texture;  ///< "" is the plain white texture (one level); asphalt has all its levels
        float alpha;
    };
    const std::vector<Look> looks = step == 0 ? std::vector<Look>{{"", 1.f}}
                                    : step == 1 ? std::vector<Look>{{"asphalt", 1.f}}
                                                : std::vector<Look>{{"", 0.5f}, {"asphalt", 0.5f}};
    std::vector<DrawItem> items;
    float x = -2.f;
    for (MeshShape kind : kinds) {
        for (const Look& look : looks) {
            DrawItem item;
            item.shape = kind;
            item.size = {0.5f, 0.5f, 0.5f};
            item.texture = look.texture;
            item.plain = item.texture.empty();
            item.color = {0.8f, 0.8f, 0.8f, look.alpha};
            item.translucent = look.alpha < 1.f;
            item.drawn = true;
            // A row across the view, 6 m ahead, on the ground the shadow map looks over.
            placeItem(item, {x, 0.5f, 6.f}, Quat::euler(20.f, 30.f, 0.f), {1, 1, 1});
            items.push_back(item);
            x += 0.5f;
        }
    }
    return items;
}

WarmUpView::WarmUpView() : object_(std::make_shared<GameObject>("warm-up camera")) {
    object_->transform().setLocalPosition({0, 1.5f, 0});
    camera_ = object_->addComponent<Camera>();
    camera_->clearFlags = CameraClearFlags::Skybox;
}

}  // namespace platform::gl
