/*
 * A choice must be in `caps`; it then goes to the platform's setting, and the marks are redrawn
 * from the value read back only when that call returns true.
 */
#include "menus/FrameRateOptions.h"

#include <algorithm>
#include <string>

#include "platform/frame_rate_setting.h"
#include "platform/log.h"

void FrameRateOptions::onEnable() { showState(); }

void FrameRateOptions::SetFrameRateCap(int fps) {
    if (std::find(caps.begin(), caps.end(), fps) == caps.end()) {
        platform::logWarning("FrameRateOptions", gameObject().path() + ": no frame-rate choice " + std::to_string(fps));
        return;
    }
    if (platform::setFrameRateCapSetting(fps)) showState();
}

void FrameRateOptions::showState() {
    const int cap = platform::frameRateCapSetting();
    // A mark with no cap at its index is hidden; the size test must come before the read.
    for (size_t i = 0; i < capMarks.size(); ++i)
        if (platform::GameObject* mark = capMarks[i].get()) mark->setActive(i < caps.size() && caps[i] == cap);
}
