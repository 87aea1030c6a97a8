#include "menus/quality_marks.h"

#include "data/Database.h"
#include "platform/object.h"

namespace menus {

void QualityMarks::onEnable() { refresh(); }

void QualityMarks::update() { refresh(); }

void QualityMarks::refresh() {
    const int level = Database::Instance().QualityLevel();
    for (size_t i = 0; i < marks.size(); ++i) {
        platform::GameObject* m = marks[i].get();
        const bool on = static_cast<int>(i) == level;
        if (m && m->activeSelf() != on) m->setActive(on);
    }
}

void QualityMarks::reflect(platform::Reflect<QualityMarks>& r) { r.field("marks", &QualityMarks::marks); }

}  // namespace menus
