// The UI's quads for one frame: which elements are shown, in which order, in which colour.
#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "platform/gl/text_layout.h"
#include "platform/gl/ui_pass.h"
#include "platform/live_set.h"
#include "platform/render/icons.h"

namespace platform::gl {
namespace {

struct Element {
    const GameObject* object;
    int sort;
};

/// The objects that hold a UI element or have one below them: the walk goes nowhere else.
using UiBearing = std::unordered_set<const GameObject*>;

/// Shown objects with a RectTransform, in hierarchy order, with the sort order of their nearest
/// canvas; hidden canvases and inactive objects hide their whole subtree.
void collect(const GameObject& o, int sort, const UiBearing& bearing, std::vector<Element>& out) {
    if (!o.activeInHierarchy()) return;
    for (const Canvas* c : o.getComponents<Canvas>()) {
        if (!c->isShown()) return;
        sort = c->sortOrder;
    }
    if (o.getComponent<RectTransform>()) out.push_back({&o, sort});
    for (const auto& child : o.children())
        if (bearing.count(child.get())) collect(*child, sort, bearing, out);
}

Color times(Color c, float k, float alpha) { return {c.r * k, c.g * k, c.b * k, c.a * alpha}; }

/// A text's em size in screen pixels.
int textPixels(const Text& t) {
    const Canvas* canvas = t.getComponentInParent<Canvas>();
    const float scale = canvas ? canvas->scaleFactor() : 1.f;
    return static_cast<int>(std::lround(static_cast<float>(t.fontSize) * scale));
}

/// Appends the quads of one frame; false when a text did not fit the atlas.
bool build(const std::vector<Element>& elements, const FontSet& fonts, GlyphAtlas& atlas, std::vector<UiQuad>& out) {
    const Rect white{{atlas.whiteX(), atlas.whiteY()}, {atlas.whiteX(), atlas.whiteY()}};
    for (const Element& e : elements) {
        const Rect r = e.object->getComponent<RectTransform>()->screenRect();
        for (const auto& c : e.object->components()) {
            if (c->isDestroyed() || !c->isOn()) continue;
            if (const auto* img = dynamic_cast<const Image*>(c.get())) {
                if (isIcon(img->sprite)) {
                    // An icon keeps its square shape, as large as the element allows, centred in it.
                    const float side = std::min(r.width(), r.height());
                    const int pixels = static_cast<int>(std::lround(side));
                    if (pixels < 1) continue;
                    const GlyphAtlas::Entry* icon = atlas.icon(img->sprite, pixels);
                    if (!icon) return false;
                    const Vec2 mid = r.center(), half{pixels * 0.5f, pixels * 0.5f};
                    const Rect at{{static_cast<float>(icon->x), static_cast<float>(icon->y)},
                                  {static_cast<float>(icon->x + pixels), static_cast<float>(icon->y + pixels)}};
                    out.push_back({{mid - half, mid + half}, at, imageTint(*img)});
                    continue;
                }
                Rect filled = r;
                filled.max.x = r.min.x + r.width() * static_cast<float>(img->fillAmount);
                if (filled.width() > 0 && r.height() > 0) out.push_back({filled, white, imageTint(*img)});
            } else if (const auto* txt = dynamic_cast<const Text*>(c.get())) {
                if (txt->text.empty() || fonts.empty()) continue;
                TextLayout layout = layoutText(txt->text, textPixels(*txt), r, txt->alignment, fonts, atlas);
                if (layout.atlasFull) return false;
                for (const GlyphQuad& q : layout.quads) out.push_back({q.screen, q.atlas, txt->color});
            }
        }
    }
    return true;
}

}  // namespace

Color imageTint(const Image& image) {
    for (const Button* b : image.gameObject().getComponents<Button>()) {
        if (!b->isOn()) continue;
        if (!b->interactable) return times(image.color, 0.78f, 0.5f);
        if (b->isPressed()) return times(image.color, 0.78f, 1.f);
    }
    return image.color;
}

std::vector<UiQuad> buildUi(const Engine& engine, const FontSet& fonts, GlyphAtlas& atlas) {
    // Every UI element is in the live set from its first activation: only the branches that lead
    // to one are walked, not the town of shapes beside them.
    std::vector<Element> elements;
    UiBearing bearing;
    if (const auto* live = engine.service<LiveSet<RectTransform>>())
        for (const auto& slot : live->slots())
            for (const GameObject* o = slot.member ? &slot.member->gameObject() : nullptr; o && bearing.insert(o).second;) o = o->parent();
    for (const GameObject* root : engine.allRoots())
        if (bearing.count(root)) collect(*root, 0, bearing, elements);
    std::stable_sort(elements.begin(), elements.end(), [](const Element& a, const Element& b) { return a.sort < b.sort; });

    std::vector<UiQuad> quads;
    if (build(elements, fonts, atlas, quads)) return quads;
    // The atlas holds glyphs of texts no longer shown: start it afresh and lay out again.
    atlas.clear();
    quads.clear();
    build(elements, fonts, atlas, quads);
    return quads;
}

}  // namespace platform::gl
