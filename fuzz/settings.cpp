// The settings file (assets/settings.json, busgame --settings FILE). The oracle: whatever is
// accepted fits its key, and a refusal leaves the settings as they were.
#include "platform/settings.h"
#include "support.h"

namespace {

// A control byte, space or DEL anywhere refuses the address, whatever its scheme.
bool isAddress(const std::string& v) {
    const bool scheme = v.rfind("http://", 0) == 0 || v.rfind("https://", 0) == 0;
    // The cast matters where char is signed: bytes from 0x80 up would be negative there and
    // refused as if below a space; with it, UTF-8 text passes.
    for (char c : v)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    return scheme && v.size() > 8;
}

bool digitsOrHex(const std::string& v, size_t length, std::string_view alphabet) {
    return v.size() == length && v.find_first_not_of(alphabet) == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::fs::path file = fuzz::scratch() / "settings.json";
    fuzz::writeFile(file, fuzz::text(data, size));
    // Both values already fit their keys, so an accepted file that leaves them out passes the
    // checks below; being set, they also reveal a refusal that cleared them.
    platform::BuildSettings before;
    before.ip_service = "http://127.0.0.1:1";
    before.product_id = "12345678";
    platform::BuildSettings settings = before;
    const std::string error = platform::applySettingsFile(settings, file);
    if (!error.empty()) {
        // The last two are compared with empty because nothing set them before the call.
        FUZZ_CHECK(settings.ip_service == before.ip_service && settings.product_id == before.product_id &&
                       settings.switch_service.empty() && settings.video_id.empty(),
                   "a refused file changes nothing");
        FUZZ_CHECK(error.find(file.string()) != std::string::npos, "the refusal names the file");
        FUZZ_CHECK(error.size() < 600, "the refusal quotes an excerpt, not the whole file");
        return 0;
    }
    for (const std::string* address : {&settings.ip_service, &settings.switch_service, &settings.social_page, &settings.store_page})
        FUZZ_CHECK(address->empty() || isAddress(*address), "an accepted address is http(s) without spaces");
    // Unlike the addresses and placements, the product id may not be empty after an accepted file.
    FUZZ_CHECK(digitsOrHex(settings.product_id, 8, "0123456789"), "an accepted product id is 8 digits");
    for (const std::string* id : {&settings.video_id, &settings.native_id, &settings.banner_id})
        FUZZ_CHECK(id->empty() || digitsOrHex(*id, 32, "0123456789abcdef"), "an accepted placement is 32 hex digits");
    return 0;
}
