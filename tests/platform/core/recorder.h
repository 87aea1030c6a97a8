/*
 * Supplies components whose hooks leave evidence a test can read back: Recorder appends
 * "label.hook" strings to the journal, while Counter only adds up its update calls. Once
 * registered, both can be created by type name from scene files. Nothing here empties the journal,
 * so a test that compares its whole content has to clear it first.
 */
#pragma once
// Test components that record their hooks into a shared journal.
#include <string>
#include <vector>

#include "platform/engine.h"

namespace coretest {

// The static local of an inline function is one object for the whole program, so every test file
// sees the same entries.
inline std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

struct Recorder : platform::Component {
    std::string label = "r";  ///< written into each journal entry
    int counter = 0;
    platform::Handle<platform::GameObject> target;
    platform::Handle<Recorder> peer;
    platform::ActionList onTap;
    std::vector<int> numbers;

    void note(const char* hook) { journal().push_back(label + "." + hook); }
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("late"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

    void Bump() { ++counter; }
    void Add(int n) { counter += n; }
    void Fail() { throw std::runtime_error("boom"); }

    // These strings are the keys scene files use under "fields" and "method", and "Bump" is also
    // scheduled by name, so renaming one breaks the fixtures that spell it.
    static void reflect(platform::Reflect<Recorder>& r) {
        r.field("label", &Recorder::label)
            .field("counter", &Recorder::counter)
            .field("target", &Recorder::target)
            .field("peer", &Recorder::peer)
            .field("onTap", &Recorder::onTap)
            .field("numbers", &Recorder::numbers)
            .op("Bump", &Recorder::Bump)
            .op("Add", &Recorder::Add)
            .op("Fail", &Recorder::Fail);
    }
};

/// Counts updates only (no journal noise).
struct Counter : platform::Component {
    int updates = 0;
    int fixedUpdates = 0;
    void update() override { ++updates; }
    void fixedUpdate() override { ++fixedUpdates; }
    static void reflect(platform::Reflect<Counter>&) {}
};

inline void registerTestTypes() {
    platform::registerComponent<Recorder>("Recorder");
    platform::registerComponent<Counter>("Counter");
}

inline bool has(const std::string& entry) {
    for (auto& e : journal())
        if (e == entry) return true;
    return false;
}

// Gives the first match, or -1 when there is none; -1 sorts before any real index, so an order
// check must also establish that both entries exist.
inline int indexOf(const std::string& entry) {
    for (size_t i = 0; i < journal().size(); ++i)
        if (journal()[i] == entry) return static_cast<int>(i);
    return -1;
}

}  // namespace coretest
