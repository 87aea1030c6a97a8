#pragma once
// The GL renderer: draws the engine's state into the current GL context's default framebuffer.
// The window (platform/window.h) owns one and calls draw() at the end of every frame; nothing here
// changes the game's state except telling the UI layout the screen's size.
//
// A frame: clear to the active camera's background colour (black with no camera), the 3D pass
// through that camera, its lens dirt where that effect is on, then the UI on top. Material textures
// and image sprites are not drawn yet: shapes show their material colour, images their colour.
#include <memory>

#include "platform/engine.h"

namespace platform::gl {

class MeshPass;
class UiPass;

struct FrameStats {
    int meshes = 0;   ///< shapes drawn
    int uiQuads = 0;  ///< rectangles, glyphs and lens-dirt smudges drawn
    bool camera = false;
};

class Renderer {
public:
    /// Needs a current GL 3.3 core (or GLES 3.0) context, which must stay current and alive until
    /// the renderer is destroyed. nullptr, with a log line under "Render", when the shaders fail.
    static std::unique_ptr<Renderer> create();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Draws one frame into a `width` x `height` pixel framebuffer.
    void draw(Engine& engine, int width, int height);
    const FrameStats& lastFrame() const { return stats_; }

private:
    Renderer();
    std::unique_ptr<MeshPass> meshes_;
    std::unique_ptr<UiPass> ui_;
    FrameStats stats_;
};

}  // namespace platform::gl
