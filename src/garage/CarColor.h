#pragma once
// Keeps the first material of its object's renderer at a fixed tint, every frame, whatever else
// recolours it. Only this renderer's own copy of the material changes.
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/reflect.h"
#include "platform/render.h"

class CarColor : public platform::Component {
public:
    platform::Color carColor = platform::Color::white();  ///< tint, 0..1 per channel (red, green, blue, alpha)
    platform::Handle<platform::MeshRenderer> carRenderer;  ///< this object's renderer, looked up on creation

    /// Looks up carRenderer on this object.
    void awake() override;
    void update() override;

    static void reflect(platform::Reflect<CarColor>& r) {
        r.field("carColor", &CarColor::carColor).field("carRenderer", &CarColor::carRenderer);
    }
};
