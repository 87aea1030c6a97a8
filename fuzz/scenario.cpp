// The scenario file (busgame --scenario FILE), read and checked whole as the runner does before
// anything runs. The oracle: a refusal is one bounded message naming the file; an accepted file's
// steps all have a verb the runner knows. Any other exception or a sanitizer report is a fault.
#include "app/scenario/model.h"
#include "app/scenario/steps.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    const fuzz::fs::path file = fuzz::scratch() / "scenario.json";
    fuzz::writeFile(file, fuzz::text(data, size));
    std::string error;
    std::optional<app::scenario::Scenario> s = app::scenario::readScenarioFile(file.string(), error);
    if (!s) {
        FUZZ_CHECK(error.find(file.string()) != std::string::npos, "the refusal names the file");
        FUZZ_CHECK(error.size() < 600, "the refusal quotes an excerpt, not the whole file");
        return 0;
    }
    for (const app::scenario::Step& step : s->steps) FUZZ_CHECK(app::scenario::findVerb(step.verb), "an accepted step has a verb");
    return 0;
}
