// Animator booleans and the state they select.
#include <utility>

#include "platform/log.h"
#include "platform/ui.h"

namespace platform {
namespace {
void warnUnknown(const Animator& a, std::string_view name) {
    logWarning("UI", "Animator on \"" + a.gameObject().path() + "\" has no parameter \"" + std::string(name) + "\"");
}
}  // namespace

// Linear search in declaration order, so the first of two equal names wins. The pointer aims into
// `parameters` and goes stale once a push_back reallocates the vector.
const AnimatorParameter* Animator::find(std::string_view name) const {
    for (const auto& p : parameters)
        if (p.name == name) return &p;
    return nullptr;
}

AnimatorParameter* Animator::find(std::string_view name) { return const_cast<AnimatorParameter*>(std::as_const(*this).find(name)); }

bool Animator::hasParameter(std::string_view name) const { return find(name) != nullptr; }

// A known name takes the new value in place; a second entry of that name would never be reached by
// find.
void Animator::addParameter(std::string name, bool value) {
    if (AnimatorParameter* p = find(name)) {
        p->value = value;
        return;
    }
    parameters.push_back(AnimatorParameter{std::move(name), value});
}

void Animator::setBool(std::string_view name, bool value) {
    AnimatorParameter* p = find(name);
    if (!p) {
        warnUnknown(*this, name);
        return;
    }
    if (p->value == value) return;
    // States are compared by name around the change, so a change masked by a higher-priority state
    // keeps stateTime running. With both A and B selected and A listed first, clearing B's
    // parameter still yields A.
    const std::string before = state();
    p->value = value;
    if (state() != before) stateSince_ = Time::timeDouble();
}

bool Animator::getBool(std::string_view name) const {
    if (const AnimatorParameter* p = find(name)) return p->value;
    warnUnknown(*this, name);
    return false;
}

// The outer loop runs over `states`, so their order decides the priority, not the order of
// `parameters`. A state whose param matches no declared parameter is passed over without a
// warning.
const std::string& Animator::state() const {
    for (const auto& s : states)
        for (const auto& p : parameters)
            if (p.name == s.param && p.value) return s.name;
    return defaultState;
}

float Animator::stateTime() const { return static_cast<float>(Time::timeDouble() - stateSince_); }

void Animator::reflect(Reflect<Animator>& r) {
    r.field("controller", &Animator::controller)
        .field("parameters", &Animator::parameters)
        .field("states", &Animator::states)
        .field("defaultState", &Animator::defaultState);
}

}  // namespace platform
