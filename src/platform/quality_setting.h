#pragma once
// The player's graphics-quality setting meets the renderer here. The player data stores the
// setting and reports every set, changed or not (re-applying the stored level is how a new scene
// gets it); the render library installs the applier that puts it into effect (the preset, the
// camera's lens dirt, the components whose look depends on it). The player data thus knows nothing
// of rendering, and a program without the render library only stores the setting.
#include <functional>

namespace platform {

/// Puts quality level `level` into effect in the current engine. Called after the level is stored.
using QualityApplier = std::function<void(int level)>;

/// Installed once by registerRenderTypes(); a later call replaces the applier.
void setQualityApplier(QualityApplier applier);

/// The setting was just set to `level`: runs the installed applier, if any.
void qualitySettingChanged(int level);

}  // namespace platform
