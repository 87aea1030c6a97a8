#pragma once
// Scripted play: `busgame --headless --scenario FILE` plays a scenario and writes a JSON-lines
// trace. The file format, the steps, the conditions and the trace are documented in
// docs/scenarios.md. Exit status: 0 when every expect held and the run finished, 1 when an expect
// failed or an until timed out, 2 when the scenario file itself is malformed.
#include <iosfwd>
#include <string>

#include "app/options.h"

namespace app {

int runScenarioFile(const std::string& path, const Options& options, std::ostream& out, std::ostream& err);

}  // namespace app
