#pragma once
// The driving scenes hold the content of many levels side by side, one direct child of this
// object per level (named as the level) or per place shared by several levels (tagged "mekan" and
// named with the levels' names separated by commas, no blanks: "3,7,12"). When the scene starts
// it activates only what belongs to the level being played (the stored "LoadingLevel") and then
// re-applies the stored graphics quality to the content just activated.
#include "platform/component.h"
#include "platform/reflect.h"

class LevelSelector : public platform::Component {
public:
    void start() override;

    /// Whether a direct child named `childName` with tag `tag` belongs to `level`.
    static bool belongsTo(std::string_view childName, std::string_view tag, std::string_view level);

    static void reflect(platform::Reflect<LevelSelector>&) {}
};
