#pragma once
// The benchmark's components, defined in their own file so that neither loop can see their
// bodies: both pay a real virtual call per hook, as game components do.
#include <memory>

#include "platform/engine.h"

namespace benchcore {

struct PlainBase {
    bool on = true;
    virtual ~PlainBase() = default;
    virtual void update() = 0;
    virtual void lateUpdate() = 0;
    virtual void fixedUpdate() = 0;
};

std::unique_ptr<PlainBase> makePlainWork();
/// Adds the engine component with the same three hooks as the plain one.
void addWork(platform::GameObject& object);

}  // namespace benchcore
