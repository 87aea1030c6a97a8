// The CPU that the gift panel adds to a headless frame of the menu scene "0-MENU": the panel open
// with its box, bar and tap button, the player tapping every 6 frames so that the drain routine
// runs and the bar glides, and the GiftManager's per-frame play-time check. The same engine runs
// blocks of frames with the gift root switched off and on in turn, so both figures come from the
// same minutes of the machine; the counters are microseconds of CPU per frame and their ratio.
//
//   build/bench/bench/rewards/bench_rewards
#include "../bench_support.h"
#include <benchmark/benchmark.h>

#include <ctime>

#include "app/register_types.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/ui.h"
#include "publisher/AdManager.h"
#include "rewards/GiftManager.h"

namespace {

using benchsupport::cpuSeconds;
using benchsupport::Quiet;

void BM_MenuFrameWithAndWithoutGiftPanel(benchmark::State& state) {
    app::registerAllTypes();
    Quiet quiet;
    platform::Engine engine;
    engine.store().setInt("DatabaseCreated", 1);
    engine.store().setInt("first", 0);
    if (!engine.loadScene("0-MENU")) {
        state.SkipWithError("the menu scene does not load");
        return;
    }
    constexpr float kFrame = 1.f / 60.f;
    for (int i = 0; i < 60; ++i) engine.frame(kFrame);
    AdManager::instance().ShieldAddress = false;
    GiftManager* gift = GiftManager::instance.get();
    platform::GameObject* root = engine.findPath("Gift");
    if (!gift || !root) {
        state.SkipWithError("the menu has no gift panel");
        return;
    }
    gift->InitGiftPanel();
    const platform::ProgressBar* bar = gift->progressBar.get();

    constexpr int kBlock = 120;
    double off = 0, on = 0;
    long frames = 0, drained = 0;
    for (auto _ : state) {
        for (int pass = 0; pass < 2; ++pass) {
            const bool withGift = pass == 1;
            root->setActive(withGift);
            engine.frame(kFrame);  // the switch itself is not timed
            const double t0 = cpuSeconds();
            for (int i = 0; i < kBlock; ++i) {
                if (withGift && i % 6 == 0 && bar && bar->value < 0.7f) gift->OnClickProgressBar();
                engine.frame(kFrame);
                if (withGift && gift->isBackRuning) ++drained;
            }
            (withGift ? on : off) += cpuSeconds() - t0;
        }
        frames += kBlock;
    }
    if (drained == 0) state.SkipWithError("the drain never ran: the panel was not exercised");
    state.counters["frame_us"] = off / static_cast<double>(frames) * 1e6;
    state.counters["frame_gift_us"] = on / static_cast<double>(frames) * 1e6;
    state.counters["added_us"] = (on - off) / static_cast<double>(frames) * 1e6;
    state.counters["ratio"] = off > 0 ? on / off : 0;
}
BENCHMARK(BM_MenuFrameWithAndWithoutGiftPanel)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
