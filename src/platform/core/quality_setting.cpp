/*
 * Passes a changed quality level to one process-wide callback; while none is set, the level is
 * dropped.
 */
#include "platform/quality_setting.h"

#include <utility>

namespace platform {

namespace {
QualityApplier& applierSlot() {
    static QualityApplier applier;
    return applier;
}
}  // namespace

void setQualityApplier(QualityApplier applier) { applierSlot() = std::move(applier); }

void qualitySettingChanged(int level) {
    if (const QualityApplier& apply = applierSlot()) apply(level);
}

}  // namespace platform
