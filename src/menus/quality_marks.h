#pragma once
// Shows which graphics quality is in force on the options' quality page: entry i of `marks` (a
// mark on the button of level i) is up exactly while the stored quality level is i. It follows the
// store, so a level set by either controller's SetQuality shows from the next frame on.
// LanguageMarks does the same for the language in force (the stored `Lang`) on the languages page.
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/reflect.h"

namespace menus {

class QualityMarks : public platform::Component {
public:
    std::vector<platform::Handle<platform::GameObject>> marks;  ///< one per quality level, level 0 first

    void onEnable() override;
    void update() override;

    static void reflect(platform::Reflect<QualityMarks>& r);

private:
    void refresh();
};

class LanguageMarks : public platform::Component {
public:
    std::vector<platform::Handle<platform::GameObject>> marks;  ///< one per language, language 0 first

    void onEnable() override;
    void update() override;

    static void reflect(platform::Reflect<LanguageMarks>& r);

private:
    void refresh();
};

}  // namespace menus
