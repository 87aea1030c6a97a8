#pragma once
// Scene data for tests, written the way the scene files are: objects with their components and
// children.
#include <string>

#include "platform/engine.h"

namespace testing_support {

using platform::Json;

/// A component entry: its type and configured fields.
inline Json comp(const std::string& type, Json fields = Json::object()) { return {{"type", type}, {"fields", std::move(fields)}}; }

/// An object entry.
inline Json node(const std::string& name, Json components = Json::array(), Json children = Json::array(), bool active = true) {
    return {{"name", name}, {"active", active}, {"components", std::move(components)}, {"children", std::move(children)}};
}

}  // namespace testing_support
