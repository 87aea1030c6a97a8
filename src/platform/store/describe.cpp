/*
 * Renders a store value as text by handing the variant to a visitor with one overload per held
 * type.
 */
#include <sstream>

#include "platform/store.h"

namespace platform {

std::string describe(const StoreValue& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "<none>"; }
        std::string operator()(int v) const { return std::to_string(v); }
        // A stream prints 1.5 as "1.5", where std::to_string would give "1.500000".
        std::string operator()(float v) const {
            std::ostringstream s;
            s << v;
            return s.str();
        }
        std::string operator()(const std::string& v) const { return v; }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace platform
