#pragma once
// The level-flow fixture with the garage's types too, and short ways to read a scene's state.
#include <string>

#include "flow_fixture.h"
#include "garage/garage_types.h"

namespace menutest {

using flowtest::comp;
using flowtest::Json;
using flowtest::node;

class MenuFixture : public flowtest::FlowFixture {
protected:
    MenuFixture() { garage::registerGarageTypes(); }

    platform::GameObject& at(const std::string& path) {
        platform::GameObject* o = engine.findPath(path);
        if (!o) ADD_FAILURE() << "no object " << path;
        return o ? *o : engine.createObject("missing " + path);
    }
    bool shown(const std::string& path) { return at(path).activeInHierarchy(); }
    bool activeSelf(const std::string& path) { return at(path).activeSelf(); }
    template <class T>
    T& get(const std::string& path) {
        T* c = at(path).getComponent<T>();
        if (!c) ADD_FAILURE() << path << " has no such component";
        return *c;
    }
    std::string text(const std::string& path) { return get<platform::Text>(path).text; }
    /// A scene that must be refused; returns the loader's error lines.
    std::string refused(const Json& objects) {
        logs.clear();
        EXPECT_FALSE(engine.loadSceneFromJson({{"objects", objects}}, "0-MENU", "menu-test.json"));
        std::string all;
        for (const auto& l : logs.texts()) all += l + "\n";
        return all;
    }
};

}  // namespace menutest
