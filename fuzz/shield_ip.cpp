// The IP-location service's answer, through the bridge's lookup (see shield.h).
#include "shield.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::runShield(fuzz::Service::IpLocation, data, size);
}
