#pragma once
// The horn button: sounds while the control is held.
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/reflect.h"

namespace platform {
class AudioSource;
}

class Korna : public platform::Component {
public:
    platform::Handle<platform::AudioSource> ses;  ///< the horn sound on this object, taken at start

    void start() override;
    /// Plays the horn from its beginning.
    void onPointerDown(const platform::PointerEvent& event) override;
    /// Stops it.
    void onPointerUp(const platform::PointerEvent& event) override;

    static void reflect(platform::Reflect<Korna>&) {}
};
