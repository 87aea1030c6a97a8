// The animated progress bar: the drawn value glides to the target on unscaled time.
#include "platform/ui.h"

namespace platform {

void ProgressBar::onEnable() {
    // Shown again: draw the value as it is now, without replaying a glide from an old value.
    target_ = value;
    from_ = target_;
    elapsed_ = 0;
    show(target_);
}

void ProgressBar::update() {
    if (static_cast<float>(value) != target_) {
        from_ = displayed_;
        target_ = value;
        elapsed_ = 0;
    }
    if (displayed_ == target_) return;
    elapsed_ += Time::unscaledDeltaTime();
    float t = animationTime > 0 ? std::min(1.f, elapsed_ / animationTime) : 1.f;
    show(t >= 1.f ? target_ : from_ + (target_ - from_) * t);
}

void ProgressBar::show(float v) {
    displayed_ = v;
    if (Image* img = fill.get()) img->fillAmount = v;
}

void ProgressBar::reflect(Reflect<ProgressBar>& r) {
    r.field("value", &ProgressBar::value).field("animationTime", &ProgressBar::animationTime).field("fill", &ProgressBar::fill);
}

}  // namespace platform
