// WAV headers: the sound list reads the header of every listed file to learn its length.
#include <cmath>
#include <span>

#include "platform/audio.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto info = platform::readWavInfo(std::span<const uint8_t>(data, size), error);
    if (info) {
        FUZZ_CHECK(std::isfinite(info->seconds) && info->seconds >= 0, "a WAV's length is a finite number of seconds");
        FUZZ_CHECK(info->channels > 0 && info->sampleRate > 0, "an accepted WAV has channels and a rate");
        FUZZ_CHECK(info->dataBytes <= size, "the sound data lies inside the file");
    } else {
        FUZZ_CHECK(!error.empty(), "a refused WAV says why");
    }
    return 0;
}
