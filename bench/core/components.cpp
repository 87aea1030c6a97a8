/*
 * Counts hook calls in two matching components, one driven by the engine and one by the plain
 * loop.
 */
#include "components.h"

namespace benchcore {
namespace {

struct Work : platform::Component {
    int n = 0;
    void update() override { ++n; }
    void lateUpdate() override { ++n; }
    void fixedUpdate() override { ++n; }
};

// Keep the hook bodies equal to Work's, or the two timings differ by more than dispatch.
struct PlainWork : PlainBase {
    int n = 0;
    void update() override { ++n; }
    void lateUpdate() override { ++n; }
    void fixedUpdate() override { ++n; }
};

}  // namespace

std::unique_ptr<PlainBase> makePlainWork() { return std::make_unique<PlainWork>(); }
void addWork(platform::GameObject& object) { object.addComponent<Work>(); }

}  // namespace benchcore
