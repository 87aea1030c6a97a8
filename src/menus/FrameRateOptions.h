#pragma once
// The frame-rate choice of the options: the display's rate, or a cap (30 or 60 fps) that saves a
// phone's battery. Each choice is stored at once and takes effect in the window at once; the marks
// show the stored choice whenever the page comes up.
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/reflect.h"

class FrameRateOptions : public platform::Component {
public:
    std::vector<int> caps{0, 30, 60};  ///< the choices, frames a second (0: the display's rate)
    /// Entry i is shown while the stored cap is caps[i] (the marks of the choice buttons).
    std::vector<platform::Handle<platform::GameObject>> capMarks;

    void onEnable() override;

    /// Stores cap `fps`, one of `caps` (others are refused with a log line).
    void SetFrameRateCap(int fps);

    static void reflect(platform::Reflect<FrameRateOptions>& r) {
        r.field("caps", &FrameRateOptions::caps)
            .field("capMarks", &FrameRateOptions::capMarks)
            .op("SetFrameRateCap", &FrameRateOptions::SetFrameRateCap);
    }

private:
    void showState();
};
