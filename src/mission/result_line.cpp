/*
 * Fills a text element's wording with a number read from another element. Each update first works
 * out whether the element holds new wording or its own last output.
 */
#include "mission/result_line.h"

#include "platform/object.h"
#include "platform/ui.h"

namespace mission {

std::string ResultLine::compose(std::string_view wording, std::string_view value) {
    if (value.empty()) return {};
    std::string out;
    constexpr std::string_view kSlot = "{0}";
    size_t from = 0;
    for (size_t at = wording.find(kSlot); at != std::string_view::npos; at = wording.find(kSlot, from)) {
        out.append(wording.substr(from, at - from)).append(value);
        // The search resumes in the wording, not in the output, so a value containing "{0}" is not
        // expanded again.
        from = at + kSlot.size();
    }
    out.append(wording.substr(from));
    return out;
}

void ResultLine::update() {
    auto* own = getComponent<platform::Text>();
    const platform::Text* number = value.get();
    if (!own || !number) return;
    // A text this line did not write is its wording: the authored one, or the language switch's.
    if (!wrote_ || own->text != written_) wording_ = own->text;
    const std::string line = compose(wording_, number->text);
    // The last test matters when the same wording is set again: the line is unchanged, but the
    // element shows the raw "{0}".
    if (wrote_ && line == written_ && own->text == written_) return;
    own->text = line;
    written_ = line;
    wrote_ = true;
}

void ResultLine::reflect(platform::Reflect<ResultLine>& r) { r.field("value", &ResultLine::value); }

}  // namespace mission
