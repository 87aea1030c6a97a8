#pragma once
// Draws the menu camera's transitions: an element that glides to a position (and opacity) of its
// own for each state of an Animator, so the Animator's flags play a visible slide or fade. The
// element eases toward the pose of the state in force over about `seconds` of unscaled time (the
// menus move while the game is paused too). With `enterFrom` set, it starts from there each time
// its object comes up, so a screen slides in when it is shown.
#include <optional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/reflect.h"
#include "platform/ui.h"

struct GlidePose {
    std::string state;     ///< Animator state this pose belongs to
    platform::Vec2 position;  ///< anchored position, canvas units
    float alpha = 1.f;     ///< 0..1, opacity of the element's Image

    static void reflect(platform::Reflect<GlidePose>& r) {
        r.field("state", &GlidePose::state).field("position", &GlidePose::position).field("alpha", &GlidePose::alpha);
    }
};

class MenuGlide : public platform::Component {
public:
    platform::Handle<platform::Animator> animator;  ///< whose state chooses the pose
    std::vector<GlidePose> poses;                   ///< one per state; other states keep the element still
    bool enter = false;                             ///< start from `enterFrom` each time the object comes up
    platform::Vec2 enterFrom;                       ///< anchored position to slide in from, canvas units
    float enterAlpha = 0.f;                         ///< 0..1, opacity to fade in from
    float seconds = 0.4f;                           ///< s of unscaled time to cover most of the way

    void onEnable() override;
    void lateUpdate() override;

    /// The pose for the animator's state now, if any.
    const GlidePose* target() const;

    static void reflect(platform::Reflect<MenuGlide>& r);

private:
    void setAlpha(float alpha);
    float alpha() const;
};
