#pragma once
// What a level's first frame would otherwise pay for, drawn while its loading screen is up.
//
// A software renderer (llvmpipe here) generates the code of each draw state the first time it is
// drawn with: the shader, blending, depth, the framebuffer's formats, the kinds of textures bound
// and how they are sampled. The menu draws only the UI, so without this the first frame of the
// first level generates all of the 3D pass's code (and the textures it shows) while the player
// waits on a picture that has stopped. Drawing a few shapes of every kind through the real pass,
// into the real target just before a loading frame clears it, leaves that code made and nothing
// on the screen.
#include <memory>
#include <vector>

#include "platform/camera.h"
#include "platform/gl/draw_list.h"
#include "platform/object.h"

namespace platform::gl {

/// The warm-up's steps, one a loading frame, so that no frame of the loading screen takes the
/// whole of it: the pass (sky, shadows, resolving) with plain shapes, then textured ones, then
/// shapes seen through.
constexpr int kWarmUpSteps = 3;

/// Shapes that make the 3D pass draw in the states of `step` (0 .. kWarmUpSteps - 1): each mesh
/// plain (a texture of one level), textured (a texture with smaller levels), or seen through
/// (both), in front of WarmUpView's camera; the casters of the sun's shadow among them.
std::vector<DrawItem> warmUpShapes(int step);

/// A camera looking at warmUpShapes with the sky behind them, on an object of no scene.
class WarmUpView {
public:
    WarmUpView();
    const Camera& camera() const { return *camera_; }

private:
    std::shared_ptr<GameObject> object_;
    Camera* camera_ = nullptr;
};

}  // namespace platform::gl
