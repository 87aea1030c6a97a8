// The frame: 3D view offscreen, resolved onto the target, UI on top.
#include "platform/gl/renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/gl/mesh_pass.h"
#include "platform/gl/render_target.h"
#include "platform/gl/sky_gradient.h"
#include "platform/gl/ui_pass.h"
#include "platform/gl/warm_up.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace platform::gl {

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::create() {
    std::unique_ptr<Renderer> r(new Renderer());
    r->meshes_ = std::make_unique<MeshPass>();
    r->ui_ = std::make_unique<UiPass>();
    r->view_ = std::make_unique<RenderTarget>();
    r->resolved_ = std::make_unique<RenderTarget>();
    // The 3D pass's shaders and meshes wait for the first frame with a shape to draw: neither a
    // menu's first frame nor a loading screen's sky needs them.
    if (!r->ui_->init()) return nullptr;
    if (GLenum err = glGetError(); err != GL_NO_ERROR) {
        logError("Render", "GL error " + std::to_string(err) + " while setting up the renderer");
        return nullptr;
    }
    return r;
}

namespace {

/// Whether `target` (bound) has a depth buffer the 3D view can be drawn with.
bool hasDepthBuffer(unsigned target) {
    GLint type = GL_NONE, bits = 0;
    const GLenum attachment = target == 0 ? GL_DEPTH : GL_DEPTH_ATTACHMENT;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    if (type != GL_NONE) glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &bits);
    return bits > 0;
}

}  // namespace

void Renderer::draw(Engine& engine, int width, int height, unsigned target) {
    stats_ = {};
    if (width <= 0 || height <= 0) return;  // minimised
    if (UiInput* ui = engine.service<UiInput>()) ui->setScreenSize({static_cast<float>(width), static_cast<float>(height)});
    const QualitySettings* quality = engine.service<QualitySettings>();
    const QualityPreset& preset = quality ? quality->preset() : QualitySettings::presets()[QualitySettings::kDefaultLevel];

    // The UI is laid out first: where an opaque panel covers the whole screen (a menu's backdrop)
    // the 3D view under it is not drawn, nor its shaders and buffers set up for it.
    const std::vector<UiQuad> overlay = ui_->build(engine, width, height);
    const Camera* camera = activeCamera(engine);
    if (camera && ui_->coversScreen(overlay, width, height)) {
        camera = nullptr;
        stats_.coveredByUi = true;
    }
    // A camera with no shape to see (a loading screen's) shows only its background: the sky is
    // drawn under the UI by the UI pass, at full size, and the 3D pass is not set up for it.
    const bool backgroundOnly = camera && !meshes_->prepare(engine);
    Color bg = camera ? camera->backgroundColor : Color::black();
    bool skyBehind = false;
    if (backgroundOnly && camera->clearFlags == CameraClearFlags::Skybox) {
        const float aspect = static_cast<float>(width) / static_cast<float>(height);
        const Mat4 viewProjection = camera->projectionMatrix(aspect) * camera->viewMatrix();
        // A loading screen's camera stands still: its sky is worked out once.
        if (!std::equal(std::begin(viewProjection.m), std::end(viewProjection.m), std::begin(sky_.viewProjection.m)) ||
            width != sky_.width || height != sky_.height) {
            sky_ = {viewProjection, width, height, skyGrid(viewProjection, width, height, meshes_->lighting())};
        }
        skyBehind = true;
        bg = meshes_->lighting().horizon;  // under the sky's quads, where they meet
    }
    // A loading screen: what the coming scene's first frame would draw is drawn now, under it.
    if ((!camera || backgroundOnly) && engine.loadingInBackground()) warmUp(preset, width, height, target);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glClearColor(bg.r, bg.g, bg.b, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (backgroundOnly) {
        stats_.camera = true;
        stats_.viewWidth = width;
        stats_.viewHeight = height;
        camera = nullptr;
    }
    if (camera && !ensureMeshes()) camera = nullptr;
    if (camera) {
        const ViewDrawn v = drawView(*camera, preset, width, height, target);
        stats_.camera = true;
        stats_.meshes = v.meshes;
        stats_.culled = v.culled;
        stats_.shadowCasters = v.shadowCasters;
        stats_.drawCalls = v.drawCalls;
        stats_.viewWidth = v.width;
        stats_.viewHeight = v.height;
        stats_.samples = v.samples;
        warmed_[warmUpKey(preset, target)] = kWarmUpSteps;
    }
    stats_.uiQuads = ui_->draw(overlay, width, height, skyBehind ? sky_.quads : std::vector<ShadedQuad>{});
}

std::string Renderer::warmUpKey(const QualityPreset& preset, unsigned target) {
    return preset.name + (target == 0 ? "" : " offscreen");
}

bool Renderer::ensureMeshes() {
    if (brokenMeshes_) return false;
    if (meshesReady_) return true;
    meshesReady_ = meshes_->init();
    if (!meshesReady_) {
        logError("Render", "the 3D pass cannot be set up: drawing the UI only");
        meshes_ = std::make_unique<MeshPass>();
        brokenMeshes_ = true;
    }
    return meshesReady_;
}

Renderer::ViewDrawn Renderer::drawView(const Camera& camera, const QualityPreset& preset, int width, int height, unsigned target) {
    ViewDrawn v;
    const float scale = std::clamp(preset.renderScale, 0.25f, 1.f);
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
    const auto pass = [&] {
        const PassStats s = meshes_->draw(camera, w, h, preset);
        v.meshes = s.drawn;
        v.culled = s.culled;
        v.shadowCasters = s.shadowCasters;
        v.drawCalls = s.drawCalls;
        v.width = w;
        v.height = h;
    };
    if (preset.antiAliasing <= 0 && w == width && h == height && hasDepthBuffer(target)) {
        // Full size and one sample: drawn straight onto the target, with no copy to make (and
        // no buffers of its own to hold).
        if (view_->framebuffer()) view_ = std::make_unique<RenderTarget>();
        if (resolved_->framebuffer()) resolved_ = std::make_unique<RenderTarget>();
        pass();
    } else if (view_->ensure(w, h, preset.antiAliasing)) {
        glBindFramebuffer(GL_FRAMEBUFFER, view_->framebuffer());
        glViewport(0, 0, w, h);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        pass();
        v.samples = view_->samples();
        // Samples are resolved at their own size; only then may the picture be scaled.
        if (view_->samples() > 0 && (w != width || h != height) && resolved_->ensure(w, h, 0)) {
            view_->blitTo(resolved_->framebuffer(), w, h);
            resolved_->blitTo(target, width, height);
        } else {
            view_->blitTo(target, width, height);
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);
    return v;
}

void Renderer::warmUp(const QualityPreset& preset, int width, int height, unsigned target) {
    if (warmUpFailed_) return;
    int& done = warmed_[warmUpKey(preset, target)];
    if (done >= kWarmUpSteps) {
        // The draw states are made: the textures a level may show next, one a frame.
        meshes_->textures().makeNext();
        return;
    }
    if (!ensureMeshes()) return;
    // Errors left from before are not the warm-up's (a few at most: a lost context repeats its own).
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
    }
    if (!warmUpView_) warmUpView_ = std::make_unique<WarmUpView>();
    // Drawn where the level will be drawn, before this frame clears it: the same framebuffer
    // formats, so the same code.
    meshes_->showInstead(warmUpShapes(done));
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);
    // The driver makes a state's code when it is drawn with, whatever the draw covers: a few
    // pixels of each buffer are all the warm-up needs to fill (a whole multisampled view would
    // cost as much as a level frame, for each step).
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 8, 8);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawView(warmUpView_->camera(), preset, width, height, target);
    glDisable(GL_SCISSOR_TEST);
    ++done;
    stats_.warmedUp = true;
    if (const GLenum err = glGetError(); err != GL_NO_ERROR) {
        warmUpFailed_ = true;
        logWarning("Render", "drawing the 3D pass ahead failed (GL error " + std::to_string(err) + "): levels draw it at their first frame");
    }
}

}  // namespace platform::gl
