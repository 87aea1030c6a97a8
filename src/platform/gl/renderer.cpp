// The frame: clear, 3D, UI.
#include "platform/gl/renderer.h"

#include <epoxy/gl.h>

#include <string>

#include "platform/camera.h"
#include "platform/gl/mesh_pass.h"
#include "platform/gl/ui_pass.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace platform::gl {

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::create() {
    std::unique_ptr<Renderer> r(new Renderer());
    r->meshes_ = std::make_unique<MeshPass>();
    r->ui_ = std::make_unique<UiPass>();
    if (!r->meshes_->init() || !r->ui_->init()) return nullptr;
    if (GLenum err = glGetError(); err != GL_NO_ERROR) {
        logError("Render", "GL error " + std::to_string(err) + " while setting up the renderer");
        return nullptr;
    }
    return r;
}

void Renderer::draw(Engine& engine, int width, int height) {
    stats_ = {};
    if (width <= 0 || height <= 0) return;  // minimised
    if (UiInput* ui = engine.service<UiInput>()) ui->setScreenSize({static_cast<float>(width), static_cast<float>(height)});

    glViewport(0, 0, width, height);
    const Camera* camera = activeCamera(engine);
    const Color bg = camera ? camera->backgroundColor : Color::black();
    glClearColor(bg.r, bg.g, bg.b, 1.f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (camera) {
        stats_.camera = true;
        stats_.meshes = meshes_->draw(engine, *camera, static_cast<float>(width) / static_cast<float>(height));
    }
    stats_.uiQuads = ui_->draw(engine, width, height);
}

}  // namespace platform::gl
