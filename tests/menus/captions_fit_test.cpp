// Every caption of a control in the shipped main menu and driving scenes, in every language of the
// shipped table, lies inside its control as the renderer lays it out: no word runs past the edges
// and no wrapped line falls below them.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "app/register_types.h"
#include "localisation/Dil.h"
#include "platform/engine.h"
#include "platform/gl/text_layout.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/ui.h"
#include "support/ink_box.h"

namespace {

using platform::Rect;

/// A Text on a button, or on the direct child of one (a button's "Label").
bool isCaption(const platform::Text& t) {
    const platform::GameObject& o = t.gameObject();
    if (o.getComponent<platform::Button>()) return true;
    const platform::GameObject* parent = o.parent();
    return parent && parent->getComponent<platform::Button>();
}

/// Canvas units left free at each side of a caption's widest line.
constexpr float kSideRoom = 3.f;

int textPixels(const platform::Text& t) {
    const auto* canvas = t.getComponentInParent<platform::Canvas>();
    return static_cast<int>(std::lround(static_cast<float>(t.fontSize) * (canvas ? canvas->scaleFactor() : 1.f)));
}

struct CaptionScene {
    const char* scene;
    const char* level;  ///< "LoadingLevel" (which level of a driving scene is built), or none
    int least;          ///< captions at least found over all languages: the controls were found
};

class Captions : public ::testing::TestWithParam<CaptionScene> {};

TEST_P(Captions, EveryControlsCaptionFitsItInEveryLanguage) {
    const CaptionScene& c = GetParam();
    app::registerAllTypes();
    auto fonts = platform::gl::FontSet::loadDefault();
    if (fonts->empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
    platform::gl::GlyphAtlas atlas;
    platform::LogCapture quiet;
    platform::Engine engine;
    if (c.level) engine.store().setString("LoadingLevel", c.level);
    ASSERT_TRUE(engine.loadScene(c.scene));
    engine.frame(1 / 60.f);
    Dil* dil = nullptr;
    for (Dil* d : engine.findObjectsOfType<Dil>(true)) dil = d;
    ASSERT_NE(dil, nullptr);
    ASSERT_GE(dil->languageCount(), 7);

    std::ostringstream faults;
    int captions = 0;
    for (int lang = 0; lang < dil->languageCount(); ++lang) {
        dil->SetLang(lang);
        for (const platform::Text* t : platform::Text::all()) {
            if (t->text.empty() || !isCaption(*t)) continue;
            ++captions;
            const Rect box = t->getComponent<platform::RectTransform>()->screenRect();
            platform::gl::TextLayout l = platform::gl::layoutText(t->text, textPixels(*t), box, t->alignment, *fonts, atlas);
            if (l.atlasFull) {
                atlas.clear();
                l = platform::gl::layoutText(t->text, textPixels(*t), box, t->alignment, *fonts, atlas);
            }
            if (l.quads.empty()) continue;
            const Rect ink = testsupport::inkBox(l);
            // Some room beside the words (a caption flush with its edges reads as cut off), none
            // needed above and below: the glyphs' ink already sits inside the line height.
            const auto* canvas = t->getComponentInParent<platform::Canvas>();
            const float side = kSideRoom * (canvas ? canvas->scaleFactor() : 1.f);
            const bool fits = ink.min.x >= box.min.x + side && ink.max.x <= box.max.x - side && ink.min.y >= box.min.y &&
                              ink.max.y <= box.max.y;
            if (!fits)
                faults << "\n  language " << lang << ": " << t->gameObject().path() << " \"" << t->text << "\" needs "
                       << ink.width() << " x " << ink.height() << " px in " << box.width() << " x " << box.height();
        }
    }
    EXPECT_GT(captions, c.least) << "the scene's controls were found";
    EXPECT_TRUE(faults.str().empty()) << "captions that run out of their controls:" << faults.str();
}

// The main menu; a timed numbered level (both continue videos on its lose panel) and a free-roam map.
const CaptionScene kScenes[] = {{"0-MENU", nullptr, 100}, {"1-ASIL BOLUM", "2", 50}, {"MEGA UPDATE", "FunMap1", 50}};

INSTANTIATE_TEST_SUITE_P(Shipped, Captions, ::testing::ValuesIn(kScenes), [](const auto& info) {
    std::string name = info.param.level ? std::string("level_") + info.param.level : "menu";
    return name;
});

}  // namespace
