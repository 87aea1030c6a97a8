#pragma once
// The JSON-lines trace of a scenario run: one object per line with frame, t, u and event.
#include <ostream>

#include <nlohmann/json.hpp>

#include "platform/engine.h"

namespace app::scenario {

class Trace {
public:
    Trace(std::ostream& out, platform::Engine& engine) : out_(out), engine_(engine) {}

    void emit(const char* event, nlohmann::json fields = nlohmann::json::object()) {
        nlohmann::json line;
        line["frame"] = engine_.clock().frameCount;
        line["t"] = round3(engine_.clock().time);
        line["u"] = round3(engine_.clock().unscaledTime);
        line["event"] = event;
        for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
        out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        out_.flush();
    }

private:
    static double round3(double v) { return static_cast<double>(static_cast<long long>(v * 1000.0 + (v >= 0 ? 0.5 : -0.5))) / 1000.0; }
    std::ostream& out_;
    platform::Engine& engine_;
};

}  // namespace app::scenario
