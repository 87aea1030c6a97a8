// SDL events to the UI's pointers and the input service.
#include "platform/sdl/events.h"

#include "platform/sdl/input_feed.h"
#include "platform/ui.h"

namespace platform::sdl {

Vec2 ScreenMapping::toScreen(float x, float y) const {
    const float sx = windowPoints.x > 0 ? drawablePixels.x / windowPoints.x : 1.f;
    const float sy = windowPoints.y > 0 ? drawablePixels.y / windowPoints.y : 1.f;
    // Window y runs down from the top; the screen's runs up from the bottom.
    return {x * sx, drawablePixels.y - y * sy};
}

void EventBridge::beginBatch() { moved_ = {}; }

int EventBridge::pointerFor(SDL_FingerID finger, bool allocate) {
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (fingerDown_[i] && fingers_[i] == finger) return static_cast<int>(i);
    if (!allocate) return -1;
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (!fingerDown_[i]) {
            fingerDown_[i] = true;
            fingers_[i] = finger;
            return static_cast<int>(i);
        }
    return -1;  // more fingers than we follow
}

void EventBridge::releasePointer(SDL_FingerID finger) {
    if (int p = pointerFor(finger, false); p >= 0) fingerDown_[static_cast<size_t>(p)] = false;
}

bool EventBridge::handle(Engine& engine, const SDL_Event& e, const ScreenMapping& screen) {
    UiInput* ui = engine.service<UiInput>();
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat) return true;  // a held key is one press
            feedKey(engine, e.key.keysym.scancode, e.type == SDL_KEYDOWN);
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            // A drag that holds a control (the steering wheel) moves that control, not the camera.
            if (ui && ui->pressed(0)) {
                ui->pointerMove(screen.toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)), 0);
                return true;
            }
            moved_ = moved_ + Vec2{static_cast<float>(e.motion.xrel), -static_cast<float>(e.motion.yrel)};
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            const Vec2 at = screen.toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            if (ui) {
                if (e.type == SDL_MOUSEBUTTONDOWN) ui->pointerDown(at, 0);
                else ui->pointerUp(at, 0);
            }
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            const Vec2 points{e.tfinger.x * screen.windowPoints.x, e.tfinger.y * screen.windowPoints.y};
            const Vec2 at = screen.toScreen(points.x, points.y);
            if (e.type == SDL_FINGERMOTION) {
                const int id = pointerFor(e.tfinger.fingerId, false);
                if (id >= 0 && ui && ui->pressed(id)) {
                    ui->pointerMove(at, id);  // a finger on a control (the steering wheel)
                } else if (id == 0) {
                    // The first finger's drag elsewhere turns the look-around camera, as the mouse does.
                    moved_ = moved_ + Vec2{e.tfinger.dx * screen.windowPoints.x, -e.tfinger.dy * screen.windowPoints.y};
                }
                return true;
            }
            if (e.type == SDL_FINGERDOWN) {
                const int id = pointerFor(e.tfinger.fingerId, true);
                if (id >= 0 && ui) ui->pointerDown(at, id);
            } else {
                const int id = pointerFor(e.tfinger.fingerId, false);
                releasePointer(e.tfinger.fingerId);
                if (id >= 0 && ui) ui->pointerUp(at, id);
            }
            return true;
        }
        default: return false;
    }
}

void EventBridge::endBatch(Engine& engine) { feedMouseAxes(engine, moved_ * kAxisPerPoint); }

}  // namespace platform::sdl
