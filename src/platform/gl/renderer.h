#pragma once
// The GL renderer: draws the engine's state into a framebuffer of the current GL context. The
// window (platform/window.h) owns one and calls draw() at the end of every frame; nothing here
// changes the game's state except telling the UI layout the screen's size.
//
// A frame: the 3D view through the active camera (sky, shadows, textured and lit shapes, fog) into
// an offscreen buffer at the quality preset's scale and sample count, resolved onto the target
// (at full scale with no multisampling, straight onto the target); then the camera's lens dirt
// where that effect is on and the UI on top, at the target's full size. With no camera, or a UI
// panel that covers the whole screen opaquely, the target is cleared to black under the UI. A
// camera with no shape to see shows only its background (the sky, drawn at full size with the UI,
// or its colour).
#include <memory>
#include <map>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/gl/sky_gradient.h"
#include "platform/render.h"

namespace platform::gl {

class MeshPass;
class UiPass;
class RenderTarget;
class WarmUpView;

struct FrameStats {
    int meshes = 0;     ///< shapes drawn
    int culled = 0;     ///< shapes the camera could not see
    int shadowCasters = 0;
    int drawCalls = 0;  ///< of the 3D passes
    int uiQuads = 0;    ///< rectangles, glyphs and lens-dirt smudges drawn
    bool camera = false;       ///< the 3D view was drawn
    bool coveredByUi = false;  ///< an opaque UI panel covered the whole screen: no 3D view under it
    int viewWidth = 0, viewHeight = 0;  ///< pixels of the 3D view before it is scaled onto the screen
    int samples = 0;                    ///< multisamples of the 3D view
    bool warmedUp = false;  ///< the 3D pass was drawn ahead, out of sight, while a scene loads
};

class Renderer {
public:
    /// Needs a current GL 3.3 core (or GLES 3.0) context, which must stay current and alive until
    /// the renderer is destroyed. nullptr, with a log line under "Render", when the UI's shaders
    /// fail. The 3D pass is set up at the first frame with a shape to draw (a log line if it fails;
    /// the UI is drawn alone from then on).
    static std::unique_ptr<Renderer> create();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Draws one frame into `target` (0: the default framebuffer) of `width` x `height` pixels.
    /// While a scene loads in the background and the frame shows no 3D view (a loading screen),
    /// the 3D pass is drawn once ahead into the target before the frame clears it, and the textures
    /// a level may show are made one a frame (see warm_up.h).
    void draw(Engine& engine, int width, int height, unsigned target = 0);
    const FrameStats& lastFrame() const { return stats_; }

private:
    Renderer();
    /// What one drawing of the 3D view gave.
    struct ViewDrawn {
        int meshes = 0, culled = 0, shadowCasters = 0, drawCalls = 0;
        int width = 0, height = 0, samples = 0;
    };
    /// The 3D pass set up (at its first use). False when it cannot be: the UI is drawn alone.
    bool ensureMeshes();
    /// The 3D view through `camera` onto `target` of `width` x `height` (bound after), at the
    /// preset's scale and samples.
    ViewDrawn drawView(const Camera& camera, const QualityPreset& preset, int width, int height, unsigned target);
    /// One piece of the warm-up: the next step of the 3D pass's for the preset and the kind of
    /// target, once those are done the next texture not made yet.
    void warmUp(const QualityPreset& preset, int width, int height, unsigned target);
    std::unique_ptr<MeshPass> meshes_;
    std::unique_ptr<UiPass> ui_;
    std::unique_ptr<RenderTarget> view_, resolved_;
    bool meshesReady_ = false;   ///< the 3D pass is set up (at the first frame with a shape to draw)
    bool brokenMeshes_ = false;  ///< it could not be: the UI is drawn alone
    FrameStats stats_;
    std::unique_ptr<WarmUpView> warmUpView_;
    /// Warm-up steps done by preset (by name, with " offscreen" for a target of our own); all of
    /// them once a frame of the 3D view was drawn with it.
    std::map<std::string, int> warmed_;
    static std::string warmUpKey(const QualityPreset& preset, unsigned target);
    bool warmUpFailed_ = false;  ///< logged once; not tried again
    /// The last sky drawn for a camera that sees nothing else, and what it was worked out for.
    struct SkyOnly {
        Mat4 viewProjection;
        int width = 0, height = 0;
        std::vector<ShadedQuad> quads;
    } sky_;
};

}  // namespace platform::gl
